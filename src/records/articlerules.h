#pragma once
// The article rules as plain data, with Qt Core only (the content builder uses them too): which
// article word goes with a noun of a given gender, number and case, and the default colour of
// each article word. ArticleHandler (article.h) serves the same words with its configurable
// colours; code that only needs the word, or that runs without a live handler, uses these.
//
//   gv::ArticleWord(1, true, gv::Casus::dativ)   // "den"
//   gv::ArticleWord(2, false)                    // "das"
//   gv::ArticleColourSlot(1, true, gv::Casus::nominativ) == gv::ArticleSlot::diePlural
#include <QString>
#include <cstdint>

namespace gv {

// The grammatical cases. A value outside 0 to 3 is treated as the nominative.
enum class Casus : int32_t {
    nominativ = 0,
    akkusativ = 1,
    dativ = 2,
    genitiv = 3,
};

// The seven colours of the article words, in field order. "die" has two: the feminine singular
// (die) and every plural (diePlural).
enum class ArticleSlot : int { der = 0, die = 1, das = 2, diePlural = 3, den = 4, dem = 5, des = 6 };

// Default colours, #RRGGBB. der, die, das and diePlural are the theme's article colours. The three
// oblique forms are shades related to the word they stand for in most tables (den and dem to the
// masculine blue-violet, des to the neuter green), darker so they stay readable as text on the
// warm paper background and on white (contrast at least 4.5:1 on both: den 5.1, dem 5.9, des 4.6
// on the paper), and different enough from der/das to tell apart.
namespace ArticleColours {
inline constexpr const char* der = "#6D6DA1";
inline constexpr const char* die = "#A15D5D";
inline constexpr const char* das = "#5FA15F";
inline constexpr const char* diePlural = "#B0853A";
inline constexpr const char* den = "#4A6A9E";
inline constexpr const char* dem = "#7A4F8C";
inline constexpr const char* des = "#3B7D60";

inline constexpr const char* ForSlot(ArticleSlot slot)
{
    switch (slot) {
    case ArticleSlot::der: return der;
    case ArticleSlot::die: return die;
    case ArticleSlot::das: return das;
    case ArticleSlot::diePlural: return diePlural;
    case ArticleSlot::den: return den;
    case ArticleSlot::dem: return dem;
    case ArticleSlot::des: return des;
    }
    return der;
}
} // namespace ArticleColours

// The article word's slot (and so its colour) for gender, number and case:
//
//   genus | nominativ   | akkusativ   | dativ       | genitiv      (singular / plural)
//   0     | der / die   | den / die   | dem / den   | des / der
//   1     | die / die   | die / die   | der / den   | der / der
//   2     | das / die   | das / die   | dem / den   | des / der
//   other | der / die   | der / die   | der / die   | der / die
//
// "die" of a plural takes diePlural; every other word its own slot.
inline ArticleSlot ArticleColourSlot(int genus, bool plural, Casus casus)
{
    using S = ArticleSlot;
    int c = static_cast<int>(casus);
    if (c < 0 || c > 3)
        c = 0;
    if (genus < 0 || genus > 2)
        return plural ? S::diePlural : S::der;
    static constexpr S singular[3][4] = {
        {S::der, S::den, S::dem, S::des},
        {S::die, S::die, S::der, S::der},
        {S::das, S::das, S::dem, S::des},
    };
    static constexpr S pluralForms[4] = {S::diePlural, S::diePlural, S::den, S::der};
    return plural ? pluralForms[c] : singular[genus][c];
}

// The nominative article (the two-argument look-up): der/die/das, "die" for every plural, "der"
// for an unknown gender.
inline ArticleSlot ArticleColourSlot(int genus, bool plural)
{
    return ArticleColourSlot(genus, plural, Casus::nominativ);
}

inline QString ArticleSlotWord(ArticleSlot slot)
{
    switch (slot) {
    case ArticleSlot::der: return QStringLiteral("der");
    case ArticleSlot::die:
    case ArticleSlot::diePlural: return QStringLiteral("die");
    case ArticleSlot::das: return QStringLiteral("das");
    case ArticleSlot::den: return QStringLiteral("den");
    case ArticleSlot::dem: return QStringLiteral("dem");
    case ArticleSlot::des: return QStringLiteral("des");
    }
    return QStringLiteral("der");
}

inline QString ArticleWord(int genus, bool plural, Casus casus)
{
    return ArticleSlotWord(ArticleColourSlot(genus, plural, casus));
}
inline QString ArticleWord(int genus, bool plural) { return ArticleWord(genus, plural, Casus::nominativ); }

} // namespace gv
