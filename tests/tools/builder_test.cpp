// The content builder's parts on small files in each source's own format (tests/tools/
// builder_fixtures): the source readers, the case forms, the translations through English and
// the curriculum.
#include "build.h"
#include "curriculum.h"
#include "forms.h"
#include "genderpairs.h"
#include "glosses.h"
#include "ipa.h"
#include "meanings.h"
#include "names.h"
#include "pivot.h"
#include "registry.h"
#include "schema.h"
#include "sources.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace genuvo::content;

namespace {

QString fixture(const char *name)
{
    return QDir(QStringLiteral(GENUVO_BUILDER_FIXTURES)).filePath(QString::fromUtf8(name));
}

QStringList dingLines()
{
    QString error;
    const QByteArray bytes = readMaybeGzip(fixture("de-en"), &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const DingNoun *findNoun(const DingLine &line, const QString &lemma)
{
    for (const DingNoun &n : line.nouns)
        if (n.lemma == lemma)
            return &n;
    return nullptr;
}

} // namespace

// ---- Ding ----

TEST(DingReader, HeadwordGenderPluralSentenceAndEnglish)
{
    const QStringList lines = dingLines();
    ASSERT_GE(lines.size(), 9);
    EXPECT_FALSE(parseDingLine(lines[0]).has_value()) << "comment line";

    const auto haus = parseDingLine(lines[1]);
    ASSERT_TRUE(haus.has_value());
    const DingNoun *h = findNoun(*haus, QStringLiteral("Haus"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->genders, QList<int>{kNeut});
    EXPECT_EQ(h->plural, QStringLiteral("Häuser"));
    EXPECT_EQ(h->group, 0);
    EXPECT_TRUE(h->exact);
    EXPECT_EQ(haus->sentences, QStringList{QStringLiteral("Ich komm nicht viel aus dem Haus.")});
    EXPECT_EQ(dingEnglishItems(haus->enGroups[0]), QStringList{QStringLiteral("house")});
    // "ein Haus bauen" is a phrase, not a sentence.
    EXPECT_EQ(haus->sentences.size(), 1);
}

TEST(DingReader, PhrasesMultiGenderAndTags)
{
    const QStringList lines = dingLines();
    // "Haus {n} ohne Aufzug" names something else: the noun is found but not exact, so its
    // English ("walk-up") is not taken as a translation of Haus.
    const auto walkUp = parseDingLine(lines[2]);
    ASSERT_TRUE(walkUp.has_value());
    const DingNoun *h = findNoun(*walkUp, QStringLiteral("Haus"));
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->exact);

    const auto regen = parseDingLine(lines[3]);
    ASSERT_TRUE(regen.has_value());
    EXPECT_EQ(regen->tags, QStringList{QStringLiteral("meteo.")});
    EXPECT_EQ(findNoun(*regen, QStringLiteral("Regen"))->plural, QStringLiteral("Regenfälle"))
        << "the reader reports the aligned form; the builder judges it";
    EXPECT_EQ(dingEnglishItems(regen->enGroups[0]), (QStringList{QStringLiteral("rain"), QStringLiteral("rainfall")}));

    const auto teil = parseDingLine(lines[4]);
    ASSERT_TRUE(teil.has_value());
    EXPECT_EQ(findNoun(*teil, QStringLiteral("Teil"))->genders, (QList<int>{kMasc, kNeut}));

    // Kiefer is the second synonym of the headword group.
    const auto kiefer = parseDingLine(lines[6]);
    ASSERT_TRUE(kiefer.has_value());
    const DingNoun *k = findNoun(*kiefer, QStringLiteral("Kiefer"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->synonym, 1);
    EXPECT_EQ(k->plural, QStringLiteral("Kiefer"));

    // Adjectives and pronouns are no nouns.
    EXPECT_TRUE(parseDingLine(lines[7])->nouns.isEmpty());
    EXPECT_TRUE(parseDingLine(lines[8])->nouns.isEmpty());
}

// ---- FreeDict (dictd, WikDict style) ----

TEST(DictdReader, WikDictEntriesWithGenderIpaTranslationsAndGlosses)
{
    QString error;
    const QList<DictdEntry> entries =
        readDictd(fixture("freedict-deu-fra.index"), fixture("freedict-deu-fra.dict.dz"), &error);
    ASSERT_EQ(entries.size(), 4) << error.toStdString() << " (the database info entry is skipped)";

    QHash<QString, QList<Headline>> byWord;
    for (const DictdEntry &e : entries)
        byWord[parseHeadline(e.headline).headword] << parseHeadline(e.headline);

    const Headline haus = byWord.value(QStringLiteral("Haus")).value(0);
    EXPECT_EQ(haus.ipa, (QStringList{QStringLiteral("haʊ̯s"), QStringLiteral("haʊs")}));
    EXPECT_EQ(haus.gender(), kNeut);
    EXPECT_TRUE(haus.isNoun());

    // Teil: one entry per gender.
    QSet<int> teilGenders;
    for (const Headline &h : byWord.value(QStringLiteral("Teil")))
        teilGenders.insert(h.gender());
    EXPECT_EQ(teilGenders, (QSet<int>{kMasc, kNeut}));

    // A proper name carries <pn> and no gender.
    const Headline paris = byWord.value(QStringLiteral("Paris")).value(0);
    EXPECT_TRUE(paris.grammar.contains(QStringLiteral("pn")));
    EXPECT_EQ(paris.gender(), -1);

    for (const DictdEntry &e : entries) {
        if (parseHeadline(e.headline).headword != QLatin1String("Haus"))
            continue;
        const QList<WikDictSense> senses = parseWikDictBody(e.body);
        ASSERT_EQ(senses.size(), 2);
        // Inline sense numbers are no translations; the [1] reference is removed from the gloss.
        EXPECT_EQ(senses[0].translations, (QStringList{QStringLiteral("maison"), QStringLiteral("demeure")}));
        EXPECT_EQ(senses[0].definition, QStringLiteral("zu einem bestimmten Zweck erbautes Gebäude"));
        EXPECT_EQ(senses[1].translations, QStringList{QStringLiteral("famille")});
    }
}

TEST(DictdReader, MissingFilesReportAnError)
{
    QString error;
    EXPECT_TRUE(readDictd(fixture("freedict-missing.index"), fixture("freedict-missing.dict.dz"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(TranslationLines, CommentsTagsAndNumbersAreStripped)
{
    EXPECT_EQ(splitTranslations(QStringLiteral("1. pièce (détachée), élément [techn.] 2. partie")),
              (QStringList{QStringLiteral("pièce"), QStringLiteral("élément"), QStringLiteral("partie")}));
    EXPECT_EQ(splitTranslations(QStringLiteral("#REDIRECT, x = y")), QStringList{});
}

// ---- npm data ----

TEST(GermanWordsReader, FormsGenderAndPluralOnlyEntries)
{
    QString error;
    const QHash<QString, GwNoun> gw = readGermanWords(fixture("words.json"), &error);
    ASSERT_EQ(gw.size(), 6) << error.toStdString();
    const GwNoun &hund = gw[QStringLiteral("Hund")];
    EXPECT_EQ(hund.gender, kMasc);
    EXPECT_EQ(hund.forms[kDatSg], QStringLiteral("Hunde")) << "the first of several variants";
    EXPECT_EQ(hund.forms[kGenSg], QStringLiteral("Hundes"));
    EXPECT_EQ(gw[QStringLiteral("Eltern")].gender, -1);
    EXPECT_TRUE(gw[QStringLiteral("Eltern")].forms[kNomSg].isEmpty());
}

TEST(FrequencyListReader, PrefixCompressedListInItsModule)
{
    EXPECT_EQ(decodePrefixList(QStringLiteral("AderBieBasAzeit")),
              (QStringList{QStringLiteral("der"), QStringLiteral("die"), QStringLiteral("das"), QStringLiteral("zeit")}));
    QString error;
    const QStringList list = readZxcvbnList(fixture("commonWords.json.cjs"), &error);
    EXPECT_EQ(list, (QStringList{QStringLiteral("ich"), QStringLiteral("ist"), QStringLiteral("nicht"), QStringLiteral("der"),
                                 QStringLiteral("die"), QStringLiteral("das"), QStringLiteral("zeit")}))
        << error.toStdString();
}

// ---- OpenThesaurus, WordNet ----

TEST(OtherReaders, ThesaurusSynsetsAndEnglishNounCounts)
{
    QString error;
    const QList<QStringList> synsets = readOpenThesaurus(fixture("openthesaurus.txt"), &error);
    ASSERT_EQ(synsets.size(), 2) << error.toStdString();
    EXPECT_EQ(synsets[0].value(3), QStringLiteral("Kraftwagen (Amtsdeutsch)"));

    const QHash<QString, int> counts = readWordNetNounCounts(QStringLiteral(GENUVO_BUILDER_FIXTURES), &error);
    EXPECT_EQ(counts.value(QStringLiteral("house")), 158) << "noun senses summed, the verb sense left out";
    EXPECT_EQ(counts.value(QStringLiteral("home")), 55);
}

TEST(Espeak, LanguageSwitchMarkersAreRemoved)
{
    EXPECT_EQ(stripLanguageSwitches(QStringLiteral("(en)bˈeɪbi(de)")), QStringLiteral("bˈeɪbi"));
    EXPECT_EQ(stripLanguageSwitches(QStringLiteral("tsˈaɪtˌʊŋ")), QStringLiteral("tsˈaɪtˌʊŋ"));
}

// ---- Case forms ----

struct FormsCase {
    const char *name;
    const char *lemma;
    int gender;
    const char *plural;
    std::array<const char *, 8> expected; // nominative, accusative, dative, genitive; singular, plural
};

// Failure messages name the case, not its bytes.
void PrintTo(const FormsCase &c, std::ostream *os) { *os << c.name; }

class CaseForms : public testing::TestWithParam<FormsCase> {};

TEST_P(CaseForms, AllEightFormsForTheRowsGender)
{
    static const QHash<QString, GwNoun> gw = [] {
        QString error;
        return readGermanWords(fixture("words.json"), &error);
    }();
    const FormsCase &c = GetParam();
    const QString lemma = QString::fromUtf8(c.lemma);
    const auto it = gw.constFind(lemma);
    const Forms f = makeForms(lemma, c.gender, QString::fromUtf8(c.plural), it == gw.constEnd() ? nullptr : &*it);
    // Forms are in column order: NomSg, NomPl, AkkSg, AkkPl, DatSg, DatPl, GenSg, GenPl.
    const std::array<int, 8> order = {kNomSg, kAkkSg, kDatSg, kGenSg, kNomPl, kAkkPl, kDatPl, kGenPl};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(f[size_t(order[i])], QString::fromUtf8(c.expected[i])) << c.name << " form " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Builder, CaseForms,
    testing::Values(
        // The morphology's accusative "Herren" is wrong: den Herrn.
        FormsCase{"WeakHerr", "Herr", kMasc, "Herren", {"Herr", "Herrn", "Herrn", "Herrn", "Herren", "Herren", "Herren", "Herren"}},
        // The archaic dative "Hunde" is not taken.
        FormsCase{"NoArchaicDative", "Hund", kMasc, "Hunde", {"Hund", "Hund", "Hund", "Hundes", "Hunde", "Hunde", "Hunden", "Hunde"}},
        FormsCase{"MixedName", "Name", kMasc, "Namen", {"Name", "Namen", "Namen", "Namens", "Namen", "Namen", "Namen", "Namen"}},
        FormsCase{"Herz", "Herz", kNeut, "Herzen", {"Herz", "Herz", "Herzen", "Herzens", "Herzen", "Herzen", "Herzen", "Herzen"}},
        // The morphology data has Junge as a neuter: as a masculine row its weak forms still apply.
        FormsCase{"WeakJungeFromNeuterData", "Junge", kMasc, "Jungen", {"Junge", "Jungen", "Jungen", "Jungen", "Jungen", "Jungen", "Jungen", "Jungen"}},
        // Without morphology for the masculine: -e masculines are weak, a few mixed.
        FormsCase{"WeakWithoutData", "Kollege", kMasc, "Kollegen", {"Kollege", "Kollegen", "Kollegen", "Kollegen", "Kollegen", "Kollegen", "Kollegen", "Kollegen"}},
        FormsCase{"MixedWithoutData", "Gedanke", kMasc, "Gedanken", {"Gedanke", "Gedanken", "Gedanken", "Gedankens", "Gedanken", "Gedanken", "Gedanken", "Gedanken"}},
        // A masculine in -e with an -s plural is no weak noun (not "den Servicen").
        FormsCase{"StrongLoanwordInE", "Service", kMasc, "Services", {"Service", "Service", "Service", "Services", "Services", "Services", "Services", "Services"}},
        // Without morphology: strong masculine and neuter by rule, feminine unchanged.
        FormsCase{"NoPluralGlueck", "Glück", kNeut, "", {"Glück", "Glück", "Glück", "Glücks", "", "", "", ""}},
        FormsCase{"GenitiveEsAfterS", "Kurs", kMasc, "Kurse", {"Kurs", "Kurs", "Kurs", "Kurses", "Kurse", "Kurse", "Kursen", "Kurse"}},
        FormsCase{"Nis", "Ergebnis", kNeut, "Ergebnisse", {"Ergebnis", "Ergebnis", "Ergebnis", "Ergebnisses", "Ergebnisse", "Ergebnisse", "Ergebnissen", "Ergebnisse"}},
        FormsCase{"Feminine", "Zeitung", kFem, "Zeitungen", {"Zeitung", "Zeitung", "Zeitung", "Zeitung", "Zeitungen", "Zeitungen", "Zeitungen", "Zeitungen"}},
        FormsCase{"DativePluralAfterEl", "Apfel", kMasc, "Äpfel", {"Apfel", "Apfel", "Apfel", "Apfels", "Äpfel", "Äpfel", "Äpfeln", "Äpfel"}},
        FormsCase{"DativePluralS", "Auto", kNeut, "Autos", {"Auto", "Auto", "Auto", "Autos", "Autos", "Autos", "Autos", "Autos"}}),
    [](const testing::TestParamInfo<FormsCase> &i) { return std::string(i.param.name); });

TEST(CaseForms, PluralsThatBelongToTheNoun)
{
    struct Case {
        const char *lemma, *plural;
        bool plausible;
    };
    const Case cases[] = {
        {"Punkt", "Punkte", true},     {"Mann", "Männer", true},      {"Frau", "Frauen", true},
        {"Museum", "Museen", true},    {"Thema", "Themen", true},     {"Lehrerin", "Lehrerinnen", true},
        {"Bus", "Busse", true},        {"Wagen", "Wagen", true},      {"Mutter", "Mütter", true},
        {"Regen", "Regenfälle", false}, {"Lohn", "Lohnn", false},     {"Punkt", "Punktes", true},
        {"Glück", "Glücksfälle", false}, {"Haus", "Gebäude", false}};
    for (const Case &c : cases)
        EXPECT_EQ(plausiblePlural(QString::fromUtf8(c.lemma), QString::fromUtf8(c.plural)), c.plausible)
            << c.lemma << " / " << c.plural;
}

TEST(CaseForms, PluralsTheEndingPredicts)
{
    struct Case {
        const char *lemma;
        int gender;
        const char *plural;
        bool regular;
    };
    const Case cases[] = {
        {"Plauderei", kFem, "Plaudereien", true},  {"Mirabelle", kFem, "Mirabellen", true},
        {"Layouterin", kFem, "Layouterinnen", true}, {"Opferung", kFem, "Opferungen", true},
        {"Seriosität", kFem, "Seriositäten", true}, {"Löffel", kMasc, "Löffel", true},
        {"Häuschen", kNeut, "Häuschen", true},     {"Realismus", kMasc, "Realismen", true},
        {"Knackwurst", kFem, "Knackwürste", false}, {"Alphabet", kNeut, "Alphabete", false},
        {"Opferung", kFem, "Opferunge", false},    {"Löffel", kMasc, "Löffeln", false},
        {"Häuschen", kNeut, "", false}};
    for (const Case &c : cases)
        EXPECT_EQ(regularPlural(QString::fromUtf8(c.lemma), c.gender, QString::fromUtf8(c.plural)), c.regular)
            << c.lemma << " / " << c.plural;
}

TEST(CaseForms, CompoundFollowsItsLastPart)
{
    const Forms head = makeForms(QStringLiteral("Haus"), kNeut, QStringLiteral("Häuser"), nullptr);
    const Forms f = compoundForms(QStringLiteral("Bauern"), head);
    EXPECT_EQ(f[kNomSg], QStringLiteral("Bauernhaus"));
    EXPECT_EQ(f[kGenSg], QStringLiteral("Bauernhauses"));
    EXPECT_EQ(f[kDatPl], QStringLiteral("Bauernhäusern"));
}

// ---- Translations through English ----

namespace {

struct PivotEntry {
    const char *word;
    std::vector<const char *> items;
};

QStringList texts(const std::vector<const char *> &items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

// A language with both dictionaries, eng-X and X-eng, from the entries given.
PivotDictionary pivotDictionary(const std::vector<PivotEntry> &forward, const std::vector<PivotEntry> &backward,
                                const QStringList &verbEndings = {})
{
    PivotDictionary d;
    d.setVerbEndings(verbEndings);
    for (const PivotEntry &e : forward)
        d.addForward(QString::fromUtf8(e.word), texts(e.items));
    for (const PivotEntry &e : backward)
        d.addBackward(QString::fromUtf8(e.word), texts(e.items));
    d.finish();
    return d;
}

} // namespace

TEST(PivotTranslations, TwoRoutesMustAgree)
{
    // WordNet's noun sense counts: "roll", "sea", "time", "key" and "meter" have several senses,
    // "river" and "bread roll" one (the fixture knows roll and bread roll; the rest are added).
    QString error;
    QHash<QString, int> senses = readWordNetNounSenses(QStringLiteral(GENUVO_BUILDER_FIXTURES), &error);
    ASSERT_EQ(senses.value(QStringLiteral("roll")), 17) << error.toStdString();
    EXPECT_EQ(senses.value(QStringLiteral("bread roll")), 1);
    senses.insert(QStringLiteral("sea"), 3);
    senses.insert(QStringLiteral("ocean"), 2);
    senses.insert(QStringLiteral("time"), 10);
    senses.insert(QStringLiteral("key"), 15);
    senses.insert(QStringLiteral("code"), 3);
    senses.insert(QStringLiteral("meter"), 3);

    struct Case {
        const char *what;
        std::vector<PivotEntry> forward, backward;
        std::vector<const char *> english, expected;
    };
    const Case cases[] = {
        {"Brötchen: cívka and rohlík have one route each, through the many-sense \"roll\"; houska has two",
         {{"roll", {"cívka", "rohlík", "houska"}}, {"bun", {"houska"}}},
         {{"cívka", {"bobbin", "roll", "spool"}}, {"rohlík", {"roll"}}, {"houska", {"roll", "bun"}}},
         {"roll", "bread roll", "bun"},
         {"houska"}},
        {"a first English word with a single noun sense, in both directions, is enough",
         {{"bread roll", {"rohlík"}}},
         {{"rohlík", {"roll", "bread roll"}}},
         {"bread roll", "bun"},
         {"rohlík"}},
        {"See: mnoštvo matches sea and ocean, but among many other senses",
         {{"sea", {"mnoštvo", "more"}}, {"ocean", {"mnoštvo", "ocean", "more"}}},
         {{"mnoštvo", {"abundance", "host", "lot", "mass", "multitude", "ocean", "plenty", "sea", "swarm", "throng"}},
          {"more", {"sea", "ocean"}},
          {"ocean", {"ocean"}}},
         {"sea", "ocean"},
         {"more"}},
        {"Zeit: an affix is no translation even where two routes agree",
         {{"time", {"-szer", "idő", "alkalom"}}, {"hour", {"óra", "-szer"}}, {"tense", {"idő", "igeidő"}}},
         {{"-szer", {"time", "hour"}}, {"idő", {"time", "weather", "tense"}}, {"alkalom", {"occasion", "time"}}},
         {"time", "hour", "tense"},
         {"idő"}},
        {"Schlüssel: eng-X lists csavarkulcs under key and code, but its own entry is a wrench",
         {{"key", {"csavarkulcs", "kulcs"}}, {"code", {"kód", "kulcs", "csavarkulcs"}}},
         {{"csavarkulcs", {"spanner", "wrench"}}, {"kulcs", {"peg", "key", "clue", "code"}}, {"kód", {"code"}}},
         {"key", "code", "clef"},
         {"kulcs"}},
        {"a route needs both directions: eng-X alone lists teglica under two words",
         {{"key", {"teglica"}}, {"code", {"teglica"}}},
         {{"teglica", {"jar"}}},
         {"key", "code"},
         {}},
        {"Fluss: of the case forms of one word only the first; the order of the English is ignored",
         {{"river", {"rijeka", "rijeke"}}},
         {{"rijeka", {"river"}}, {"rijeke", {"river"}}},
         {"River", "flux"},
         {"rijeka"}},
        {"Fluss: flux and flow agree on bujica, a side sense; potok has river among many senses; "
         "of the forms of rijeka the shortest",
         {{"river", {"bujica", "potok", "riječnih", "rijeka"}}, {"flux", {"bujica"}}, {"flow", {"bujica", "tok"}}},
         {{"rijeka", {"river", "rivers", "stream"}},
          {"riječnih", {"river"}},
          {"bujica", {"flow", "flux", "torrent"}},
          {"potok", {"brook", "burn", "fleet", "outburst", "rain", "river", "shower", "stream"}},
          {"tok", {"course", "flow"}}},
         {"river", "flux", "flow"},
         {"rijeka"}},
        {"Meter: two spellings of one English word are one route",
         {{"meter", {"metar", "stopa"}}, {"metre", {"metar", "stopa"}}},
         {{"metar", {"meter", "metre"}}, {"stopa", {"foot", "meter", "metre", "rate"}}},
         {"meter", "metre"},
         {}},
        {"Kind: an adjective whose entry holds the noun's words is no translation",
         {{"child", {"dijete", "dječji"}}, {"baby", {"dijete", "dječji"}}},
         {{"dijete", {"baby", "child", "infant"}},
          {"dječji", {"baby", "babyish", "child", "children's", "children’s", "filial"}}},
         {"child", "baby", "kid"},
         {"dijete"}},
        {"Angriff: two translations at most, those of more routes first",
         {{"attack", {"juriš", "napad", "navala"}}, {"assault", {"juriš", "napad", "navala"}}, {"onset", {"napad"}}},
         {{"juriš", {"attack", "assault", "charge"}},
          {"napad", {"attack", "assault", "onset", "raid"}},
          {"navala", {"attack", "assault", "rush"}}},
         {"attack", "assault", "onset"},
         {"napad", "juriš"}},
        {"a verb infinitive beside the noun is no translation",
         {{"comfort", {"utješiti", "utjeha"}}, {"solace", {"utješiti", "utjeha"}}},
         {{"utješiti", {"comfort", "solace"}}, {"utjeha", {"comfort", "consolation", "solace"}}},
         {"comfort", "consolation", "solace"},
         {"utjeha"}},
        {"a description is no translation",
         {{"water", {"háztartásban használt víz"}}, {"tap water", {"háztartásban használt víz"}}},
         {{"háztartásban használt víz", {"water", "tap water"}}},
         {"water", "tap water"},
         {}},
    };
    // Every other English word of the entries is a noun of one sense, except these.
    const QStringList notNouns{QStringLiteral("babyish"), QStringLiteral("children's"), QStringLiteral("children’s"),
                               QStringLiteral("filial")};
    for (const Case &c : cases) {
        const PivotDictionary d = pivotDictionary(c.forward, c.backward, {QStringLiteral("ti"), QStringLiteral("ći")});
        QHash<QString, int> nouns = senses;
        for (const PivotEntry &b : c.backward)
            for (const char *i : b.items)
                if (!notNouns.contains(QString::fromUtf8(i)) && !nouns.contains(QString::fromUtf8(i)))
                    nouns.insert(QString::fromUtf8(i), 1);
        EXPECT_EQ(d.translate(texts(c.english), 3, nouns), texts(c.expected)) << c.what;
    }
}

TEST(PivotTranslations, OneDictionaryNeedsTwoEnglishWords)
{
    // Only X-eng: one English word is one route, which is not enough, even with a single sense;
    // and a single direction gives one translation at most.
    QHash<QString, int> senses{{QStringLiteral("house"), 12}, {QStringLiteral("building"), 3}};
    for (const char *noun : {"home", "bread roll", "space", "universe", "cosmos", "hour", "o'clock", "time", "while"})
        senses.insert(QString::fromUtf8(noun), 1);
    PivotDictionary sl;
    sl.addBackward(QStringLiteral("hiša"), {QStringLiteral("house"), QStringLiteral("building")});
    sl.addBackward(QStringLiteral("stavba"), {QStringLiteral("building"), QStringLiteral("house")});
    sl.addBackward(QStringLiteral("dom"), {QStringLiteral("home")});
    sl.addBackward(QStringLiteral("žemlja"), {QStringLiteral("bread roll")});
    sl.finish();
    EXPECT_TRUE(sl.translate({QStringLiteral("house")}, 3, senses).isEmpty());
    EXPECT_TRUE(sl.translate({QStringLiteral("bread roll")}, 3, senses).isEmpty());
    EXPECT_EQ(sl.translate({QStringLiteral("house"), QStringLiteral("building")}, 3, senses), QStringList{QStringLiteral("hiša")});
    // An entry of more words needs the first English word first.
    sl.addBackward(QStringLiteral("vesolje"), {QStringLiteral("space"), QStringLiteral("universe"), QStringLiteral("cosmos")});
    sl.finish();
    EXPECT_EQ(sl.translate({QStringLiteral("space"), QStringLiteral("universe")}, 3, senses), QStringList{QStringLiteral("vesolje")});
    EXPECT_TRUE(sl.translate({QStringLiteral("universe"), QStringLiteral("space")}, 3, senses).isEmpty());
    // Zeit: Slovak "hodina" gives time and hour, but it is the hour ("o'clock"): with one
    // dictionary x's entry must hold nothing but the noun's words.
    PivotDictionary sk;
    sk.addBackward(QStringLiteral("hodina"), {QStringLiteral("hour"), QStringLiteral("o'clock"), QStringLiteral("time")});
    sk.addBackward(QStringLiteral("čas"), {QStringLiteral("time"), QStringLiteral("while")});
    sk.finish();
    EXPECT_TRUE(sk.translate({QStringLiteral("time"), QStringLiteral("hour"), QStringLiteral("tense")}, 3, senses).isEmpty());

    // Only eng-X: an X word listed under two of the noun's English words.
    PivotDictionary no;
    no.addForward(QStringLiteral("house"), {QStringLiteral("hus"), QStringLiteral("hjem")});
    no.addForward(QStringLiteral("building"), {QStringLiteral("hus"), QStringLiteral("bygning")});
    no.finish();
    EXPECT_EQ(no.translate({QStringLiteral("house"), QStringLiteral("building")}, 3, senses), QStringList{QStringLiteral("hus")});
    EXPECT_TRUE(no.translate({QStringLiteral("house")}, 3, senses).isEmpty());
}

TEST(PivotTranslations, KnowsIsLooserThanTheCards)
{
    // The commonness score counts the languages whose dictionaries know a noun: a loose match
    // is enough there, though no card shows it.
    const QHash<QString, int> senses{{QStringLiteral("sea"), 3}, {QStringLiteral("ocean"), 2}};
    PivotDictionary hr;
    hr.addForward(QStringLiteral("sea"), {QStringLiteral("mnoštvo")});
    hr.addBackward(QStringLiteral("mnoštvo"), {QStringLiteral("host"), QStringLiteral("lot"), QStringLiteral("mass"),
                                               QStringLiteral("multitude"), QStringLiteral("ocean"), QStringLiteral("plenty"),
                                               QStringLiteral("sea"), QStringLiteral("swarm"), QStringLiteral("throng")});
    hr.finish();
    const QStringList see{QStringLiteral("sea"), QStringLiteral("ocean")};
    EXPECT_TRUE(hr.knows(see, senses));
    EXPECT_TRUE(hr.translate(see, 3, senses).isEmpty());
    EXPECT_FALSE(hr.knows({QStringLiteral("lake")}, senses));
}

// ---- Curriculum ----

namespace {

std::vector<CurriculumWord> syntheticWords(int n)
{
    // Common nouns in commonness order with all three genders, a few topics, one noun with two
    // genders, and Zeitung far down the list.
    static const char *const topics[] = {"Essen und Trinken", "Tiere", "Wohnen", "Zeit und Kalender", ""};
    std::vector<CurriculumWord> words;
    for (int i = 0; i < n; ++i) {
        CurriculumWord w;
        w.id = i;
        w.lemma = QStringLiteral("Wort%1").arg(i);
        w.genus = (i * 7 / 3) % 3;
        w.topic = QString::fromLatin1(topics[i % 5]);
        w.levelCandidate = true;
        words.push_back(w);
    }
    words[5].lemma = words[6].lemma = QStringLiteral("See");
    words[5].multiGender = words[6].multiGender = true;
    words[500].lemma = QStringLiteral("Zeitung");
    words[500].genus = kFem;
    for (int i = 1000; i < 1100; ++i) {
        words[size_t(i)].lemma = QStringLiteral("Wirk%1ung").arg(i);
        words[size_t(i)].genus = kFem;
    }
    for (int i = 1100; i < 1120; ++i) {
        words[size_t(i)].lemma = QStringLiteral("Qual%1ität").arg(i);
        words[size_t(i)].genus = kFem;
    }
    for (int i = 1120; i < 1140; ++i) {
        words[size_t(i)].lemma = QStringLiteral("Real%1ismus").arg(i);
        words[size_t(i)].genus = kMasc;
    }
    return words;
}

} // namespace

TEST(Curriculum, LessonSplitSizesAndMixedGenders)
{
    for (int n : {6, 9, 10, 19, 20, 21, 31, 47, 200}) {
        std::vector<int> ids, genders;
        for (int i = 0; i < n; ++i) {
            ids.push_back(i);
            genders.push_back(i < n - 2 ? kFem : kMasc); // almost only one gender
        }
        const auto lessons = splitIntoLessons(ids, genders, true);
        ASSERT_FALSE(lessons.empty()) << n;
        size_t total = 0;
        for (const auto &l : lessons) {
            total += l.size();
            EXPECT_LE(l.size(), 20u) << n;
            EXPECT_GE(l.size(), n >= 10 ? 10u : 6u) << n;
        }
        EXPECT_EQ(total, size_t(n));
    }
    // Enough words of each gender: every lesson gets two.
    std::vector<int> ids, genders;
    for (int i = 0; i < 60; ++i) {
        ids.push_back(i);
        genders.push_back(i < 45 ? kNeut : kFem);
    }
    for (const auto &l : splitIntoLessons(ids, genders, true)) {
        QSet<int> g;
        for (int w : l)
            g.insert(genders[size_t(w)]);
        EXPECT_GE(g.size(), 2);
    }
    EXPECT_TRUE(splitIntoLessons({1, 2, 3, 4, 5}, {0, 1, 2, 0, 1}, true).empty()) << "fewer than 6 words";
}

// Only lessons of one gender trade a word; lessons that already mix genders keep theirs.
TEST(Curriculum, LessonsThatAlreadyMixGendersKeepTheirWords)
{
    struct Case {
        const char *name;
        int count;
        int (*genderOf)(int);
    };
    const Case cases[] = {
        {"alternating", 60, [](int i) { return i % 2 ? kFem : kMasc; }},
        {"three genders", 47, [](int i) { return i % 3 == 0 ? kNeut : i % 3 == 1 ? kFem : kMasc; }},
        {"first lesson one gender", 45, [](int i) { return i < 15 ? kNeut : i % 2 ? kFem : kMasc; }},
    };
    for (const Case &c : cases) {
        std::vector<int> ids, genders;
        for (int i = 0; i < c.count; ++i) {
            ids.push_back(i);
            genders.push_back(c.genderOf(i));
        }
        const auto plain = splitIntoLessons(ids, genders, false);
        const auto mixed = splitIntoLessons(ids, genders, true);
        ASSERT_EQ(plain.size(), mixed.size()) << c.name;
        int changed = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            QSet<int> g;
            for (int w : plain[i])
                g.insert(genders[size_t(w)]);
            if (g.size() >= 2 && plain[i] != mixed[i])
                ++changed;
        }
        // One lesson gives a word to a lesson of one gender; every other mixed lesson is as it was.
        const bool oneGenderLesson = std::string(c.name) == "first lesson one gender";
        EXPECT_EQ(changed, oneGenderLesson ? 1 : 0) << c.name;
        if (!oneGenderLesson) {
            EXPECT_EQ(plain, mixed) << c.name;
        }
    }
}

TEST(Curriculum, BooksReservedRowsIdsAndTheFirstLesson)
{
    const std::vector<CurriculumWord> words = syntheticWords(12000);
    const CurriculumTables t = buildCurriculum(words);

    QStringList books;
    for (const QStringList &b : t.book.rows)
        books << b[0] + u':' + b[1];
    EXPECT_EQ(books, (QStringList{"1:A1", "2:A2", "3:B1", "4:B2", "5:C1", "15:Regeln", "9999:Persönlich"}));

    QHash<QString, QString> chapterBook;
    for (const QStringList &c : t.chapter.rows) {
        EXPECT_FALSE(chapterBook.contains(c[0])) << "chapter id twice: " << c[0].toStdString();
        chapterBook.insert(c[0], c[3]);
        if (c[0] == QLatin1String("99991") || c[0] == QLatin1String("99992")) {
            EXPECT_EQ(c[3], QStringLiteral("9999"));
        }
    }
    EXPECT_EQ(chapterBook.value(QStringLiteral("99991")), QStringLiteral("9999"));

    QHash<QString, std::vector<int>> wordsOf;
    for (const QStringList &lw : t.lessonWords.rows)
        wordsOf[lw[1]].push_back(lw[0].toInt());
    QSet<int> dynamic;
    int content = 0;
    for (const QStringList &l : t.lesson.rows) {
        const int id = l[0].toInt();
        if (l[3] == QLatin1String("99992")) {
            dynamic.insert(id);
            EXPECT_TRUE(wordsOf.value(l[0]).empty());
            continue;
        }
        ++content;
        EXPECT_GE(id, 100);
        EXPECT_LE(id, kMaxContentLessonId);
        const std::vector<int> &ws = wordsOf.value(l[0]);
        EXPECT_GE(ws.size(), 6u) << id;
        EXPECT_LE(ws.size(), 20u) << id;
        QSet<int> genders, seen;
        for (int w : ws) {
            EXPECT_FALSE(words[size_t(w)].multiGender) << "noun with several genders in lesson " << id;
            EXPECT_FALSE(seen.contains(w));
            seen.insert(w);
            genders.insert(words[size_t(w)].genus);
        }
        if (chapterBook.value(l[3]).toInt() <= 5) {
            EXPECT_GE(genders.size(), 2) << "level lesson " << id << " has one gender";
        }
    }
    EXPECT_EQ(dynamic, (QSet<int>{kRandomWordsLesson, kBestWordsLesson, kWorstWordsLesson}));
    EXPECT_LE(content, 1500);

    // The first lesson of the first A1 chapter: the most common nouns, and Zeitung.
    const QString firstChapter = t.chapter.rows.front()[0];
    EXPECT_EQ(chapterBook.value(firstChapter), QStringLiteral("1"));
    QString firstLesson;
    for (const QStringList &l : t.lesson.rows)
        if (l[3] == firstChapter && l[1] == QLatin1String("1"))
            firstLesson = l[0];
    const std::vector<int> &first = wordsOf.value(firstLesson);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(std::find(first.begin(), first.end(), 500), first.end()) << "Zeitung";
    for (int w : first)
        EXPECT_TRUE(w < 40 || w == 500) << "word " << w << " is not among the most common";

    // The rules book has a chapter per ending, also for endings with umlauts.
    QStringList rules;
    for (const QStringList &c : t.chapter.rows)
        if (c[3] == QLatin1String("15"))
            rules << c[2];
    EXPECT_TRUE(rules.contains(QStringLiteral("Endung -ung: die"))) << rules.join(u',').toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("Endung -ität: die"))) << rules.join(u',').toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("Endung -ismus: der"))) << rules.join(u',').toStdString();
}

// ---- Nouns kept out of the level books ----

TEST(LevelExclusions, ListFormatAndMalformedLines)
{
    LevelExclusions ex;
    QString error;
    ASSERT_TRUE(readLevelExclusions(fixture("level_exclusions.txt"), ex, error)) << error.toStdString();
    EXPECT_EQ(ex.genders.size(), 3);
    struct Case {
        const char *lemma;
        int genus;
        bool excluded;
    };
    for (const Case &c : {Case{"Habe", kFem, true}, Case{"Habe", kNeut, true}, Case{"Mal", kFem, true},
                          Case{"Mal", kNeut, false}, Case{"Wirk1003ung", kFem, true}, Case{"Zeit", kFem, false}})
        EXPECT_EQ(ex.contains(QString::fromUtf8(c.lemma), c.genus), c.excluded) << c.lemma << ' ' << c.genus;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *bad : {"Habe den\n", "Habe die das\n", "habe\n"}) {
        const QString path = dir.filePath(QStringLiteral("bad.txt"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# comment\n");
        f.write(bad);
        f.close();
        LevelExclusions out;
        error.clear();
        EXPECT_FALSE(readLevelExclusions(path, out, error)) << bad;
        EXPECT_TRUE(error.contains(QStringLiteral(":2:"))) << error.toStdString();
    }
    error.clear();
    EXPECT_FALSE(readLevelExclusions(dir.filePath(QStringLiteral("missing.txt")), ex, error));
    EXPECT_FALSE(error.isEmpty());

    // The committed list the builder reads by default is well formed.
    LevelExclusions committed;
    error.clear();
    EXPECT_TRUE(readLevelExclusions(defaultLevelExclusionsPath(), committed, error)) << error.toStdString();
    EXPECT_FALSE(committed.genders.isEmpty());
}

TEST(LevelExclusions, ExcludedNounsLeaveTheLevelAndRulesBooks)
{
    std::vector<CurriculumWord> words = syntheticWords(12000);
    words[3].lemma = QStringLiteral("Habe");
    words[3].genus = kFem;
    words[8].lemma = QStringLiteral("Mal"); // only "Mal die" is listed
    words[8].genus = kNeut;
    LevelExclusions ex;
    QString error;
    ASSERT_TRUE(readLevelExclusions(fixture("level_exclusions.txt"), ex, error)) << error.toStdString();

    // Word id → book of each lesson it is in.
    auto booksOf = [](const CurriculumTables &t) {
        QHash<QString, int> chapterBook, lessonBook;
        for (const QStringList &c : t.chapter.rows)
            chapterBook.insert(c[0], c[3].toInt());
        for (const QStringList &l : t.lesson.rows)
            lessonBook.insert(l[0], chapterBook.value(l[3]));
        QHash<int, QSet<int>> books;
        for (const QStringList &lw : t.lessonWords.rows)
            books[lw[0].toInt()].insert(lessonBook.value(lw[1]));
        return books;
    };
    auto levelWords = [](const QHash<int, QSet<int>> &books, int book) {
        QSet<int> ids;
        for (auto it = books.begin(); it != books.end(); ++it)
            if (it->contains(book))
                ids.insert(it.key());
        return ids;
    };
    const auto plain = booksOf(buildCurriculum(words));
    const CurriculumTables t = buildCurriculum(words, ex);
    const auto kept = booksOf(t);

    ASSERT_TRUE(plain.value(3).contains(1)) << "Habe is among the most common nouns";
    for (int book = 1; book <= 5; ++book) {
        EXPECT_FALSE(kept.value(3).contains(book)) << "Habe in level book " << book;
        EXPECT_FALSE(kept.value(1003).contains(book)) << "Wirk1003ung in level book " << book;
    }
    EXPECT_TRUE(kept.value(8).contains(1)) << "the neuter Mal is not listed";
    // Nor does the rules book teach -ung with it; another -ung noun does.
    EXPECT_TRUE(plain.value(1003).contains(kRulesBook));
    EXPECT_FALSE(kept.value(1003).contains(kRulesBook));
    EXPECT_EQ(levelWords(kept, kRulesBook).size(), levelWords(plain, kRulesBook).size());

    // The next common noun takes the freed place: A1 keeps its size and loses only Habe.
    const QSet<int> a1Before = levelWords(plain, 1), a1After = levelWords(kept, 1);
    EXPECT_EQ(a1After.size(), a1Before.size());
    QSet<int> gone = a1Before - a1After, added = a1After - a1Before;
    EXPECT_EQ(gone, QSet<int>{3});
    ASSERT_EQ(added.size(), 1);
    EXPECT_FALSE(levelWords(plain, 1).contains(*added.begin()));
    EXPECT_TRUE(levelWords(plain, 2).contains(*added.begin())) << "the first A2 noun moves up";
    EXPECT_TRUE(t.report.join(u'\n').contains(QStringLiteral("kept out by the exclusion list: 2")))
        << t.report.join(u'\n').toStdString();
}

// ---- English glosses from the Ding senses ----

namespace {

// The senses of one noun from Ding lines, as the builder collects them.
std::vector<DingSense> sensesOf(const QStringList &lines, const QString &lemma)
{
    std::vector<DingSense> out;
    for (const QString &l : lines) {
        const auto d = parseDingLine(l);
        if (!d)
            continue;
        for (const DingNoun &n : d->nouns) {
            if (n.lemma != lemma || !n.exact)
                continue;
            DingSense sense;
            sense.english = n.group < d->enGroups.size() ? dingEnglishItems(d->enGroups[n.group]) : QStringList();
            sense.tags = n.tags;
            if (n.group < d->enGroups.size())
                sense.englishTags = dingEnglishItemTags(d->enGroups[n.group]);
            sense.groups = int(d->deGroups.size());
            sense.head = n.group == 0 && n.synonym == 0;
            sense.subEntry = n.group > 0;
            out.push_back(sense);
        }
    }
    return out;
}

} // namespace

TEST(Glosses, MainSenseFirstAndTaggedSensesSkipped)
{
    const QHash<QString, int> count = {{"train", 25}, {"move", 61}, {"play", 60}, {"lineament", 0}, {"clock", 15},
                                       {"watch", 17}, {"timepiece", 1}, {"jew", 55}, {"sister", 20}, {"queen", 21},
                                       {"eagle", 1}, {"vulture", 4}, {"aquila", 0}, {"egg", 20}};
    QHash<QString, int> senses;
    for (auto it = count.begin(); it != count.end(); ++it)
        senses.insert(it.key(), 1);
    struct Case {
        const char *lemma;
        QStringList lines;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        // Zug: the train line has many sub-entries; the chess move is a synonym line of its own.
        {"Zug",
         {"Zug {m} | Züge {pl} :: lineament | lineaments",
          "Spielzug {m}; Zug {m} | Spielzüge {pl}; Züge {pl} | Du bist am Zug. :: move in a/the game; move; play | moves | It's your move.",
          "Eisenbahnzug {m}; Zug {m} (Bahn) | Eisenbahnzüge {pl}; Züge {pl} | abfahrender Zug | ankommender Zug | abgestellter Zug | "
          "Ausflugszug {m} | Autoreisezug {m} | Güterzug {m} | Nahverkehrszug {m} | Sonderzug {m} | Personenzug {m} :: "
          "train | trains | departing train | arriving train | stored train | excursion train | car train | freight train | "
          "local train | special train | passenger train"},
         {"train", "move", "lineament"}},
        // Uhr: a comment before the noun does not hide the clock and watch lines.
        {"Uhr",
         {"(stationäre) Uhr {f} | Uhren {pl} | Bahnhofsuhr {f} | Pendeluhr {f} :: clock | clocks | station clock | pendulum clock",
          "(tragbare) Uhr {f} | Uhren {pl} :: watch | watches", "Uhr {f} (beliebiger Art) :: timepiece"},
         {"clock", "watch", "timepiece"}},
        // A tag on one English item drops that item only.
        {"Ei", {"Ei {n} [biol.] [cook.] | Eier {pl} :: egg; hen fruit [Am.] [slang] | eggs"}, {"egg"}},
        // A pejorative line never shows, whatever its words.
        {"Jude", {"Jude {m} | Juden {pl} | Jüdin {f} :: Jew | Jews | Jewess", "Jude {m} :: kike; hymie; sheeny [pej.]"}, {"Jew"}},
        {"Schwester",
         {"Schwester {f} [soc.] | Schwestern {pl} :: sister | sisters",
          "Schwuchtel {f}; Tunte {f}; Schwester {f}; Warmer {m} [slang] (Schwuler) :: queer; queen; pansy [slang]"},
         {"sister"}},
        // An astronomical sense does not lead.
        {"Adler", {"Adler {m} (Sternbild) [astron.] :: Aquila; Vulture", "Adler {m}; Aar {m} [poet.] [ornith.] | Adler {pl} :: eagle | eagles"},
         {"eagle"}},
        // The minute of arc follows the minute: the abbreviation /Min.; min./ does not split the synonym.
        {"Minute",
         {"Minute {f} /Min.; min./ | Minuten {pl} | in letzter Minute :: minute /min./ | minutes | last-minute",
          "Winkelminute {f}; Minute {f} (Winkelmaß) | Winkelminuten {pl}; Minuten {pl} :: minute of arc | minutes of arc"},
         {"minute", "minute of arc"}},
    };
    for (const Case &c : cases) {
        const RankedGlosses g = rankSenses(sensesOf(c.lines, QString::fromUtf8(c.lemma)), count, senses);
        EXPECT_EQ(g.english, c.expected) << c.lemma << ": " << g.english.join(u',').toStdString();
        EXPECT_FALSE(g.offensive) << c.lemma;
    }
    // A noun whose only known senses are coarse is kept out of the books.
    const RankedGlosses slur = rankSenses(
        sensesOf({"Schlitzauge {n} | Schlitzaugen {pl} :: slitted eye | slitted eyes",
                  "Schlitzauge {n} [pej.] (Chinese) | Schlitzaugen {pl} :: Chink; gook [Am.] [pej.] | Chinks; gooks"},
                 QStringLiteral("Schlitzauge")),
        count, senses);
    EXPECT_TRUE(slur.offensive);
    EXPECT_FALSE(slur.english.contains(QStringLiteral("Chink")));
    EXPECT_TRUE(blockedEnglish(QStringLiteral("Kike")));
}

TEST(Glosses, CoarseSentencesAndUsageLabels)
{
    const auto d = parseDingLine(QStringLiteral(
        "Kacke {f} [slang]; Scheiße {f} [vulg.] | Du scheinheiliges Stück Mist! :: crap [slang] | You hypocritical piece of crap!"));
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->sentences.isEmpty()) << "a sentence under a vulgar headword is no example";
    EXPECT_EQ(d->coarseSentences.size(), 1);
    EXPECT_TRUE(containsVulgarWord(QStringLiteral("Du scheinheiliges Stück Scheiße!")));
    EXPECT_TRUE(containsVulgarWord(QStringLiteral("So ein Scheißkerl.")));
    EXPECT_FALSE(containsVulgarWord(QStringLiteral("Die Vögel singen im Garten.")));
    EXPECT_EQ(stripUsageLabel(QStringLiteral("kein Plural: Erwiderung auf eine Frage")), QStringLiteral("Erwiderung auf eine Frage"));
    EXPECT_EQ(stripUsageLabel(QStringLiteral("Zoologie, Ornithologie: großer Greifvogel")), QStringLiteral("großer Greifvogel"));
    EXPECT_EQ(stripUsageLabel(QStringLiteral("kurz für: Fahrrad")), QStringLiteral("kurz für: Fahrrad"));
    EXPECT_EQ(stripUsageLabel(QStringLiteral("der 60. Teil einer Stunde")), QStringLiteral("der 60. Teil einer Stunde"));
}

// ---- Forms by rule ----

TEST(FormRules, GenitivesAndPluralsTheRulesFix)
{
    struct Case {
        const char *lemma;
        int genus;
        const char *plural;
        const char *genitive;
        const char *nominativePlural;
    };
    const Case cases[] = {
        {"Schatz", kMasc, "Schätze", "Schatzes", "Schätze"}, {"Bus", kMasc, "Busse", "Busses", "Busse"},
        {"Omnibus", kMasc, "Omnibusse", "Omnibusses", "Omnibusse"}, {"Kürbis", kMasc, "Kürbisse", "Kürbisses", "Kürbisse"},
        {"Atlas", kMasc, "Atlanten", "Atlasses", "Atlanten"}, {"Haus", kNeut, "Häuser", "Hauses", "Häuser"},
        {"Glas", kNeut, "Gläser", "Glases", "Gläser"}, {"Globus", kMasc, "Globen", "Globus", "Globen"},
        {"Gedanke", kMasc, "Gedanken", "Gedankens", "Gedanken"}, {"Buchstabe", kMasc, "Buchstaben", "Buchstabens", "Buchstaben"},
        {"Wort", kNeut, "Worte", "Worts", "Wörter"}, {"Sprichwort", kNeut, "Sprichworte", "Sprichworts", "Sprichwörter"},
        {"Antwort", kFem, "Antworte", "Antwort", "Antworten"},
    };
    for (const Case &c : cases) {
        const QString lemma = QString::fromUtf8(c.lemma);
        // The morphology's own mistakes (Schatzs, Buses, Gedanken) are not taken over.
        GwNoun gw;
        gw.gender = c.genus;
        gw.forms = {lemma, QString(), lemma == QLatin1String("Gedanke") ? lemma + u'n' : lemma, QString(),
                    lemma == QLatin1String("Gedanke") ? lemma + u'n' : lemma, QString(),
                    lemma == QLatin1String("Gedanke") ? lemma + u'n' : lemma + (lemma == QLatin1String("Bus") ? QStringLiteral("es") : QStringLiteral("s")),
                    QString()};
        const Forms f = makeForms(lemma, c.genus, QString::fromUtf8(c.plural), &gw);
        EXPECT_EQ(f[kGenSg], QString::fromUtf8(c.genitive)) << c.lemma;
        EXPECT_EQ(f[kNomPl], QString::fromUtf8(c.nominativePlural)) << c.lemma;
    }
    EXPECT_TRUE(plausiblePlural(QStringLiteral("Arzt"), QStringLiteral("Ärzte"))) << "umlaut on the first letter";
    EXPECT_TRUE(plausiblePlural(QStringLiteral("Ofen"), QStringLiteral("Öfen")));
    EXPECT_EQ(longGenitive(QStringLiteral("Kind"), kNeut, QStringLiteral("Kinds")), QStringLiteral("Kindes"));
    EXPECT_EQ(longGenitive(QStringLiteral("Tag"), kMasc, QStringLiteral("Tags")), QStringLiteral("Tages"));
    EXPECT_EQ(longGenitive(QStringLiteral("Schuh"), kMasc, QStringLiteral("Schuhs")), QStringLiteral("Schuhs"));
    EXPECT_EQ(longGenitive(QStringLiteral("Garten"), kMasc, QStringLiteral("Gartens")), QStringLiteral("Gartens"));
    EXPECT_EQ(longGenitive(QStringLiteral("Zeit"), kFem, QStringLiteral("Zeit")), QStringLiteral("Zeit"));
}

// ---- Pronunciation in one notation ----

TEST(Pronunciation, EspeakInWiktionaryNotationAndCompoundsFromParts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"jˈɔkh??t", "ˈjɔkʊʁt"}, {"ˈ??taɪl", "ˈʊʁtaɪ̯l"}, {"mˈʊtɜ", "ˈmʊtɐ"}, {"hˈaʊs", "haʊ̯s"},
        {"rˈeːɡən", "ˈʁeːɡn̩"},   {"fˈɑːtɜ", "ˈfaːtɐ"},   {"kˈuːɾs", "kuːʁs"},
    };
    for (const auto &[in, expected] : cases) {
        const QString out = espeakToWiktionary(QString::fromUtf8(in));
        EXPECT_EQ(out, QString::fromUtf8(expected)) << in << " gave " << out.toStdString();
        EXPECT_FALSE(out.contains(u'?')) << in;
    }
    EXPECT_EQ(compoundIpa(QStringLiteral("ˈaːbn̩t"), QString(), QStringLiteral("ˈɛsn̩")), QStringLiteral("ˈaːbn̩tˌʔɛsn̩"));
    EXPECT_EQ(compoundIpa(QStringLiteral("ˈkʁaŋkə"), QStringLiteral("n"), QStringLiteral("haʊ̯s")), QStringLiteral("ˈkʁaŋkənˌhaʊ̯s"));
    EXPECT_TRUE(compoundIpa(QString(), QString(), QStringLiteral("haʊ̯s")).isEmpty());
}

// A doubled consonant is right only where the written word brings two (Handtuch, Schulleiter);
// where it has one sound the IPA is mended, and -ig before k/g reads ɪç.
TEST(Pronunciation, DoubledConsonantsOnlyWhereTheWordDoublesThem)
{
    const struct {
        const char *lemma, *ipa, *mended;
    } cases[] = {
        // Wiktionary's first pronunciation of -igkeit is the regional -ɪkkaɪ̯t.
        {"Sehenswürdigkeit", "ˈzeːənsˌvʏʁdɪkkaɪ̯t", "ˈzeːənsˌvʏʁdɪçkaɪ̯t"},
        {"Schwierigkeit", "ˈʃviːʁɪkkaɪ̯t", "ˈʃviːʁɪçkaɪ̯t"},
        {"Flüssiggas", "ˈflysɪɡˌɡaːs", "ˈflysɪçˌɡaːs"},
        // One l written, two read (espeak-ng at a joint it did not see).
        {"Intradermaltest", "ˈɪntʁadɐˌmaːlltəst", "ˈɪntʁadɐˌmaːltəst"},
        // Both sides bring the consonant: kept.
        {"Handtuch", "ˈhantˌtuːx", "ˈhantˌtuːx"},
        {"Schulleiter", "ˈʃuːlˌlaɪ̯tɐ", "ˈʃuːlˌlaɪ̯tɐ"},
        {"Rückkehr", "ˈʁʏkˌkeːɐ̯", "ˈʁʏkˌkeːɐ̯"},
        {"Mitteilung", "ˈmɪtˌtaɪ̯lʊŋ", "ˈmɪtˌtaɪ̯lʊŋ"},
        {"Tragkraft", "ˈtʁakkʁaft", "ˈtʁakkʁaft"},
        {"Austauschschüler", "ˈaʊ̯staʊ̯ʃˌʃyːlɐ", "ˈaʊ̯staʊ̯ʃˌʃyːlɐ"},
        {"Codetabelle", "ˈkoːtˌtabɛlə", "ˈkoːtˌtabɛlə"}, // the e of Code is silent
        // No doubled consonant: a syllabic n̩ after n, an affricate after t, -ig before a vowel.
        {"Einordnen", "ˈaɪ̯ˌnɔʁdnn̩", "ˈaɪ̯ˌnɔʁdnn̩"},
        {"Fruchtzucker", "ˈfʁʊxtˌt͡sʊkɐ", "ˈfʁʊxtˌt͡sʊkɐ"},
        {"Königin", "ˈkøːnɪɡɪn", "ˈkøːnɪɡɪn"},
    };
    for (const auto &c : cases) {
        const QString lemma = QString::fromUtf8(c.lemma), ipa = QString::fromUtf8(c.ipa), mended = QString::fromUtf8(c.mended);
        EXPECT_EQ(mendDoubledJoints(lemma, ipa), mended) << c.lemma << " gave " << mendDoubledJoints(lemma, ipa).toStdString();
        EXPECT_EQ(doubledJoints(lemma, ipa), ipa == mended ? 0 : 1) << c.lemma;
        EXPECT_EQ(doubledJoints(lemma, mended), 0) << c.lemma;
    }
}

// ---- Demonyms and brand names ----

TEST(Names, DemonymsByTheirExplanationOrPlaceName)
{
    const QSet<QString> places = {"England", "Kanada", "Kenia", "Spanien", "Polen", "Russland", "China", "Berlin",
                                  "Paris", "Rom", "Schweiz", "Afrika", "Kurdistan", "Hamburg", "Lehrte"};
    const struct {
        const char *lemma, *english, *explanation;
        bool demonym;
    } cases[] = {
        {"Engländer", "Englishman", "Einwohner von England", true},
        {"Engländerin", "Englishwoman", "", true}, // England + -er + -in
        {"Kanadier", "Canadian", "", true},
        {"Kenianer", "Kenyan", "", true},
        {"Spanier", "Spaniard", "", true},
        {"Pole", "Pole", "", true},
        {"Russe", "Russian", "", true},
        {"Chinese", "Chinese man", "", true},
        {"Römer", "Roman", "", true},
        {"Pariser", "Parisian", "Einwohner der Stadt Paris", true},
        {"Franzose", "Frenchman", "Staatsangehöriger, Staatsbürger, Bewohner Frankreichs", true},
        {"Athener", "Athenian", "Person, die in Athen lebt oder dort geboren ist", true},
        {"Asiat", "Asian", "aus Asien stammende oder dort lebende Person", true},
        {"Kurde", "Kurd", "Angehöriger des gleichnamigen iranischen Volkes", true},
        {"Bayerin", "Bavarian", "eine in Bayern (Deutschland) geborene oder dort auf Dauer lebende Frau", true},
        // Ordinary nouns: the English is no name, or the explanation and lemma are not a place's.
        {"Lehrer", "teacher", "Person, die an einer Schule unterrichtet", false},
        {"Hamburger", "hamburger", "Einwohner der Stadt Hamburg", false},
        {"Bürger", "citizen", "Einwohner einer Stadt", false},
        {"Chinakohl", "Chinese cabbage", "aus Ostasien stammende Kohlart", false},
        {"Christ", "Christian", "Anhänger des Christentums", false},
        {"Franziskaner", "Franciscan monk", "Angehöriger eines bettelnden Ordens", false},
        {"Deutschlehrerin", "German teacher", "Lehrerin, die Deutsch unterrichtet", false},
        {"April", "April", "vierter Monat des Jahres", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isDemonym(QString::fromUtf8(c.lemma), QString::fromUtf8(c.english), QString::fromUtf8(c.explanation), places),
                  c.demonym)
            << c.lemma;
    EXPECT_EQ(placeOfDemonym(QStringLiteral("Engländerin"), places), QStringLiteral("England"));
    EXPECT_EQ(placeOfDemonym(QStringLiteral("Lehrer"), places), QString()); // Lehrte is no Lehr + -er
    EXPECT_TRUE(masculineOfFeminine(QStringLiteral("Französin")).contains(QStringLiteral("Franzose")));
    EXPECT_TRUE(masculineOfFeminine(QStringLiteral("Russin")).contains(QStringLiteral("Russe")));
    EXPECT_TRUE(masculineOfFeminine(QStringLiteral("Kind")).isEmpty());
}

TEST(Names, PlaceNamesAndBrandsFromTheDictionaries)
{
    QSet<QString> places;
    for (const char *line : {"Kanada {n} /CA/ (Kfz: /CDN/) [geogr.] :: Canada",
                             "Paris (Hauptstadt von Frankreich) [geogr.] :: Paris (capital of France)",
                             "Wald {m} [geogr.] | Wälder {pl} :: forest | forests", // a common noun: English not a name
                             "Engländer {m}; Engländerin {f} [soc.] :: Englishman; Englishwoman"}) {
        const auto d = parseDingLine(QString::fromUtf8(line));
        ASSERT_TRUE(d.has_value()) << line;
        collectPlaceNames(d->deGroups, d->enGroups, d->tags, places);
    }
    EXPECT_EQ(places, (QSet<QString>{"Kanada", "Paris"}));

    EXPECT_TRUE(brandEnglish(QStringLiteral("Mercedes (car brand)")));
    EXPECT_TRUE(brandEnglish(QStringLiteral("stout (a brand of dark Irish beer)")));
    EXPECT_FALSE(brandEnglish(QStringLiteral("brand mark; brand")));
    EXPECT_FALSE(brandEnglish(QStringLiteral("distinctiveness (trademark law)")));
    EXPECT_TRUE(brandExplanation(QStringLiteral("eine Automarke aus Stuttgart")));
    EXPECT_TRUE(brandExplanation(QStringLiteral("Markenname für ein Papiertaschentuch")));
    EXPECT_FALSE(brandExplanation(QStringLiteral("Marke von Autos"))); // die Automarke itself
    EXPECT_FALSE(brandExplanation(QStringLiteral("Markenname, Schutzmarke, Firmensignet"))); // das Warenzeichen
}

// ---- The id register ----

TEST(IdRegister, RegisteredIdsKeptNewWordsAppendedDroppedWordsRetained)
{
    const Table reg{{"id", "lemma", "genus"}, {{"0", "Zeit", "1"}, {"1", "Haus", "2"}, {"2", "Zug", "0"}, {"3", "Zug", "2"}}};
    // Zug das is gone from the sources, Liebe is new, the order of the built words is another.
    const IdPlan plan = planIds(reg, {{"Zug", 0}, {"Liebe", 1}, {"Zeit", 1}, {"Haus", 2}, {"Fieber", 2}});
    EXPECT_EQ(plan.idOf, (std::vector<int>{2, 4, 0, 1, 5}));
    EXPECT_EQ(plan.size, 6);
    EXPECT_EQ(plan.appended, 2);
    EXPECT_EQ(plan.retained, std::vector<int>{3});
    // A gender is part of the word: die Zeit and der Zeit are two words.
    const IdPlan other = planIds(reg, {{"Zeit", 0}});
    EXPECT_EQ(other.idOf, std::vector<int>{4});
    EXPECT_EQ(other.retained, (std::vector<int>{0, 1, 2, 3}));
    // Without a register the ids follow the order given.
    EXPECT_EQ(planIds(Table{}, {{"A", 0}, {"B", 1}}).idOf, (std::vector<int>{0, 1}));
}

TEST(IdRegister, VersionRisesOnlyWhenATableChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Table settings{{"setting", "value"}, {}};
    Table words{{"id", "lemma"}, {{"0", "Zeit"}}};
    const std::vector<std::pair<QString, const Table *>> files = {{QStringLiteral("words"), &words}};
    QString error;
    int version = 0;
    ASSERT_TRUE(writeVersionedTables(dir.path(), files, settings, version, error)) << error.toStdString();
    EXPECT_EQ(version, 1) << "first build";
    auto bytes = [&](const char *name) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray first = bytes("words.tsv");
    ASSERT_TRUE(writeVersionedTables(dir.path(), files, settings, version, error));
    EXPECT_EQ(version, 1) << "same tables, same version";
    EXPECT_EQ(bytes("words.tsv"), first) << "a rebuild writes the same bytes";
    words.rows.push_back({"1", "Haus"});
    ASSERT_TRUE(writeVersionedTables(dir.path(), files, settings, version, error));
    EXPECT_EQ(version, 2);
    ASSERT_TRUE(writeVersionedTables(dir.path(), files, settings, version, error));
    EXPECT_EQ(version, 2);
}

// ---- Core list and the level books ----

TEST(CoreList, FormatAndMalformedLines)
{
    QTemporaryDir dir;
    auto write = [&](const QByteArray &text) {
        QFile f(dir.filePath(QStringLiteral("core.txt")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return f.fileName();
    };
    std::vector<CoreNoun> out;
    QString error;
    ASSERT_TRUE(readCoreNouns(write("# comment\nZug der A1 verkehr : train\nFieber das A2 koerper - : fever\n"), out, error))
        << error.toStdString();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].lemma, QStringLiteral("Zug"));
    EXPECT_EQ(out[0].genus, kMasc);
    EXPECT_EQ(out[0].level, 1);
    EXPECT_EQ(out[0].topic, QStringLiteral("Verkehr und Reisen"));
    EXPECT_EQ(out[0].english, QStringList{QStringLiteral("train")});
    EXPECT_EQ(out[1].plural, QStringLiteral("-"));
    for (const QByteArray &bad : {QByteArray("Zug den A1 verkehr : train\n"), QByteArray("Zug der B1 verkehr\n"),
                                  QByteArray("Zug der A1 bahn\n"), QByteArray("zug der A1 verkehr\n"),
                                  QByteArray("Zug der A1 verkehr\nZug der A2 verkehr\n")}) {
        out.clear();
        EXPECT_FALSE(readCoreNouns(write(bad), out, error)) << bad.constData();
    }
}

TEST(CoreList, CoreWordsMakeTheFirstLevelsSynonymsSplitAndIdsKept)
{
    std::vector<CurriculumWord> words = syntheticWords(3000);
    // Words far down the commonness list are core A1 words; word 1 and word 3 share a sense.
    for (int i = 2000; i < 2100; ++i) {
        words[size_t(i)].coreLevel = 1;
        words[size_t(i)].levelCandidate = false; // no English: still taught as core
    }
    for (int i = 2100; i < 2200; ++i)
        words[size_t(i)].coreLevel = 2;
    words[2000].sense = words[2003].sense = QStringLiteral("doctor");
    words[2003].genus = words[2000].genus;
    const CurriculumTables t = buildCurriculum(words);
    QHash<QString, int> bookOf;
    for (const QStringList &c : t.chapter.rows)
        bookOf.insert(c[0], c[3].toInt());
    QHash<QString, int> lessonBook;
    for (const QStringList &l : t.lesson.rows)
        lessonBook.insert(l[0], bookOf.value(l[3]));
    QHash<int, QString> lessonOf;
    for (const QStringList &lw : t.lessonWords.rows) {
        const int w = lw[0].toInt();
        const int book = lessonBook.value(lw[1]);
        if (book == kRulesBook)
            continue;
        lessonOf.insert(w, lw[1]);
        if (book == 1) {
            EXPECT_TRUE((w >= 2000 && w < 2100) || w == 500) << "word " << w << " in A1";
        }
        if (book == 2) {
            EXPECT_TRUE(w >= 2100 && w < 2200) << "word " << w << " in A2";
        }
    }
    EXPECT_TRUE(lessonOf.contains(2050));
    EXPECT_NE(lessonOf.value(2000), lessonOf.value(2003)) << "two words of one sense in one lesson";

    // A rebuild with the previous tables keeps every lesson id.
    const CurriculumTables again = buildCurriculum(words, {}, previousIds(t.book, t.chapter, t.lesson));
    EXPECT_EQ(again.lesson.rows, t.lesson.rows);
    EXPECT_EQ(again.chapter.rows, t.chapter.rows);
    // A new chapter name gets a new id above the old ones; the others keep theirs.
    for (int i = 2000; i < 2030; ++i)
        words[size_t(i)].topic = QStringLiteral("Kleidung");
    const CurriculumTables changed = buildCurriculum(words, {}, previousIds(t.book, t.chapter, t.lesson));
    int maxOld = 0;
    QSet<QString> oldIds;
    for (const QStringList &l : t.lesson.rows) {
        if (l[0].toInt() < 900000)
            maxOld = std::max(maxOld, l[0].toInt());
        oldIds.insert(l[0]);
    }
    for (const QStringList &l : changed.lesson.rows) {
        if (!oldIds.contains(l[0])) {
            EXPECT_GT(l[0].toInt(), maxOld) << "a new lesson took an old id";
        }
    }
}

// ---- Lemmas with two genders ----

TEST(GenderPairs, ListFormatAndMalformedLines)
{
    std::vector<GenderPairEntry> out;
    QString error;
    ASSERT_TRUE(parseGenderPairs(QStringLiteral("# comment\nJoghurt\tvariant\tder, das\n\n"
                                                "See\thomograph\tder:Binnengewässer | die:Meer # checked\n"),
                                 out, error))
        << error.toStdString();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].variant);
    EXPECT_EQ(out[0].genera, (std::vector<int>{0, 2}));
    EXPECT_FALSE(out[1].variant);
    EXPECT_EQ(out[1].genera, (std::vector<int>{0, 1}));
    EXPECT_EQ(out[1].hints, (QStringList{QStringLiteral("Binnengewässer"), QStringLiteral("Meer")}));
    for (const char *bad : {"Joghurt variant der, das",           // blanks, no tabs
                            "Joghurt\tvariant\tder",               // one article
                            "Joghurt\tvariant\tder, den",          // no article
                            "Joghurt\tvariant\tder, der",          // twice the same
                            "See\thomograph\tder:See | die",       // a homograph without meaning
                            "See\tsynonym\tder, die",              // no such kind
                            "See\tvariant\tder, die\nSee\tvariant\tder, die"}) { // listed twice
        EXPECT_FALSE(parseGenderPairs(QString::fromUtf8(bad), out, error)) << bad;
        EXPECT_TRUE(error.contains(QLatin1String("gender_pairs.txt line"))) << error.toStdString();
    }
}

