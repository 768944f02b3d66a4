// The gender ending table: the suffix colouring, the rules book's matching and the teaching line.
#include "records/genderrules.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <optional>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using gv::GenderRuleHintFor;
using gv::Utility::HighlightWordSuffix;

TEST(HighlightWordSuffix, ColoursTheFirstEndingOfTheWordsGenderInListOrder)
{
    const struct {
        const char* word;
        int genus;
        const char* expected;
    } rows[] = {
        {"Zeitung", 1, "Zeit<color=#A15D5DFF>ung</color>"},
        {"Haus", 2, "Haus"},
        {"Zeitung", 3, "Zeitung"},                            // any other gender: unchanged
        {"Zeitung", -1, "Zeitung"},
        {"Heiligtum", 2, "Heilig<color=#5FA15FFF>tum</color>"}, // tum is listed before um
        {"Museum", 2, "Muse<color=#5FA15FFF>um</color>"},
        {"Student", 0, "Stud<color=#6D6DA1FF>ent</color>"},
        {"Sonnenschein", 0, "Sonnenschein"},                  // only the word's own gender is searched
        {"ZEITUNG", 1, "ZEITUNG"},                            // case-sensitive
        {"Mädchen", 2, "Mäd<color=#5FA15FFF>chen</color>"},
        {"Universität", 1, "Univers<color=#A15D5DFF>ität</color>"},
        {"Tourismus", 0, "Touri<color=#6D6DA1FF>smus</color>"},
        {"Nation", 1, "Na<color=#A15D5DFF>tion</color>"},
        // Only the given gender's list counts: with gender 1 the feminine list finds in.
        {"Fräulein", 2, "Fräu<color=#5FA15FFF>lein</color>"},
        {"Fräulein", 1, "Fräule<color=#A15D5DFF>in</color>"},
        // The rules book's additions (eur, ion, ette, age, ose) are not coloured.
        {"Friseur", 0, "Friseur"},
        {"Region", 1, "Region"},
        {"Garage", 1, "Garage"},
        // Within the feminine list ie comes before ei, and ei before keit: Freiheit ends in heit.
        {"Freiheit", 1, "Frei<color=#A15D5DFF>heit</color>"},
        {"Partei", 1, "Part<color=#A15D5DFF>ei</color>"},
        {"Ei", 1, "Ei"}, // the comparison is case-sensitive: E is no e
        {"", 1, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(HighlightWordSuffix(QString::fromUtf8(r.word), r.genus), QString::fromUtf8(r.expected)) << r.word;
}

TEST(RulesBookEnding, LongestEndingWithAStemOfThreeLetters)
{
    const struct {
        const char* lemma;
        const char* ending; // nullptr: none
        int genus;
    } rows[] = {
        {"Station", "tion", 1},  {"Nation", "ion", 1}, // Na is too short a stem for -tion
        {"Region", "ion", 1},   {"Heiligtum", "tum", 2}, {"Museum", "um", 2},
        {"Friseur", "eur", 0},   {"Garage", "age", 1},   {"Toilette", "ette", 1},
        {"Lehrerin", "in", 1},   {"Verein", nullptr, 0}, // -in after e is no ending
        {"Bein", nullptr, 0},    {"Ding", nullptr, 0},   {"Rum", nullptr, 0},      // stem too short
        {"Kuchen", nullptr, 0},  {"Knochen", "chen", 2}, {"Zeitung", "ung", 1},
    };
    for (const auto& r : rows) {
        const gv::GenderEnding* e = gv::RulesBookEndingOf(QString::fromUtf8(r.lemma));
        if (!r.ending) {
            EXPECT_EQ(e, nullptr) << r.lemma;
            continue;
        }
        ASSERT_NE(e, nullptr) << r.lemma;
        EXPECT_STREQ(e->suffix, r.ending) << r.lemma;
        EXPECT_EQ(e->genus, r.genus) << r.lemma;
    }
}

TEST(GenderEndings, EachEndingOnceAndGendersInOrder)
{
    QStringList seen;
    int lastGenus = 0;
    for (const gv::GenderEnding& e : gv::GenderEndings()) {
        EXPECT_FALSE(seen.contains(QString::fromUtf8(e.suffix))) << e.suffix;
        seen << QString::fromUtf8(e.suffix);
        EXPECT_GE(e.genus, lastGenus) << e.suffix;
        lastGenus = e.genus;
    }
}

// One table of nouns, each with the line it gets (nullptr: none) and why.
TEST(GenderRuleHint, OneLineForReliableRulesAndTheirExceptions)
{
    const struct {
        const char* lemma;
        int genus;
        const char* line;
    } rows[] = {
        // The rule followed.
        {"Zeitung", 1, "Nomen auf -ung sind feminin: die Zeitung"},
        {"Freiheit", 1, "Nomen auf -heit sind feminin: die Freiheit"},
        {"Möglichkeit", 1, "Nomen auf -keit sind feminin: die Möglichkeit"},
        {"Freundschaft", 1, "Nomen auf -schaft sind feminin: die Freundschaft"},
        {"Information", 1, "Nomen auf -tion sind feminin: die Information"},
        {"Nation", 1, "Nomen auf -ion sind feminin: die Nation"},
        {"Religion", 1, "Nomen auf -ion sind feminin: die Religion"},
        {"Universität", 1, "Nomen auf -ität sind feminin: die Universität"},
        {"Familie", 1, "Nomen auf -ie sind feminin: die Familie"},
        {"Bäckerei", 1, "Nomen auf -ei sind feminin: die Bäckerei"},
        {"Konferenz", 1, "Nomen auf -enz sind feminin: die Konferenz"},
        {"Mädchen", 2, "Nomen auf -chen sind neutral: das Mädchen"},
        {"Fräulein", 2, "Nomen auf -lein sind neutral: das Fräulein"},
        {"Dokument", 2, "Nomen auf -ment sind neutral: das Dokument"},
        {"Eigentum", 2, "Nomen auf -tum sind neutral: das Eigentum"},
        {"Heiligtum", 2, "Nomen auf -tum sind neutral: das Heiligtum"},
        {"Datum", 2, "Nomen auf -um sind neutral: das Datum"},
        {"Museum", 2, "Nomen auf -um sind neutral: das Museum"},
        {"Thema", 2, "Nomen auf -ma sind neutral: das Thema"},
        {"Lehrling", 0, "Nomen auf -ling sind maskulin: der Lehrling"},
        {"Tourismus", 0, "Nomen auf -ismus sind maskulin: der Tourismus"},
        {"Sarkasmus", 0, "Nomen auf -asmus sind maskulin: der Sarkasmus"},
        {"Motor", 0, "Nomen auf -or sind maskulin: der Motor"},
        {"Honig", 0, "Nomen auf -ig sind maskulin: der Honig"},
        {"Teppich", 0, "Nomen auf -ich sind maskulin: der Teppich"},
        {"Praktikant", 0, "Nomen auf -ant sind maskulin: der Praktikant"},
        {"Polizist", 0, "Nomen auf -ist sind maskulin: der Polizist"},
        {"Ingenieur", 0, "Nomen auf -eur sind maskulin: der Ingenieur"},
        // -in: female forms only.
        {"Lehrerin", 1, "Weibliche Formen auf -in sind feminin: die Lehrerin"},
        {"Freundin", 1, "Weibliche Formen auf -in sind feminin: die Freundin"},
        {"Königin", 1, "Weibliche Formen auf -in sind feminin: die Königin"},
        {"Studentin", 1, "Weibliche Formen auf -in sind feminin: die Studentin"},
        {"Benzin", 2, nullptr},   // no female form, and no exception to it
        {"Termin", 0, nullptr},
        {"Magazin", 2, nullptr},
        {"Medizin", 1, nullptr},  // feminine, but no female form
        {"Disziplin", 1, nullptr},
        // Exceptions.
        {"Irrtum", 0, "Ausnahme: der Irrtum – Nomen auf -tum sind sonst neutral"},
        {"Reichtum", 0, "Ausnahme: der Reichtum – Nomen auf -tum sind sonst neutral"},
        {"Papagei", 0, "Ausnahme: der Papagei – Nomen auf -ei sind sonst feminin"},
        {"Firma", 1, "Ausnahme: die Firma – Nomen auf -ma sind sonst neutral"},
        {"Labor", 2, "Ausnahme: das Labor – Nomen auf -or sind sonst maskulin"},
        {"Genie", 2, "Ausnahme: das Genie – Nomen auf -ie sind sonst feminin"},
        {"Stadion", 2, "Ausnahme: das Stadion – Nomen auf -ion sind sonst feminin"},
        {"Restaurant", 2, "Ausnahme: das Restaurant – Nomen auf -ant sind sonst maskulin"},
        {"Konsum", 0, "Ausnahme: der Konsum – Nomen auf -um sind sonst neutral"},
        {"Sprung", 0, "Ausnahme: der Sprung – Nomen auf -ung sind sonst feminin"},
        // Endings that are no reliable rule teach nothing.
        {"Abitur", 2, nullptr},   // -ur (Natur, but das Abitur, der Flur)
        {"Natur", 1, nullptr},
        {"Technik", 1, nullptr},  // -ik (but der Katholik, das Mosaik)
        {"Distanz", 1, nullptr},  // -anz (but der Tanz, der Glanz and their compounds)
        {"Student", 0, nullptr},  // -ent (but das Talent, das Prozent)
        {"Garage", 1, nullptr},
        // Look-alikes: the letters end like the rule, the word does not have the ending.
        {"Kuchen", 0, nullptr},   // stem of two letters
        {"Knochen", 0, nullptr},  // no diminutive
        {"Zeichen", 2, nullptr},
        {"Baum", 0, nullptr},     // stem too short
        {"Traum", 0, nullptr},    // -aum is no Latin -um
        {"Apfelbaum", 0, nullptr},
        {"Zweig", 0, nullptr},    // -eig is no -ig
        {"Königreich", 2, nullptr}, // compound of das Reich
        {"Verein", 0, nullptr},
        // Compounds of a short noun take its gender; they are no exceptions.
        {"Osterei", 2, nullptr},  // das Ei
        {"Kartoffelbrei", 0, nullptr},
        {"Stadttor", 2, nullptr}, // das Tor
        {"Galgenfrist", 1, nullptr}, // die Frist
        {"Uroma", 1, nullptr},    // die Oma
        {"Portlandzement", 0, nullptr},
        {"Gewehrschaft", 0, nullptr}, // der Schaft
        {"Holzscheit", 2, nullptr},  // das Scheit, no -heit
        // Endings without exceptions worth naming: English -ing words are none to the German
        // -ling, Kuchen and Groschen none to the diminutive -chen, place names none to -ig, -ich.
        {"Recycling", 2, nullptr},
        {"Groschen", 0, nullptr},
        {"Leipzig", 2, nullptr},
        {"Zürich", 2, nullptr},
        // A feminine noun with a masculine ending is a special sense (die Diamant, a type size).
        {"Diamant", 1, nullptr},
        {"Diamant", 0, "Nomen auf -ant sind maskulin: der Diamant"},
        // Nothing for a gender outside 0 to 2, an empty or a short word.
        {"Zeitung", 3, nullptr},
        {"Zeitung", -1, nullptr},
        {"", 1, nullptr},
        {"Ung", 1, nullptr},
    };
    for (const auto& r : rows) {
        const std::optional<gv::GenderRuleHint> hint = GenderRuleHintFor(QString::fromUtf8(r.lemma), r.genus);
        if (!r.line) {
            EXPECT_FALSE(hint.has_value()) << r.lemma << ": " << (hint ? hint->text.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(hint.has_value()) << r.lemma;
        EXPECT_EQ(hint->text, QString::fromUtf8(r.line)) << r.lemma;
        EXPECT_EQ(hint->exception, QString::fromUtf8(r.line).startsWith(QLatin1String("Ausnahme"))) << r.lemma;
    }
}

TEST(GenderRuleHint, ReportsTheRuleGenderAndTheShownEnding)
{
    const auto irrtum = GenderRuleHintFor(QStringLiteral("Irrtum"), 0);
    ASSERT_TRUE(irrtum);
    EXPECT_EQ(irrtum->ruleGenus, 2);
    EXPECT_EQ(irrtum->ending, "tum");
    EXPECT_TRUE(irrtum->exception);
    const auto tourismus = GenderRuleHintFor(QStringLiteral("Tourismus"), 0);
    ASSERT_TRUE(tourismus);
    EXPECT_EQ(tourismus->ending, "ismus");
    EXPECT_FALSE(tourismus->exception);
}

// Across the whole shipped dictionary: a line names the noun with its own article, a rule line
// claims the noun's own gender, an exception another one, and the female-form line only goes to
// feminine nouns.
TEST(GenderRuleHint, LinesAreConsistentWithTheirNounOverTheShippedDictionary)
{
    QFile file(qEnvironmentVariable("GENUVO_TEST_SOURCE_DIR") + QStringLiteral("/data/content/dictionary.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    QTextStream in(&file);
    in.readLine(); // header: id, lemma, genus, ...
    const QString adjectives[] = {QStringLiteral("maskulin"), QStringLiteral("feminin"), QStringLiteral("neutral")};
    const QString articles[] = {QStringLiteral("der "), QStringLiteral("die "), QStringLiteral("das ")};
    int nouns = 0, rules = 0, exceptions = 0;
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(QLatin1Char('\t'));
        if (c.size() < 3)
            continue;
        const QString lemma = c[1];
        const int genus = c[2].toInt();
        ++nouns;
        const auto hint = GenderRuleHintFor(lemma, genus);
        if (!hint)
            continue;
        ASSERT_TRUE(genus >= 0 && genus <= 2) << lemma.toStdString();
        EXPECT_TRUE(hint->text.contains(articles[genus] + lemma)) << hint->text.toStdString();
        if (hint->exception) {
            ++exceptions;
            EXPECT_NE(hint->ruleGenus, genus) << hint->text.toStdString();
            EXPECT_TRUE(hint->text.endsWith(QStringLiteral("sonst ") + adjectives[hint->ruleGenus])) << hint->text.toStdString();
            EXPECT_NE(hint->ending, QStringLiteral("in")) << hint->text.toStdString();
        } else {
            ++rules;
            EXPECT_EQ(hint->ruleGenus, genus) << hint->text.toStdString();
            EXPECT_TRUE(hint->text.contains(QStringLiteral(" sind ") + adjectives[genus] + QLatin1Char(':'))) << hint->text.toStdString();
        }
    }
    EXPECT_GT(nouns, 100000);
    // Most nouns with a taught ending follow it.
    EXPECT_GT(rules, 10 * exceptions) << rules << " rule lines, " << exceptions << " exceptions";
}

} // namespace
