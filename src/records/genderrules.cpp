#include "genderrules.h"

#include "articlerules.h"

#include <QStringList>
#include <algorithm>

namespace gv {

const std::vector<GenderEnding>& GenderEndings()
{
    // Within each gender the coloured endings come in the colouring's search order; the others
    // (eur, ion, ette, age, ose) are the rules book's additions, placed where its chapters come.
    static const std::vector<GenderEnding> table = {
        // masculine
        {"or", 0, true}, {"ling", 0, true}, {"smus", 0, true}, {"ig", 0, true}, {"ant", 0, true},
        {"ent", 0, true}, {"ich", 0, true}, {"ist", 0, true}, {"eur", 0, false},
        // feminine
        {"ung", 1, true}, {"ie", 1, true}, {"ei", 1, true}, {"keit", 1, true}, {"heit", 1, true},
        {"schaft", 1, true}, {"ität", 1, true}, {"ik", 1, true}, {"tion", 1, true}, {"ion", 1, false},
        {"anz", 1, true}, {"enz", 1, true}, {"in", 1, true}, {"ur", 1, true}, {"ette", 1, false},
        {"age", 1, false}, {"ose", 1, false},
        // neuter
        {"chen", 2, true}, {"lein", 2, true}, {"ment", 2, true}, {"tum", 2, true}, {"ma", 2, true},
        {"um", 2, true},
    };
    return table;
}

namespace {

// The table's endings as QStrings, index for index.
const QStringList& Suffixes()
{
    static const QStringList list = [] {
        QStringList l;
        for (const GenderEnding& e : GenderEndings())
            l << QString::fromUtf8(e.suffix);
        return l;
    }();
    return list;
}

constexpr qsizetype kMinStem = 3;

} // namespace

const GenderEnding* RulesBookEndingOf(const QString& lemma)
{
    const std::vector<GenderEnding>& table = GenderEndings();
    const QStringList& suffixes = Suffixes();
    const GenderEnding* best = nullptr;
    qsizetype bestLength = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const QString& suf = suffixes[qsizetype(i)];
        if (!lemma.endsWith(suf) || lemma.size() < suf.size() + kMinStem)
            continue;
        // -in after e (Bein, Wein, Verein) is no ending.
        if (suf == QLatin1String("in") && lemma.endsWith(QLatin1String("ein")))
            continue;
        if (!best || suf.size() > bestLength) {
            best = &table[i];
            bestLength = suf.size();
        }
    }
    return best;
}

// --- Teaching line -----------------------------------------------------------------------------

namespace {

// A short noun whose compounds end like the rule's ending but take the short noun's gender
// (Osterei from das Ei, Stadttor from das Tor): no line for them. genus -1: any gender.
struct Head {
    const char* word;
    int genus;
};

// An ending that is a reliable rule. Only these produce lines.
struct Taught {
    const char* suffix;
    // Letters that must not stand right before the ending: there it is part of a root, not the
    // ending (Kuchen, Knochen and Zeichen are no diminutives, Baum and Traum no Latin -um, Zweig no
    // -ig, Teich and Reich no -ich).
    const char* notAfter;
    std::vector<Head> heads;
    // Whether a noun of another gender is an exception worth naming. Not for -ling (English -ing
    // words, das Bowling, das Recycling, are no exceptions to it), -chen (the nouns of another
    // gender, Kuchen, Groschen, Rachen, are no diminutives), -ig and -ich (place names, das
    // Leipzig, das Zürich, and compounds of das Reich).
    bool exceptions;
};

const QString kVowels = QStringLiteral("aeiouäöüy");

const std::vector<Taught>& TaughtEndings()
{
    static const std::vector<Taught> taught = {
        // masculine
        {"or", "", {{"Tor", 2}, {"Moor", 2}}, true},
        {"ling", "", {}, false},
        {"smus", "", {}, true},
        {"ig", "e", {}, false},
        {"ich", "aeiouäöüy", {}, false},
        {"ant", "", {}, true},
        {"ist", "", {{"Frist", 1}, {"List", 1}, {"Biest", 2}}, true},
        {"eur", "", {}, true},
        // feminine
        {"ung", "", {}, true},
        {"ie", "", {{"Knie", 2}}, true},
        {"ei", "", {{"Ei", 2}, {"Brei", 0}, {"Schrei", 0}, {"Blei", 2}}, true},
        {"keit", "", {}, true},
        {"heit", "", {{"Scheit", -1}}, true},
        {"schaft", "", {{"Schaft", 0}}, true},
        {"ität", "", {}, true},
        {"tion", "", {}, true},
        {"ion", "", {}, true},
        {"enz", "", {{"Lenz", 0}}, true},
        {"in", "", {}, false}, // female forms only, see below
        // neuter
        {"chen", "aeiouäöüy", {}, false},
        {"lein", "", {}, true},
        {"ment", "", {{"Zement", -1}, {"Moment", -1}}, true},
        {"tum", "", {}, true},
        {"ma", "", {{"Mama", -1}, {"Oma", -1}, {"Lama", -1}, {"Puma", -1}}, true},
        {"um", "a", {}, true},
    };
    return taught;
}

const Taught* TaughtFor(const GenderEnding& ending)
{
    for (const Taught& t : TaughtEndings())
        if (qstrcmp(t.suffix, ending.suffix) == 0)
            return &t;
    return nullptr;
}

// What stands before the -in of a female form: the endings of the masculine person nouns it is
// made from (Lehrer-in, Journalist-in, Student-in, Autor-in, Köch-in, Freund-in, König-in ...).
// Feminine nouns in -in that are no female forms (Medizin, Disziplin, Doktrin) have none of them.
bool IsFemaleForm(const QString& stem)
{
    static const QStringList personStems = {
        QStringLiteral("er"),  QStringLiteral("ist"), QStringLiteral("ant"), QStringLiteral("ent"),
        QStringLiteral("or"),  QStringLiteral("är"),  QStringLiteral("eur"), QStringLiteral("ör"),
        QStringLiteral("at"),  QStringLiteral("ot"),  QStringLiteral("et"),  QStringLiteral("ut"),
        QStringLiteral("og"),  QStringLiteral("ig"),  QStringLiteral("eg"),  QStringLiteral("ug"),
        QStringLiteral("nd"),  QStringLiteral("ld"),  QStringLiteral("ef"),  QStringLiteral("rt"),
        QStringLiteral("zt"),  QStringLiteral("kt"),  QStringLiteral("mt"),  QStringLiteral("tt"),
        QStringLiteral("ch"),  QStringLiteral("ar"),  QStringLiteral("än"),  QStringLiteral("ss"),
    };
    for (const QString& s : personStems)
        if (stem.endsWith(s))
            return true;
    return false;
}

QString Adjective(int genus)
{
    switch (genus) {
    case 0: return QStringLiteral("maskulin");
    case 1: return QStringLiteral("feminin");
    default: return QStringLiteral("neutral");
    }
}

// The ending as the line shows it: the vowel before -smus belongs to it (-ismus, -asmus).
QString ShownEnding(const QString& lemma, const QString& suffix)
{
    if (suffix == QLatin1String("smus") && lemma.size() > suffix.size()) {
        const QChar before = lemma.at(lemma.size() - suffix.size() - 1);
        if (kVowels.contains(before))
            return before + suffix;
    }
    return suffix;
}

} // namespace