TEST(GenderPairs, TableGroupsTheListedRowsAndLeavesOutALemmaWithoutItsRows)
{
    std::vector<GenderPairEntry> entries;
    QString error;
    ASSERT_TRUE(parseGenderPairs(QStringLiteral("Joghurt\tvariant\tder, das\n"
                                                "See\thomograph\tder:Binnengewässer | die:Meer\n"
                                                "Cola\tvariant\tdie, das\n"),
                                 entries, error));
    auto row = [](int id, const char *lemma, int genus) {
        QStringList r(kDictionaryColumnCount);
        r[kColId] = QString::number(id);
        r[kColLemma] = QString::fromUtf8(lemma);
        r[kColGenus] = QString::number(genus);
        return r;
    };
    // die See before der See, das Joghurt and a dated die Joghurt the list does not name, die Cola only.
    const std::vector<QStringList> rows = {row(0, "See", 1), row(1, "Cola", 1), row(2, "Joghurt", 2),
                                           row(3, "See", 0), row(4, "Joghurt", 0), row(5, "Joghurt", 1)};
    const GenderPairsResult r = buildGenderPairs(entries, rows);
    EXPECT_EQ(r.table.header, genderPairsTable().tsvColumns());
    const std::vector<QStringList> expected = {
        {"0", "0", "homograph", "Meer"}, {"2", "2", "variant", ""}, {"3", "0", "homograph", "Binnengewässer"},
        {"4", "2", "variant", ""}};
    EXPECT_EQ(r.table.rows, expected);
    EXPECT_EQ(r.missing, QStringList{QStringLiteral("Cola (das)")});
    EXPECT_EQ(r.groupOfId.value(3), 0);
    EXPECT_FALSE(r.groupOfId.contains(5));
}

