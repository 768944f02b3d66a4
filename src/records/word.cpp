/*
 * Stores and looks up the fields of the noun records. The setup methods overwrite a record's
 * fields with values moved in from their parameters, and the lookups turn a language into its name
 * or its translation text. Name table, switch and integer casts all rest on the numbering of the
 * languages enum, 0 to kLanguageCount - 1, so a new language has to be added to each of them
 * together.
 */
#include "word.h"

#include <array>
#include <utility>

namespace gv {

// A value cast from an integer outside 0 to 21 gives a null QString instead of reading past the
// table.
QString LanguageName(languages language)
{
    // Position is the enum value: icelandic is 9 and names[9] is "icelandic". The array size is
    // fixed, so a forgotten name still compiles and leaves a null pointer at the end. The
    // spellings are used as keys, so changing one changes the key.
    static const std::array<const char*, kLanguageCount> names = {
        "catalan", "croatian", "czech", "danish", "dutch", "english", "finnish", "french",
        "hungarian", "icelandic", "italian", "latin", "latvian", "norweigan", "polish",
        "portuguese", "romanian", "slovak", "slovenian", "spanish", "swedish", "turkish"};
    const auto i = static_cast<int>(language);
    if (i < 0 || i >= kLanguageCount)
        return {};
    return QString::fromLatin1(names[static_cast<size_t>(i)]);
}

// Nearly all parameters are QStrings, so two swapped arguments compile without complaint; callers
// must keep the exact order. Taking them by value lets a caller move its texts in without copying
// characters.
void Word::Setup(QString newLemma, int32_t newIndex, int32_t newGenus, QString newIpa,
                 QString newNominativSingular, QString newNominativPlural,
                 QString newAkkusativSingular, QString newAkkusativPlural,
                 QString newDativSingular, QString newDativPlural,
                 QString newGenitivSingular, QString newGenitivPlural,
                 QString newMeaning, QString newExample,
                 QString newCatalan, QString newCroatian, QString newCzech, QString newDanish,
                 QString newDutch, QString newEnglish, QString newFinnish, QString newFrench,
                 QString newHungarian, QString newIcelandic, QString newItalian, QString newLatin,
                 QString newLatvian, QString newNorweigan, QString newPolish, QString newPortuguese,
                 QString newRomanian, QString newSlovak, QString newSlovenian, QString newSpanish,
                 QString newSwedish, QString newTurkish)
{
    lemma = std::move(newLemma);
    index = newIndex;
    genus = newGenus;
    ipa = std::move(newIpa);
    nominativSingular = std::move(newNominativSingular);
    nominativPlural = std::move(newNominativPlural);
    akkusativSingular = std::move(newAkkusativSingular);
    akkusativPlural = std::move(newAkkusativPlural);
    dativSingular = std::move(newDativSingular);
    dativPlural = std::move(newDativPlural);
    genitivSingular = std::move(newGenitivSingular);
    genitivPlural = std::move(newGenitivPlural);
    meaning = std::move(newMeaning);
    example = std::move(newExample);
    catalan = std::move(newCatalan);
    croatian = std::move(newCroatian);
    czech = std::move(newCzech);
    danish = std::move(newDanish);
    dutch = std::move(newDutch);
    english = std::move(newEnglish);
    finnish = std::move(newFinnish);
    french = std::move(newFrench);
    hungarian = std::move(newHungarian);
    islandic = std::move(newIcelandic);
    italian = std::move(newItalian);
    latin = std::move(newLatin);
    latvian = std::move(newLatvian);
    norweigan = std::move(newNorweigan);
    polish = std::move(newPolish);
    portuguese = std::move(newPortuguese);
    romanian = std::move(newRomanian);
    slovak = std::move(newSlovak);
    slovenian = std::move(newSlovenian);
    spanish = std::move(newSpanish);
    swedish = std::move(newSwedish);
    turkish = std::move(newTurkish);
}

// Returns a reference into this Word, so it lasts only as long as the record and shows new text
// after another Setup.
const QString& Word::Translation(languages language) const
{
    // Static, because the fallback reference must outlive the call.
    static const QString empty;
    // No default label, so compilers that check enum switches can warn when a language has no
    // case.
    switch (language) {
    case languages::catalan: return catalan;
    case languages::croatian: return croatian;
    case languages::czech: return czech;
    case languages::danish: return danish;
    case languages::dutch: return dutch;
    case languages::english: return english;
    case languages::finnish: return finnish;
    case languages::french: return french;
    case languages::hungarian: return hungarian;
    case languages::icelandic: return islandic;
    case languages::italian: return italian;
    case languages::latin: return latin;
    case languages::latvian: return latvian;
    case languages::norweigan: return norweigan;
    case languages::polish: return polish;
    case languages::portuguese: return portuguese;
    case languages::romanian: return romanian;
    case languages::slovak: return slovak;
    case languages::slovenian: return slovenian;
    case languages::spanish: return spanish;
    case languages::swedish: return swedish;
    case languages::turkish: return turkish;
    }
    return empty;
}

// Returns a copy, not a reference. The range check comes before the cast, so 22 or -1 ends here
// with a null text.
QString Word::Translation(int language) const
{
    if (language < 0 || language >= kLanguageCount)
        return {};
    return Translation(static_cast<languages>(language));
}

// The lemma comes last here, but first in Word::Setup.
void WordSimple::Setup(int32_t newIndex, int32_t newGenus, QString newLemma)
{
    index = newIndex;
    genus = newGenus;
    lemma = std::move(newLemma);
}

} // namespace gv
