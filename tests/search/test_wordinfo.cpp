// The word card: its rows for words with and without plural, pronunciation and translations, the
// statistics, the case panels, the Wiktionary address, the add control, and opening from a list.
#include "search_support.h"

using namespace gv;
using gv::test::SearchFixture;

namespace {

// MakeDialogues has to run before the card is fetched, because info is a pointer borrowed from the
// dialogues it builds; until SetUp it is null, and the fixture does not delete it.
class Card : public ::testing::Test, public SearchFixture {
protected:
    Card() : SearchFixture(gv::test::FixtureContentDb()) {}
    void SetUp() override
    {
        MakeDialogues();
        info = dialogues->WordInfo();
    }
    // Opening behaves as a toggle: with the card already up, the same call closes it, so a test
    // that needs a second open card must close the first. The single frame step lets the card fill
    // before the checks read it.
    void Open(int32_t id, int mode = 0)
    {
        dialogues->OpenWordCardById(id, mode);
        m->frames.Step();
    }
    WordInfoManager* info = nullptr;
};

TEST_F(Card, AWordWithPluralShowsEveryRow)
{
    Open(6); // Zeitung
    EXPECT_EQ(info->ArticleSingular()->ArticleWord(), QStringLiteral("die"));
    EXPECT_EQ(info->SingularText()->Text(), QStringLiteral("Zeit<color=#A15D5DFF>ung</color>"));
    EXPECT_EQ(info->PluralText()->Text(), QStringLiteral("Zeitungen"));
    EXPECT_EQ(info->ArticlePlural()->ArticleWord(), QStringLiteral("die"));
    EXPECT_EQ(info->ArticlePlural()->Color(), QColor(QLatin1String(ArticleColours::diePlural)));
    EXPECT_TRUE(info->IpaText()->Text().startsWith('['));
    // The placeholder [-] also starts with a bracket, so the check above alone would pass for a
    // word without pronunciation.
    EXPECT_NE(info->IpaText()->Text(), QStringLiteral("[-]"));
    EXPECT_EQ(info->WordWiktionaryLink()->MyURL(), QStringLiteral("https://de.wiktionary.org/wiki/Zeitung"));
    EXPECT_EQ(info->Cases()->DativPlural()->ArticleText()->Text(), QStringLiteral("den"));
    EXPECT_EQ(info->Cases()->DativPlural()->FormText()->Text(), QStringLiteral("Zeitungen"));
    // The article belongs to the case: die in the nominative becomes der in the genitive singular
    // and den in the dative plural.
    EXPECT_EQ(info->Cases()->GenitivSingular()->ArticleText()->Text(), QStringLiteral("der"));
    EXPECT_FALSE(info->WordStats()->IsActive());
    // With the statistics hidden the singular keeps the full width, 1; when they show, its right
    // edge moves to 0.9.
    EXPECT_EQ(info->SingularTextRect()->AnchorMax(), QPointF(1, 1));
}

TEST_F(Card, MissingFieldsShowDashesAndAMissingPronunciationBrackets)
{
    // A record built by hand skips the dictionary lookup, so the fields left unset here are the
    // ones that must become dashes. The space in the lemma must turn into an underscore in the
    // address.
    Word w;
    w.lemma = QStringLiteral("Rotes Kreuz");
    w.index = 9001;
    w.genus = 2;
    w.nominativSingular = w.lemma;
    dialogues->OpenWordCard(w);
    m->frames.Step();
    EXPECT_EQ(info->PluralText()->Text(), QStringLiteral("-"));
    EXPECT_EQ(info->IpaText()->Text(), QStringLiteral("[-]"));
    EXPECT_EQ(info->WordMeaning()->Text(), QStringLiteral("-"));
    EXPECT_EQ(info->WordExample()->Text(), QStringLiteral("-"));
    // The dative singular is in this list although the nominative is set: a missing case form gets
    // a dash and does not fall back on the nominative.
    for (CaseRow* row : {info->Cases()->AkkusativPlural(), info->Cases()->DativPlural(), info->Cases()->GenitivPlural(), info->Cases()->DativSingular()})
        EXPECT_EQ(row->FormText()->Text(), QStringLiteral("-"));
    EXPECT_EQ(info->WordWiktionaryLink()->MyURL(), QStringLiteral("https://de.wiktionary.org/wiki/Rotes_Kreuz"));

    Open(10); // Milch: no plural
    EXPECT_EQ(info->PluralText()->Text(), QStringLiteral("-"));
    EXPECT_EQ(info->Cases()->GenitivSingular()->FormText()->Text(), QStringLiteral("Milch"));

    // An id the dictionary lacks: the empty record, dashes, no crash.
    Open(987654);
    EXPECT_EQ(info->PluralText()->Text(), QStringLiteral("-"));
    EXPECT_EQ(info->IpaText()->Text(), QStringLiteral("[-]"));
}

TEST_F(Card, OnlyTheChosenLanguagesHaveARow)
{
    m->prefs->prefs->SetLanguage(int(languages::english), true);
    m->prefs->prefs->SetLanguage(int(languages::french), true);
    m->prefs->prefs->SetLanguage(int(languages::catalan), false);
    Open(41); // Hoffnung
    QList<int> shown;
    // The panels are indexed by language value, so walking them yields the languages in ascending
    // order, which the exact list comparison relies on.
    for (WordPanelTranslation* p : info->MyWordPanels())
        if (p->IsActive() && p->IsEnabled())
            shown.append(p->MyLanguage());
    EXPECT_EQ(shown, (QList<int>{int(languages::english), int(languages::french)}));
    const WordPanelTranslation* english = info->MyWordPanels().at(int(languages::english));
    EXPECT_FALSE(english->MyText()->Text().isEmpty());
    EXPECT_NE(english->MyText()->Text(), QStringLiteral("-"));

    m->prefs->prefs->SetLanguage(int(languages::french), false);
    // The card is still open, so this call toggles it shut, yet the rows are filled again and the
    // French one must go.
    Open(6);
    EXPECT_FALSE(info->MyWordPanels().at(int(languages::french))->IsActive());
}

TEST_F(Card, StatisticsShowWithWordStatsAndNarrowTheSingular)
{
    m->prefs->SetWordStats(true);
    m->stats->StatsWordUpdate(41, false);
    Open(41);
    EXPECT_TRUE(info->WordStats()->IsActive());
    EXPECT_EQ(info->WordStatsTextRight()->Text(), QStringLiteral("0"));
    EXPECT_EQ(info->WordStatsTextWrong()->Text(), QStringLiteral("1"));
    EXPECT_EQ(info->SingularTextRect()->AnchorMax(), QPointF(0.9, 1));
}

TEST_F(Card, CasePanelsOpenOnRequestAndCloseOnEveryFill)
{
    Open(6);
    m->frames.StepSeconds(0.3);
    EXPECT_FALSE(info->Cases()->AkkusativPanel()->IsActive());
    EXPECT_EQ(info->Cases()->KasusButtonText()->Text(), QStringLiteral("Kasus anzeigen"));
    // Opening may have recorded sounds; they are dropped so that the button's own sound must be
    // the single entry.
    sound.Clear();
    info->Cases()->KasusButton()->Click();
    EXPECT_TRUE(info->Cases()->KasusPanelsVisible());
    for (GameObject* p : {info->Cases()->AkkusativPanel(), info->Cases()->DativPanel(), info->Cases()->GenitivPanel()})
        EXPECT_TRUE(p->IsActive());
    EXPECT_EQ(info->Cases()->KasusButtonText()->Text(), QStringLiteral("Kasus verstecken"));
    EXPECT_EQ(sound.OneShots(), QStringList{info->a_CasusButtonShow});
    dialogues->ToggleWordInfoDialogue(0);
    m->frames.StepSeconds(0.3);
    Open(10);
    EXPECT_FALSE(info->Cases()->KasusPanelsVisible());
    EXPECT_FALSE(info->Cases()->GenitivPanel()->IsActive());
}

TEST_F(Card, TheAddControlShowsOnlyInAddMode)
{
    Open(6, 0);
    EXPECT_FALSE(info->AddButton()->IsActive());
    dialogues->ToggleWordInfoDialogue(0);
    m->frames.StepSeconds(0.3);
    Open(6, 1);
    EXPECT_TRUE(info->AddButton()->IsActive());
}

TEST_F(Card, ATapWhileTheCardIsOpenClosesItAndItFadesOutWithTheTappedWord)
{
    Open(6);
    m->frames.StepSeconds(0.3);
    dialogues->OpenWordCardById(10, 0); // the toggle closes it
    EXPECT_FALSE(dialogues->wordInfoOpen);
    // Even the closing tap takes on the new word, so the card fades out showing Milch, not
    // Zeitung; after 0.3 seconds its panel is inactive.
    m->frames.Step();
    EXPECT_EQ(info->myWord.lemma, QStringLiteral("Milch"));
    m->frames.StepSeconds(0.3);
    EXPECT_FALSE(dialogues->WordInfoPanelCanvasGroup()->IsActive());
}

} // namespace