TEST(GenderPairs, ExampleMustShowTheGenderOfItsRow)
{
    struct Case {
        const char *sentence;
        const char *lemma;
        int genus;
        int other;
        bool fits;
    };
    const Case cases[] = {
        {"Die Prinzessin badete im See.", "See", 0, 1, true},
        {"Die Prinzessin badete im See.", "See", 1, 0, false},
        {"Sie saß am Steuer.", "Steuer", 2, 1, true},
        {"Sie saß am Steuer.", "Steuer", 1, 2, false},
        {"Er stellte die Leiter an die Mauer.", "Leiter", 1, 0, true},
        {"Er stellte die Leiter an die Mauer.", "Leiter", 0, 1, false},
        {"Das stimmt nur zum Teil.", "Teil", 0, 2, false},            // zum: der or das
        {"Der Delphin hat einen langen Kiefer.", "Kiefer", 0, 1, true}, // past the adjective
        {"Sein Gehalt wurde gekürzt.", "Gehalt", 2, 0, false},        // sein: der or das
        {"Die Kiefer wächst auf Sand.", "Kiefer", 1, 0, true},
        {"Kiefer wachsen hier.", "Kiefer", 1, 0, false},              // no article
        {"Ein Band der Reihe fehlt.", "Band", 0, 1, false},           // ein: der or das, and das is the third
    };
    for (const Case &c : cases) {
        std::vector<int> others{c.other};
        if (QLatin1String(c.lemma) == QLatin1String("Band"))
            others.push_back(2);
        EXPECT_EQ(exampleFitsGender(QString::fromUtf8(c.sentence), QString::fromUtf8(c.lemma), c.genus, others), c.fits)
            << c.sentence << " / " << c.genus;
    }
    // der Laster, die Laster (plural): "die" fits every gender, so the example shows neither.
    EXPECT_FALSE(exampleFitsGender(QStringLiteral("Die Laster fahren."), QStringLiteral("Laster"), 1, {0}, true));
}

