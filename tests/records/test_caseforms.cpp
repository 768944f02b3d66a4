// The case forms both word cards hold: the rows of a word of each gender (an empty form a dash),
// and showing and hiding: the owner's re-layout runs for every call, the change signal only when
// the panels' state changes, the button names what it does next.
#include "platform/engine.h"
#include "records/caseforms.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using gv::CaseForms;
using gv::CaseRow;

class CaseFormsTest : public ::testing::Test {
protected:
    gv::Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
};

TEST_F(CaseFormsTest, RowsTakeTheCaseArticleOfTheGenderAndADashForAMissingForm)
{
    struct Case {
        int genus;
        const char* akkusativSingular;
        const char* dativSingular;
        const char* genitivSingular;
    };
    // The plural rows read "die", "den", "der" for every gender.
    const Case cases[] = {{0, "den", "dem", "des"}, {1, "die", "der", "der"}, {2, "das", "dem", "des"}};
    auto* forms = new CaseForms(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.genus);
        gv::Word w;
        w.genus = c.genus;
        w.akkusativSingular = QStringLiteral("A");
        w.dativSingular = QStringLiteral("D");
        w.genitivSingular = QStringLiteral("G");
        w.dativPlural = QStringLiteral("Dp"); // the other plural forms are missing
        forms->Fill(w);
        EXPECT_EQ(forms->AkkusativSingular()->ArticleText()->Text(), c.akkusativSingular);
        EXPECT_EQ(forms->DativSingular()->ArticleText()->Text(), c.dativSingular);
        EXPECT_EQ(forms->GenitivSingular()->ArticleText()->Text(), c.genitivSingular);
        EXPECT_EQ(forms->AkkusativPlural()->ArticleText()->Text(), "die");
        EXPECT_EQ(forms->DativPlural()->ArticleText()->Text(), "den");
        EXPECT_EQ(forms->GenitivPlural()->ArticleText()->Text(), "der");
        EXPECT_EQ(forms->DativSingular()->FormText()->Text(), "D");
        EXPECT_EQ(forms->DativPlural()->FormText()->Text(), "Dp");
        EXPECT_EQ(forms->AkkusativPlural()->FormText()->Text(), "-");
        EXPECT_EQ(forms->GenitivPlural()->FormText()->Text(), "-");
    }
    forms->Destroy();
}

TEST_F(CaseFormsTest, ShowingAndHidingRelaysOutEveryTimeAndSignalsOnlyAChange)
{
    int relayouts = 0;
    bool visibleAtRelayout = false;
    CaseForms* forms = nullptr;
    forms = new CaseForms(nullptr, [&] {
        ++relayouts;
        visibleAtRelayout = forms->AkkusativPanel()->IsActive();
    });
    QSignalSpy changed(forms, &CaseForms::kasusPanelsVisibleChanged);
    // Built hidden, without asking the owner (whose layout may not exist yet).
    EXPECT_EQ(relayouts, 0);
    EXPECT_FALSE(forms->KasusPanelsVisible());
    EXPECT_EQ(forms->KasusButtonText()->Text(), "Kasus anzeigen");
    EXPECT_EQ(forms->KasusButton()->Label(), "Kasus anzeigen");
    for (gv::InteractionGroup* p : {forms->AkkusativPanel(), forms->DativPanel(), forms->GenitivPanel()})
        EXPECT_FALSE(p->IsActive());

    forms->DisplayKasusPanels(false); // every new word hides them: no change, but a re-layout
    EXPECT_EQ(relayouts, 1);
    EXPECT_EQ(changed.count(), 0);

    forms->DisplayKasusPanels(true);
    EXPECT_EQ(relayouts, 2);
    EXPECT_TRUE(visibleAtRelayout); // laid out with the panels already shown
    EXPECT_EQ(changed.count(), 1);
    for (gv::InteractionGroup* p : {forms->AkkusativPanel(), forms->DativPanel(), forms->GenitivPanel()})
        EXPECT_TRUE(p->IsActive());
    EXPECT_EQ(forms->KasusButtonText()->Text(), "Kasus verstecken");
    EXPECT_EQ(forms->KasusButton()->Label(), "Kasus verstecken");

    forms->DisplayKasusPanels(true);
    EXPECT_EQ(changed.count(), 1);
    forms->DisplayKasusPanels(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(relayouts, 4);
    EXPECT_EQ(forms->KasusButtonText()->Text(), "Kasus anzeigen");
    forms->Destroy();
}

} // namespace