std::optional<GenderRuleHint> GenderRuleHintFor(const QString& lemma, int genus)
{
    if (genus < 0 || genus > 2)
        return std::nullopt;
    const GenderEnding* ending = RulesBookEndingOf(lemma);
    if (!ending)
        return std::nullopt;
    const Taught* taught = TaughtFor(*ending);
    if (!taught)
        return std::nullopt;

    const QString suffix = QString::fromUtf8(ending->suffix);
    const QString stem = lemma.left(lemma.size() - suffix.size());
    if (!stem.isEmpty() && QString::fromUtf8(taught->notAfter).contains(stem.back()))
        return std::nullopt;
    for (const Head& h : taught->heads) {
        if ((h.genus == -1 || h.genus == genus) && lemma.endsWith(QString::fromUtf8(h.word), Qt::CaseInsensitive))
            return std::nullopt;
    }

    GenderRuleHint hint;
    hint.ending = ShownEnding(lemma, suffix);
    hint.ruleGenus = ending->genus;
    const QString noun = ArticleWord(genus, false) + QLatin1Char(' ') + lemma;

    if (suffix == QLatin1String("in")) {
        // -in is a rule only for female forms (die Lehrerin); Benzin, Termin, Magazin are no
        // exceptions to it.
        if (genus != 1 || !IsFemaleForm(stem))
            return std::nullopt;
        hint.text = QStringLiteral("Weibliche Formen auf -in sind feminin: ") + noun;
        return hint;
    }
    if (ending->genus == genus) {
        hint.text = QStringLiteral("Nomen auf -") + hint.ending + QStringLiteral(" sind ") + Adjective(genus)
                    + QStringLiteral(": ") + noun;
        return hint;
    }
    if (!taught->exceptions)
        return std::nullopt;
    // The masculine endings have neuter exceptions (das Labor, das Restaurant); a feminine noun
    // with one of them is a rare special sense (die Diamant, a type size) or a faulty entry.
    if (ending->genus == 0 && genus == 1)
        return std::nullopt;
    hint.exception = true;
    hint.text = QStringLiteral("Ausnahme: ") + noun + QStringLiteral(" – Nomen auf -") + hint.ending
                + QStringLiteral(" sind sonst ") + Adjective(ending->genus);
    return hint;
}

// --- Colouring ---------------------------------------------------------------------------------

namespace Utility {

QString HighlightWordSuffix(const QString& word, int genus)
{
    if (genus < 0 || genus > 2)
        return word;
    const std::vector<GenderEnding>& table = GenderEndings();
    const QStringList& suffixes = Suffixes();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].genus != genus || !table[i].coloured)
            continue;
        const QString& s = suffixes[qsizetype(i)];
        if (!word.endsWith(s, Qt::CaseSensitive))
            continue;
        const char* colour = ArticleColours::ForSlot(ArticleColourSlot(genus, false));
        return word.left(word.size() - s.size()) + QStringLiteral("<color=") + QLatin1String(colour)
               + QStringLiteral("FF>") + s + QStringLiteral("</color>");
    }
    return word;
}

} // namespace Utility

} // namespace gv