// ---- The shipped tables ----

namespace {

Table shipped(const char *name)
{
    Table t;
    QString error;
    EXPECT_TRUE(readTsv(QStringLiteral(GENUVO_CONTENT_TABLES "/") + QString::fromLatin1(name) + QStringLiteral(".tsv"), t, error))
        << error.toStdString();
    return t;
}

} // namespace

// A core noun's explanation: the sense its English names, chosen by the sense's translations.
// The fixture is Mädchen as WikDict has it: the "female servant" sense is the first without a
// label, the everyday sense hides behind a collocation ("kleines Mädchen: weibliches Kind").
TEST(CoreMeanings, TheSenseTheEnglishNamesWinsOnlyByAClearMargin)
{
    const int fr = 7, sv = 20, fi = 6; // language numbers as the builder uses them; any distinct ints do
    auto sense = [](const char *definition, std::map<int, QSet<QString>> tr) {
        return MeaningSense{QString::fromUtf8(definition), std::move(tr)};
    };
    const std::vector<MeaningSense> maedchen{
        sense("kleines Mädchen: weibliches Kind", {{fr, {"fille"}}, {sv, {"flicka"}}, {fi, {"tyttö"}}}),
        sense("junges Mädchen: junge Frau", {{sv, {"tjej"}}}),
        sense("weibliche Hausangestellte", {{fr, {"domestique"}}, {fi, {"siivooja"}}}),
    };
    EnglishTranslations englishTo;
    englishTo.insert(QStringLiteral("girl"), {{fr, {"fille"}}, {sv, {"flicka"}}, {fi, {"tyttö", "piika"}}});
    englishTo.insert(QStringLiteral("maid"), {{fr, {"domestique"}}});
    QStringList definitions;
    for (const MeaningSense &m : maedchen)
        definitions << m.definition;
    // A label naming the noun itself is a collocation, not a usage label: the first sense is the default.
    EXPECT_FALSE(isUsageLabel(QStringLiteral("kleines Mädchen"), QStringLiteral("Mädchen")));
    EXPECT_TRUE(isUsageLabel(QStringLiteral("Botanik"), QStringLiteral("Pfeffer")));
    EXPECT_EQ(defaultSense(definitions, QStringLiteral("Mädchen")), 0);
    EXPECT_EQ(senseScore(maedchen[0], QStringLiteral("Mädchen"), {QStringLiteral("girl")}, englishTo), 6);
    EXPECT_EQ(chooseSenseByEnglish(maedchen, QStringLiteral("Mädchen"), {QStringLiteral("girl")}, englishTo), 0);
    // The English of the second sense wins over a default that no translation confirms ...
    EXPECT_EQ(chooseSenseByEnglish(maedchen, QStringLiteral("Mädchen"), {QStringLiteral("maid")}, englishTo), 2);
    // ... a later English word counts less than the first ...
    EXPECT_EQ(senseScore(maedchen[2], QStringLiteral("Mädchen"), {QStringLiteral("girl"), QStringLiteral("maid")}, englishTo), 1);
    // ... and a default already confirmed in two languages keeps its place against a small lead
    // (Ball "round object" against the ball as a dance).
    const std::vector<MeaningSense> ball{
        sense("kugelförmiges Objekt", {{fr, {"balle"}}, {sv, {"boll"}}}),
        sense("festliche Veranstaltung mit Tanz", {{fr, {"bal"}}, {sv, {"bal", "boll"}}, {fi, {"tanssiaiset", "pallo"}}}),
    };
    englishTo.insert(QStringLiteral("ball"), {{fr, {"balle", "bal"}}, {sv, {"boll"}}, {fi, {"pallo"}}});
    EXPECT_EQ(chooseSenseByEnglish(ball, QStringLiteral("Ball"), {QStringLiteral("ball")}, englishTo), 0);
    // A subject label costs two points: Pfeffer the plant loses to the spice of equal score.
    const std::vector<MeaningSense> pfeffer{
        sense("Botanik: Vertreter der Gattung Piper", {{fr, {"poivre"}}, {sv, {"peppar"}}}),
        sense("scharfes Gewürz", {{fr, {"poivre"}}, {sv, {"peppar"}}}),
    };
    englishTo.insert(QStringLiteral("pepper"), {{fr, {"poivre"}}, {sv, {"peppar"}}});
    EXPECT_EQ(chooseSenseByEnglish(pfeffer, QStringLiteral("Pfeffer"), {QStringLiteral("pepper")}, englishTo), 1);
    // The translations of the sense on the card come first, each group in its order.
    const QStringList french{"domestique", "jeune fille", "Fille", "bonne"};
    EXPECT_EQ(translationsOfSenseFirst(french, maedchen[0], fr), (QStringList{"Fille", "domestique", "jeune fille", "bonne"}));
    EXPECT_EQ(translationsOfSenseFirst(french, maedchen[1], fr), french); // the sense has no French
    // No senses, no choice; no English known, the default.
    EXPECT_EQ(chooseSenseByEnglish({}, QStringLiteral("X"), {QStringLiteral("x")}, englishTo), -1);
    EXPECT_EQ(chooseSenseByEnglish(maedchen, QStringLiteral("Mädchen"), {QStringLiteral("lass")}, englishTo), 0);
}

TEST(CoreMeanings, WhatTheLearnerReads)
{
    const struct {
        const char *lemma, *definition, *shown;
    } cases[] = {
        {"Mädchen", "kleines Mädchen: weibliches Kind", "weibliches Kind"},                 // collocation label
        {"Sonne", "kein Plural: der Erde nächster Stern", "der Erde nächster Stern"},       // usage label
        {"Auto", "kurz für: Automobil", "kurz für: Automobil"},                             // the long form stays
        {"Firma", "der Name, unter dem ein Kaufmann handelt ()", "der Name, unter dem ein Kaufmann handelt"},
        {"Tür", "trennendes oder verbindendes Element zwischen Räumen und/oder Bereichen; auch übertragen: "
                "Zugang; Eingang, Ausgang, und noch mehr Text, der zu lang ist",
         "trennendes oder verbindendes Element zwischen Räumen und/oder Bereichen"},         // cut at "; " when long
        {"Salz", "Natriumchlorid; Kochsalz", "Natriumchlorid; Kochsalz"},                   // short: kept whole
    };
    for (const auto &c : cases)
        EXPECT_EQ(learnerMeaning(QString::fromUtf8(c.definition), QString::fromUtf8(c.lemma)), QString::fromUtf8(c.shown))
            << c.definition;
}

// Usage labels before the first colon leave the explanation, also where the older one-to-four-words
// rule missed them (a number, five parts, nothing after the colon); text before a colon that
// describes the sense stays.
TEST(CoreMeanings, UsageLabelsLeaveTheExplanation)
{
    const struct {
        const char *definition, *shown;
    } cases[] = {
        {"Plural 1: Wort, das man in einem Wörterbuch auffinden kann", "Wort, das man in einem Wörterbuch auffinden kann"},
        {"Plural 2: Pferd, Hauspferd", "Pferd, Hauspferd"},
        {"Plural 1 und 2: das männliche Tier verschiedener Vogelarten", "das männliche Tier verschiedener Vogelarten"},
        {"Plural 1, fachsprachlich, regional auch Plural 2: weibliches Schwein", "weibliches Schwein"},
        {"standardsprachlich Plural 1: ein geografisches Kartenwerk", "ein geografisches Kartenwerk"},
        {"Militär, Plural 1: mittelgroße militärische Formation", "mittelgroße militärische Formation"},
        {"kein Plural, meist ohne Artikel: strategisches Brettspiel für zwei Spieler", "strategisches Brettspiel für zwei Spieler"},
        {"Philosophie, speziell Ontologie, ohne Plural: die Wesenheit einer Sache", "die Wesenheit einer Sache"},
        {"Textilwesen, ohne Plural, selten und veraltet: Technik der Weberei", "Technik der Weberei"},
        {"Linguistik/Sprachwissenschaft: Satzaussage", "Satzaussage"},
        {", oft scherzhaft: Berufsgruppe", "Berufsgruppe"},
        {"übertragen, metaphorisch, unscharf:", ""},       // only labels: nothing to show
        {"Linguistik/Sprachwissenschaft:", ""},
        // A colon inside the sense, or a description before it, is part of the explanation.
        {"in einer Verwandtschaftsbeziehung ersten Grades: Bruder von Mutter oder Vater",
         "in einer Verwandtschaftsbeziehung ersten Grades: Bruder von Mutter oder Vater"},
        {"kurz für: Gehirn", "kurz für: Gehirn"},
        {"Verhältnis 1:2 zweier Größen", "Verhältnis 1:2 zweier Größen"},
        {"veraltete Schreibung", "veraltete Schreibung"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(withoutSenseLabels(QString::fromUtf8(c.definition)), QString::fromUtf8(c.shown)) << c.definition;
        // Both readers of a definition strip them the same way.
        EXPECT_EQ(learnerMeaning(QString::fromUtf8(c.definition), QStringLiteral("Wort")), QString::fromUtf8(c.shown)) << c.definition;
        EXPECT_EQ(stripUsageLabel(QString::fromUtf8(c.definition)), QString::fromUtf8(c.shown)) << c.definition;
    }
}

// A sense labelled coarse gives the noun no translations; other labels, and the words in the
// definition itself, do not count.
// A noun outside the core list moves off the first sense by its ranked Ding English only when the
// English is matched in two languages and the sense's text is whole.
TEST(CoreMeanings, OtherNounsMoveOnlyOnTwoLanguagesAndAWholeText)
{
    const int fr = 7, sv = 20, fi = 6;
    auto sense = [](const char *definition, std::map<int, QSet<QString>> tr) {
        return MeaningSense{QString::fromUtf8(definition), std::move(tr)};
    };
    EnglishTranslations englishTo;
    englishTo.insert(QStringLiteral("tank"), {{fr, {"tank", "réservoir"}}, {sv, {"stridsvagn"}}});
    englishTo.insert(QStringLiteral("soldier"), {{fr, {"soldat"}}, {sv, {"soldat"}}, {fi, {"sotilas"}}});
    englishTo.insert(QStringLiteral("hazelnut"), {{fr, {"noisette"}}, {sv, {"hasselnöt"}}});
    // Tank: the French "tank" of the armoured vehicle alone (one language) is no evidence for it ...
    const std::vector<MeaningSense> tank{
        sense("Behälter zur Lagerung von Gasen oder Flüssigkeiten", {{fi, {"säiliö"}}}),
        sense("Panzerwagen, der auf Ketten fährt", {{fr, {"tank"}}}),
    };
    EXPECT_EQ(chooseSenseByEnglish(tank, QStringLiteral("Tank"), {QStringLiteral("tank")}, englishTo, Margin::TwoLanguages), 0);
    EXPECT_EQ(chooseSenseByEnglish(tank, QStringLiteral("Tank"), {QStringLiteral("tank")}, englishTo), 1); // the core list's margin
    // ... Soldat: three languages name the soldier, not the pawn of the first sense.
    const std::vector<MeaningSense> soldat{
        sense("Bauer, Spielfigur des Schachspiels", {{fr, {"pion"}}}),
        sense("Angehöriger des militärischen Personals von Streitkräften eines Landes",
              {{fr, {"soldat"}}, {sv, {"soldat"}}, {fi, {"sotilas"}}}),
    };
    EXPECT_EQ(chooseSenseByEnglish(soldat, QStringLiteral("Soldat"), {QStringLiteral("soldier")}, englishTo, Margin::TwoLanguages), 1);
    // A text cut off before its list is never moved to, however well it scores.
    const std::vector<MeaningSense> hasel{
        sense("eine Gattung verholzender Sträucher und Bäume", {}),
        sense("die Frucht der Haselnuss von", {{fr, {"noisette"}}, {sv, {"hasselnöt"}}}),
    };
    EXPECT_EQ(chooseSenseByEnglish(hasel, QStringLiteral("Haselnuss"), {QStringLiteral("hazelnut")}, englishTo, Margin::TwoLanguages), 0);
    for (const char *cut : {"Zeitraum von:", "die Frucht der Haselnuss von", "Judentum:", "kurz"})
        EXPECT_FALSE(completeDefinition(QString::fromUtf8(cut))) << cut;
    EXPECT_TRUE(completeDefinition(QStringLiteral("rundes Behältnis mit Deckel")));
}

// The reverse dictionaries (French to German ...) do not tell the sense: beside WikDict's
// sense-aligned words they add only what the noun's English confirms, never a coarse sense's word.
TEST(CoreMeanings, ReverseDictionaryAddsOnlyWhatTheEnglishConfirms)
{
    // Schwanz "tail": WikDict's French is "queue" (the coarse sense's "bite, queue" is left out);
    // the English "tail" translates to "queue" and "appendice", not to "pénis" or "zeub".
    const QSet<QString> tail{"queue", "appendice"};
    bool skipped = false;
    EXPECT_EQ(padWithReverse({"queue"}, true, {"queue", "pénis", "Appendice", "zeub"}, {"bite", "queue"}, tail, &skipped),
              (QStringList{"queue", "Appendice"}));
    EXPECT_TRUE(skipped);
    // No sense-aligned words: the reverse words fill the language, the coarse sense's still not.
    EXPECT_EQ(padWithReverse({}, false, {"Bite", "pénis", "queue"}, {"bite"}, {}, &skipped), (QStringList{"pénis", "queue"}));
    EXPECT_TRUE(skipped);
    EXPECT_EQ(padWithReverse({"maison"}, false, {"maison", "demeure"}, {}, {}, &skipped), (QStringList{"maison", "demeure"}));
    EXPECT_FALSE(skipped);
}

TEST(CoreMeanings, CoarseSensesByTheirLabel)
{
    const struct {
        const char *definition;
        bool coarse;
    } cases[] = {
        {"abwertend: Frau, die ...", true},
        {"umgangssprachlich, abwertend: ein Mensch", true},
        {"vulgär: Gesäß", true},
        {"derb, Schimpfwort: dummer Mensch", true},
        // Labels joined by a semicolon, long ones and label-only senses count as well.
        {"Schimpfwort; beleidigend: ein vermeintlich unwissender Mann", true},
        {"Österreich; umgangssprachlich abwertend: Quatsch; Unsinn", true},
        {"umgangssprachlich abwertend:", true},
        {"heutzutage oft als abwertend verstanden: kleinwüchsiger Mensch", true},
        {"scherzhaft, aber auch teils abwertend, wenn es lästig fällt: kleines Kind", true},
        {"Jugendsprache, pejorativ: Angeber", true},
        {"Österreich: Quark", false},
        {"verderbliche Ware: Obst und Gemüse", false}, // "derb" inside a word is no label
        {"Gerät zum Messen:der Zeit", false},         // no space after the colon: no label
        {"umgangssprachlich: Polizist", false},
        {"Tier, das als derb gilt: kein Label am Anfang", false},
        {"weibliches Kind derselben Eltern", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isCoarseSense(QString::fromUtf8(c.definition)), c.coarse) << c.definition;
}

// A sense labelled coarse never explains a noun: the next sense does, and a noun with no other
// sense has no explanation and leaves the books (the build marks it like a slur).
TEST(CoreMeanings, CoarseSensesNeverExplainTheNoun)
{
    const int fr = 7, sv = 20;
    EnglishTranslations englishTo;
    englishTo.insert(QStringLiteral("coward"), {{fr, {"lâche"}}, {sv, {"fegis"}}});
    englishTo.insert(QStringLiteral("breast"), {{fr, {"sein"}}, {sv, {"bröst"}}});
    const struct {
        const char *lemma;
        std::vector<const char *> senses;
        const char *english; // the English the card names ("" for none)
        const char *shown;   // "" when the noun has no explanation left
    } cases[] = {
        {"Memme",
         {"ursprünglich und landschaftlich, meist im Plural, derb: die weibliche Brust, Mutterbrust",
          "ein furchtsamer oder verweichlichter Mann, ein Feigling"},
         "", "ein furchtsamer oder verweichlichter Mann, ein Feigling"},
        // The English naming the coarse sense does not bring it back.
        {"Memme",
         {"ursprünglich und landschaftlich, meist im Plural, derb: die weibliche Brust",
          "ein furchtsamer oder verweichlichter Mann, ein Feigling"},
         "breast", "ein furchtsamer oder verweichlichter Mann, ein Feigling"},
        {"Ramsch",
         {"umgangssprachlich abwertend:", "Skat- oder Schafkopfrunde, bei der kein Spieler ein Spiel aufnimmt"},
         "", "Skat- oder Schafkopfrunde, bei der kein Spieler ein Spiel aufnimmt"},
        {"Topfen",
         {"Österreich; umgangssprachlich abwertend: Quatsch; Unsinn", "cremiges, aus saurer Milch hergestelltes Nahrungsmittel"},
         "", "cremiges, aus saurer Milch hergestelltes Nahrungsmittel"},
        {"Blödmann", {"Schimpfwort; beleidigend: ein vermeintlich unwissender, ungebildeter, ignoranter Mann"}, "", ""},
        {"Ossi", {"umgangssprachlich, oft abwertend: Ostdeutscher"}, "", ""},
        {"Memme", {"derb: die weibliche Brust"}, "breast", ""},
    };
    for (const auto &c : cases) {
        std::vector<MeaningSense> senses;
        for (const char *d : c.senses)
            senses.push_back({QString::fromUtf8(d), {}});
        if (senses.size() > 1 && std::string(c.english) == "breast")
            senses[0].translations = {{fr, {"sein"}}, {sv, {"bröst"}}};
        const std::vector<MeaningSense> plain = withoutCoarseSenses(senses);
        const QString lemma = QString::fromUtf8(c.lemma);
        QString shown;
        if (!plain.empty()) {
            const QStringList english = *c.english ? QStringList{QString::fromUtf8(c.english)} : QStringList{};
            const int chosen = chooseSenseByEnglish(plain, lemma, english, englishTo);
            ASSERT_GE(chosen, 0) << c.lemma;
            shown = learnerMeaning(plain[size_t(chosen)].definition, lemma);
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.lemma << " / " << c.senses.front();
    }
}

// An example in the asked sense: its English names the core English; among those, short ones of
// common words with the lemma itself win.
TEST(CoreExamples, AskedSenseAndTheLearnersScore)
{
    const struct {
        const char *english;
        QStringList nouns;
        bool names;
    } sentences[] = {
        {"The girl was at a loss for words.", {"girl"}, true},
        {"He doesn't bust a gut.", {"leg"}, false},
        {"My legs are heavy.", {"leg"}, true},
        {"The children are playing.", {"child"}, true},
        {"Two knives, please.", {"knife"}, true},
        {"Cities grow.", {"city"}, true},
        {"We took the bread roll.", {"bread roll"}, true},
        {"A rolling stone.", {"roll"}, false}, // not a word of its own
        {"", {"girl"}, false},
    };
    for (const auto &c : sentences)
        EXPECT_EQ(englishNamesAny(QString::fromUtf8(c.english), c.nouns), c.names) << c.english;

    const QHash<QString, int> rank{{"der", 1}, {"ist", 2}, {"hier", 50}, {"mein", 30}, {"sehr", 40}, {"schön", 300}};
    ExampleScoring scoring;
    scoring.rank = &rank;
    const QStringList forms{"Garten", "Gartens", "Gärten", "Gärten"};
    const int plain = exampleScore(QStringLiteral("Der Garten ist schön."), QStringLiteral("Garten"), forms, scoring);
    EXPECT_EQ(plain, 4);
    // A rare word costs more than a longer sentence of common words.
    EXPECT_GT(exampleScore(QStringLiteral("Der Garten ist verwildert."), QStringLiteral("Garten"), forms, scoring),
              exampleScore(QStringLiteral("Der Garten ist hier sehr schön."), QStringLiteral("Garten"), forms, scoring));
    // Another case form only: one more; a sentence cut short: three more.
    EXPECT_EQ(exampleScore(QStringLiteral("Der Gärten ist schön."), QStringLiteral("Garten"), forms, scoring), plain + 1);
    EXPECT_EQ(exampleScore(QStringLiteral("Der Garten ist schön"), QStringLiteral("Garten"), forms, scoring), plain + 3);
}

TEST(ShippedContent, BooksAreCleanAndHoldTheCoreList)
{
    const Table dictionary = shipped("dictionary"), chapter = shipped("chapter"), lesson = shipped("lesson"),
                lessonWords = shipped("lesson_words");
    QHash<QString, int> bookOfChapter;
    for (const QStringList &c : chapter.rows)
        bookOfChapter.insert(c[0], c[3].toInt());
    QHash<QString, int> bookOfLesson;
    for (const QStringList &l : lesson.rows)
        bookOfLesson.insert(l[0], bookOfChapter.value(l[3]));
    QHash<int, int> levelOf;
    QHash<QString, QList<int>> lessonWordsOf;
    for (const QStringList &lw : lessonWords.rows) {
        const int book = bookOfLesson.value(lw[1]);
        if (book >= 1 && book <= 5 && !levelOf.contains(lw[0].toInt()))
            levelOf.insert(lw[0].toInt(), book);
        if (book >= 1 && book <= 5)
            lessonWordsOf[lw[1]] << lw[0].toInt();
    }
    QSet<QString> vulgar;
    for (const QString &w : vulgarGermanWords())
        vulgar.insert(w);
    QHash<QString, int> idOf;
    for (const QStringList &r : dictionary.rows) {
        const int id = r[kColId].toInt();
        idOf.insert(r[kColLemma] + u'\t' + r[kColGenus], id);
        EXPECT_FALSE(r[kColIpa].contains(u'?')) << "IPA with ? for " << r[kColLemma].toStdString();
        if (!levelOf.contains(id))
            continue;
        EXPECT_FALSE(vulgar.contains(r[kColLemma])) << r[kColLemma].toStdString() << " is in a book";
        EXPECT_FALSE(containsVulgarWord(r[kColExample])) << r[kColExample].toStdString();
        for (const QString &e : r[kColFirstLanguage + 5].split(QStringLiteral(", ")))
            EXPECT_FALSE(blockedEnglish(e)) << r[kColLemma].toStdString() << ": " << e.toStdString();
    }
    // Every core noun has a row and is in A1 or A2 (or kept out by the exclusion list).
    std::vector<CoreNoun> core;
    QString error;
    ASSERT_TRUE(readCoreNouns(defaultListsDir() + QStringLiteral("/core_nouns.txt"), core, error)) << error.toStdString();
    LevelExclusions excluded;
    ASSERT_TRUE(readLevelExclusions(defaultLevelExclusionsPath(), excluded, error));
    int missing = 0, outOfLevel = 0;
    for (const CoreNoun &c : core) {
        const auto it = idOf.constFind(c.lemma + u'\t' + QString::number(c.genus));
        if (it == idOf.constEnd()) {
            ++missing;
            ADD_FAILURE() << c.lemma.toStdString() << " has no row";
            continue;
        }
        if (excluded.contains(c.lemma, c.genus))
            continue;
        const int level = levelOf.value(it.value());
        if (level != 1 && level != 2) {
            ++outOfLevel;
            ADD_FAILURE() << c.lemma.toStdString() << " is in level " << level;
        }
    }
    // No lesson teaches two spellings of one word or two words of one sense.
    QHash<int, QString> senseOf, lemmaOf;
    for (const QStringList &r : dictionary.rows) {
        senseOf.insert(r[kColId].toInt(), r[kColFirstLanguage + 5].section(QStringLiteral(", "), 0, 0).toLower());
        lemmaOf.insert(r[kColId].toInt(), r[kColLemma]);
    }
    int clashes = 0;
    for (auto it = lessonWordsOf.begin(); it != lessonWordsOf.end(); ++it) {
        QSet<QString> seen, lemmas;
        for (int w : it.value()) {
            QString spelling = lemmaOf.value(w);
            spelling.replace(QStringLiteral("ph"), QStringLiteral("f"));
            EXPECT_FALSE(lemmas.contains(spelling)) << "two spellings of " << spelling.toStdString() << " in lesson " << it.key().toStdString();
            lemmas.insert(spelling);
            QString sense = senseOf.value(w);
            if (lemmaOf.value(w).endsWith(QLatin1String("in")))
                sense += QStringLiteral(" (f)"); // der Lehrer, die Lehrerin: no synonyms
            if (!sense.isEmpty() && seen.contains(sense))
                ++clashes;
            seen.insert(sense);
        }
    }
    // A few clashes may remain where no swap keeps two genders in both lessons.
    EXPECT_LE(clashes, 15);
}

// The plural a core-list line gives is the one shipped, with its case forms, also where the
// spelling dictionary does not know it (Stadtmitten lost it) or the row was added for the list;
// and no book word's explanation starts with a usage label ("Plural 1:", "kein Plural, meist ohne
// Artikel:") or is nothing but one.
TEST(ShippedContent, CoreListPluralsAndExplanationsWithoutLabels)
{
    const Table dictionary = shipped("dictionary"), lessonWords = shipped("lesson_words");
    std::vector<CoreNoun> core;
    QString error;
    ASSERT_TRUE(readCoreNouns(defaultListsDir() + QStringLiteral("/core_nouns.txt"), core, error)) << error.toStdString();
    QHash<QString, const QStringList *> rowOf;
    for (const QStringList &r : dictionary.rows)
        rowOf.insert(r[kColLemma] + u'\t' + r[kColGenus], &r);
    int listed = 0;
    for (const CoreNoun &c : core) {
        const QStringList *r = rowOf.value(c.lemma + u'\t' + QString::number(c.genus));
        if (!r || c.plural.isEmpty())
            continue;
        ++listed;
        const QString plural = c.plural == QLatin1String("-") ? QString() : c.plural;
        EXPECT_EQ((*r)[kColNomPl], plural) << c.lemma.toStdString();
        EXPECT_EQ((*r)[kColAkkPl], plural) << c.lemma.toStdString();
        EXPECT_EQ((*r)[kColGenPl], plural) << c.lemma.toStdString();
        const QString dative = plural.isEmpty() || plural.endsWith(u'n') || plural.endsWith(u's') ? plural : plural + u'n';
        EXPECT_EQ((*r)[kColDatPl], dative) << c.lemma.toStdString();
    }
    EXPECT_GE(listed, 40);
    QSet<int> book;
    for (const QStringList &lw : lessonWords.rows)
        book.insert(lw[0].toInt());
    for (const QStringList &r : dictionary.rows) {
        if (!book.contains(r[kColId].toInt()) || r[kColMeaning].isEmpty())
            continue;
        EXPECT_EQ(withoutSenseLabels(r[kColMeaning]), r[kColMeaning]) << r[kColLemma].toStdString();
    }
}

// Nouns whose dictionary sense is labelled coarse (abwertend, derb, Schimpfwort ...): a book word
// is explained by its everyday sense, a noun with no other sense is in no book but still in the
// dictionary.
TEST(ShippedContent, BookExplanationsComeFromNoCoarseSense)
{
    const Table dictionary = shipped("dictionary"), lessonWords = shipped("lesson_words");
    QSet<int> book;
    for (const QStringList &lw : lessonWords.rows)
        book.insert(lw[0].toInt());
    QHash<QString, const QStringList *> rowOf;
    for (const QStringList &r : dictionary.rows) {
        rowOf.insert(r[kColLemma], &r);
        if (book.contains(r[kColId].toInt())) {
            EXPECT_FALSE(isCoarseSense(r[kColMeaning])) << r[kColLemma].toStdString();
        }
    }
    const struct {
        const char *lemma;
        bool inBook;
        const char *mustHold; // a word of the everyday sense ("" for none)
        const char *never;    // a word of the coarse sense
    } cases[] = {
        {"Memme", true, "Feigling", "Brust"},
        {"Topfen", true, "Milch", "Quatsch"},
        {"Ramsch", true, "", "abwertend"},
        {"Blödmann", false, "", "Schimpfwort"},
        {"Liliputaner", false, "", "abwertend"},
        {"Gör", false, "", "abwertend"},
        {"Ossi", false, "", "Ostdeutsch"},
        {"Stinkstiefel", false, "", "Mensch"},
    };
    for (const auto &c : cases) {
        const QStringList *r = rowOf.value(QString::fromUtf8(c.lemma));
        ASSERT_NE(r, nullptr) << c.lemma << " left the dictionary";
        const QString meaning = (*r)[kColMeaning];
        EXPECT_EQ(book.contains((*r)[kColId].toInt()), c.inBook) << c.lemma;
        if (c.inBook) {
            EXPECT_FALSE(meaning.isEmpty()) << c.lemma;
        }
        if (*c.mustHold) {
            EXPECT_TRUE(meaning.contains(QString::fromUtf8(c.mustHold))) << c.lemma << ": " << meaning.toStdString();
        }
        EXPECT_FALSE(meaning.contains(QString::fromUtf8(c.never))) << c.lemma << ": " << meaning.toStdString();
    }
}

// A core noun whose dictionary sentence used another sense carries our own sentence
// ("Lemma :: sentence" in core_examples.txt): Zug is the train, not the move in a game.
TEST(ShippedContent, OwnSentencesReplaceThoseOfAnotherSense)
{
    const Table dictionary = shipped("dictionary");
    QFile f(defaultListsDir() + QStringLiteral("/core_examples.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QHash<QString, QString> own;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (const qsizetype i = line.indexOf(QLatin1String(" :: ")); i > 0 && !line.startsWith(u'#'))
            own.insert(line.left(i).trimmed(), line.mid(i + 4).trimmed());
    EXPECT_GE(own.size(), 20);
    std::vector<CoreNoun> core;
    QString error;
    ASSERT_TRUE(readCoreNouns(defaultListsDir() + QStringLiteral("/core_nouns.txt"), core, error));
    QHash<QString, int> coreGenus;
    for (const CoreNoun &c : core)
        coreGenus.insert(c.lemma, c.genus);
    int found = 0;
    for (const QStringList &r : dictionary.rows) {
        if (!own.contains(r[kColLemma]) || coreGenus.value(r[kColLemma], -1) != r[kColGenus].toInt())
            continue;
        ++found;
        EXPECT_EQ(r[kColExample], own.value(r[kColLemma])) << r[kColLemma].toStdString();
    }
    EXPECT_EQ(found, own.size());
}

// The explanations on the core nouns' cards as shipped: every core noun has one; our own lines
// (core_meanings.txt) are shown as written; where the dictionary's sense is kept, the one the core
// English names was chosen over Wiktionary's first sense (these were "Kaffeebohne", "Taschen in
// der Kleidung", "ein Ausruf mit der Bitte kurz zu warten", the court, the first move in a game).
TEST(ShippedContent, CoreNounsExplainedInTheirEverydaySense)
{
    const Table dictionary = shipped("dictionary");
    QFile f(defaultListsDir() + QStringLiteral("/core_meanings.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QHash<QString, QString> own, ownOfRow; // lemma; "lemma \t genus" for a line naming its article
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (const qsizetype i = line.indexOf(QLatin1String(" :: ")); i > 0 && !line.startsWith(u'#')) {
            const QStringList key = line.left(i).trimmed().split(u' ');
            if (key.size() == 2)
                ownOfRow.insert(key[1] + u'\t' + QString::number(QStringList{"der", "die", "das"}.indexOf(key[0])),
                                line.mid(i + 4).trimmed());
            else
                own.insert(key[0], line.mid(i + 4).trimmed());
        }
    EXPECT_GE(own.size(), 200);
    std::vector<CoreNoun> core;
    QString error;
    ASSERT_TRUE(readCoreNouns(defaultListsDir() + QStringLiteral("/core_nouns.txt"), core, error));
    QHash<QString, const QStringList *> rowOf;
    for (const QStringList &r : dictionary.rows)
        rowOf.insert(r[kColLemma] + u'\t' + r[kColGenus], &r);
    int ownShown = 0;
    for (const CoreNoun &c : core) {
        const QStringList *r = rowOf.value(c.lemma + u'\t' + QString::number(c.genus));
        ASSERT_NE(r, nullptr) << c.lemma.toStdString();
        EXPECT_FALSE((*r)[kColMeaning].isEmpty()) << c.lemma.toStdString();
        EXPECT_FALSE((*r)[kColExample].isEmpty()) << c.lemma.toStdString();
        if (own.contains(c.lemma)) {
            EXPECT_EQ((*r)[kColMeaning], own.value(c.lemma)) << c.lemma.toStdString();
            ++ownShown;
        }
    }
    EXPECT_EQ(ownShown, own.size()) << "a line of core_meanings.txt names no core noun";
    // A line with its article explains that row, core or not (der Leiter, the manager, not the conductor).
    EXPECT_TRUE(ownOfRow.contains(QStringLiteral("Leiter\t0")));
    for (auto it = ownOfRow.constBegin(); it != ownOfRow.constEnd(); ++it) {
        const QStringList *r = rowOf.value(it.key());
        ASSERT_NE(r, nullptr) << it.key().toStdString();
        EXPECT_EQ((*r)[kColMeaning], it.value()) << it.key().toStdString();
    }
    const struct {
        const char *lemma;
        int genus;
        const char *contains;
    } chosen[] = {
        {"Kaffee", 0, "Aufgussgetränk"}, {"Tasche", 1, "Behältnis mit Griff"}, {"Moment", 0, "Zeitspanne"},
        {"Gericht", 2, "Speise"},        {"Anzug", 0, "Jacke und Hose"},      {"Tafel", 1, "Kreide"},
        {"Mädchen", 2, "weibliches Kind"},
    };
    for (const auto &c : chosen) {
        const QStringList *r = rowOf.value(QString::fromUtf8(c.lemma) + u'\t' + QString::number(c.genus));
        ASSERT_NE(r, nullptr) << c.lemma;
        EXPECT_TRUE((*r)[kColMeaning].contains(QString::fromUtf8(c.contains))) << c.lemma << ": " << (*r)[kColMeaning].toStdString();
    }
}

// The list of lemmas with two genders as shipped: every row is the listed lemma and article, a
// homograph has its meaning, a variant's other gender is in no book, and every word of a homograph
// in a book is told apart by its meaning.
TEST(ShippedContent, GenderPairsMatchTheListAndTheBooks)
{
    const Table dictionary = shipped("dictionary"), pairs = shipped("gender_pairs"), lessonWords = shipped("lesson_words");
    EXPECT_EQ(pairs.header, genderPairsTable().tsvColumns());
    std::vector<GenderPairEntry> entries;
    QFile f(defaultListsDir() + QStringLiteral("/gender_pairs.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString error;
    ASSERT_TRUE(parseGenderPairs(QString::fromUtf8(f.readAll()), entries, error)) << error.toStdString();
    const GenderPairsResult expected = buildGenderPairs(entries, dictionary.rows);
    ASSERT_EQ(pairs.rows.size(), expected.table.rows.size());
    EXPECT_GE(pairs.rows.size(), 40u);
    QSet<int> inBook;
    for (const QStringList &lw : lessonWords.rows)
        inBook.insert(lw[0].toInt());
    QHash<QString, const GenderPairEntry *> entryOf;
    for (const GenderPairEntry &e : entries)
        entryOf.insert(e.lemma, &e);
    for (size_t i = 0; i < pairs.rows.size(); ++i) {
        const QStringList &p = pairs.rows[i];
        EXPECT_EQ(p.mid(0, 3), expected.table.rows[i].mid(0, 3));
        const QStringList &word = dictionary.rows[size_t(p[0].toInt())];
        const GenderPairEntry *e = entryOf.value(word[kColLemma]);
        ASSERT_NE(e, nullptr) << word[kColLemma].toStdString();
        if (e->variant) {
            if (word[kColGenus].toInt() != e->genera.front()) {
                EXPECT_FALSE(inBook.contains(p[0].toInt())) << "the other gender of " << word[kColLemma].toStdString() << " is taught";
            }
        } else {
            EXPECT_FALSE(p[3].isEmpty()) << word[kColLemma].toStdString();
        }
    }
    // A homograph's example shows its own word (no "im See" on die See's card).
    QHash<int, std::vector<int>> genusOfGroup;
    for (const QStringList &p : pairs.rows)
        genusOfGroup[p[1].toInt()].push_back(dictionary.rows[size_t(p[0].toInt())][kColGenus].toInt());
    for (const QStringList &p : pairs.rows) {
        const QStringList &word = dictionary.rows[size_t(p[0].toInt())];
        if (p[2] != QLatin1String("homograph") || word[kColExample].isEmpty())
            continue;
        std::vector<int> others;
        for (int g : genusOfGroup.value(p[1].toInt()))
            if (g != word[kColGenus].toInt())
                others.push_back(g);
        EXPECT_TRUE(exampleFitsGender(word[kColExample], word[kColLemma], word[kColGenus].toInt(), others))
            << word[kColLemma].toStdString() << " " << word[kColGenus].toStdString() << ": " << word[kColExample].toStdString();
    }
    // The common homographs are taught again.
    for (const char *lemma : {"See", "Leiter", "Golf", "Stift", "Gehalt", "Schild", "Steuer"}) {
        int taught = 0;
        for (const QStringList &p : pairs.rows)
            if (dictionary.rows[size_t(p[0].toInt())][kColLemma] == QLatin1String(lemma))
                taught += inBook.contains(p[0].toInt()) ? 1 : 0;
        EXPECT_GE(taught, 1) << lemma;
    }
}

// The books as shipped hold no demonym or brand name (a hand list of well-known ones; the builder
// finds them by rule) and no pronunciation doubles a consonant the written word has once.
TEST(ShippedContent, NoDemonymsOrBrandsInTheBooksAndNoFalseDoubledConsonants)
{
    const Table dictionary = shipped("dictionary"), chapter = shipped("chapter"), lesson = shipped("lesson"),
                lessonWords = shipped("lesson_words");
    QHash<QString, int> bookOfChapter;
    for (const QStringList &c : chapter.rows)
        bookOfChapter.insert(c[0], c[3].toInt());
    QHash<QString, int> bookOfLesson;
    for (const QStringList &l : lesson.rows)
        bookOfLesson.insert(l[0], bookOfChapter.value(l[3]));
    QSet<int> inLevelBook;
    for (const QStringList &lw : lessonWords.rows)
        if (const int b = bookOfLesson.value(lw[1]); b >= 1 && b <= 5)
            inLevelBook.insert(lw[0].toInt());
    const QSet<QString> known = {
        "Engländer", "Engländerin", "Amerikaner", "Amerikanerin", "Franzose", "Französin", "Italiener", "Spanier",
        "Russe",     "Russin",      "Pole",       "Polin",        "Türke",    "Türkin",    "Chinese",   "Chinesin",
        "Japaner",   "Schweizer",   "Österreicher", "Grieche",    "Schwede",  "Däne",      "Holländer", "Niederländer",
        "Brite",     "Ire",         "Schotte",    "Kanadier",     "Mexikaner", "Inder",    "Europäer",  "Afrikaner",
        "Asiat",     "Pariser",     "Römer",      "Berlinerin",   "Wiener",   "Kurde",     "Bayer",     "Mercedes"};
    int doubled = 0;
    for (const QStringList &r : dictionary.rows) {
        const int id = r[kColId].toInt();
        if (inLevelBook.contains(id)) {
            EXPECT_FALSE(known.contains(r[kColLemma])) << r[kColLemma].toStdString() << " is in a level book";
        }
        if (doubledJoints(r[kColLemma], r[kColIpa]) > 0) {
            ++doubled;
            ADD_FAILURE() << r[kColLemma].toStdString() << " " << r[kColIpa].toStdString();
        }
    }
    EXPECT_EQ(doubled, 0);
    // The everyday words that only look like demonyms are still taught.
    int everyday = 0;
    for (const QStringList &r : dictionary.rows)
        if ((r[kColLemma] == QStringLiteral("Ausländer") || r[kColLemma] == QStringLiteral("Lehrer")) && inLevelBook.contains(r[kColId].toInt()))
            ++everyday;
    EXPECT_EQ(everyday, 2);
}
