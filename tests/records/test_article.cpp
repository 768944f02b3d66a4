// Article rules: both look-ups over every gender, number and case (with out-of-range values), the
// colour of each article word, the handler's lifetime over screen changes, and the three displays
// with their change signals.
#include "platform/engine.h"
#include "platform/screens.h"
#include "records/article.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

namespace {

using gv::ArticleConfig;
using gv::ArticleConfigCasus;
using gv::ArticleData;
using gv::ArticleHandler;
using gv::Casus;

// Checks that gender, number and case lead to the right article word and to the colour that
// belongs to it. The look-up tests read a handler directly, through the static table, or through
// the current instance with its fallback. The display tests then feed a gender into the three
// display objects and read back word, colour, visibility and signal counts. Where a test recolours
// its handler, a matching colour proves that the live handler was used and not the defaults.
class ArticleTest : public ::testing::Test {
protected:
    gv::Engine engine;
    // Declared after the engine because it is built on it.
    gv::SteppedDriver frames{engine, 0.1};
};

// Handler colours that differ from the defaults, so a test sees which field was used.
void Recolour(ArticleHandler& h)
{
    h.der = QColor(1, 0, 0);
    h.die = QColor(2, 0, 0);
    h.das = QColor(3, 0, 0);
    h.diePlural = QColor(4, 0, 0);
    h.den = QColor(5, 0, 0);
    h.dem = QColor(6, 0, 0);
    h.des = QColor(7, 0, 0);
}

// One expected result of the look-up. The case is a plain int so that rows can hold values outside
// the enum.
struct CaseRow {
    int genus;
    bool plural;
    int casus;
    const char* article;
    // A pointer to member, not a colour: the same row is checked against the recoloured handler
    // and against one with default colours.
    QColor ArticleHandler::*field;
};

TEST_F(ArticleTest, ThreeArgumentLookUpFollowsTheCaseTable)
{
    auto* h = new ArticleHandler;
    Recolour(*h);
    using H = ArticleHandler;
    // Cases count 0 nominative, 1 accusative, 2 dative, 3 genitive. The colour follows the article
    // word and not the noun's gender: feminine dative singular is "der" in the colour of der. The
    // word "die" has two colours, one for the singular and one for the plural.
    const CaseRow rows[] = {
        // masculine
        {0, false, 0, "der", &H::der}, {0, false, 1, "den", &H::den}, {0, false, 2, "dem", &H::dem}, {0, false, 3, "des", &H::des},
        {0, true, 0, "die", &H::diePlural}, {0, true, 1, "die", &H::diePlural}, {0, true, 2, "den", &H::den}, {0, true, 3, "der", &H::der},
        // feminine
        {1, false, 0, "die", &H::die}, {1, false, 1, "die", &H::die}, {1, false, 2, "der", &H::der}, {1, false, 3, "der", &H::der},
        {1, true, 0, "die", &H::diePlural}, {1, true, 1, "die", &H::diePlural}, {1, true, 2, "den", &H::den}, {1, true, 3, "der", &H::der},
        // neuter
        {2, false, 0, "das", &H::das}, {2, false, 1, "das", &H::das}, {2, false, 2, "dem", &H::dem}, {2, false, 3, "des", &H::des},
        {2, true, 0, "die", &H::diePlural}, {2, true, 1, "die", &H::diePlural}, {2, true, 2, "den", &H::den}, {2, true, 3, "der", &H::der},
        // any other gender: der / die in every case
        {3, false, 0, "der", &H::der}, {3, false, 2, "der", &H::der}, {3, false, 3, "der", &H::der},
        {-1, true, 0, "die", &H::diePlural}, {-1, true, 2, "die", &H::diePlural}, {7, true, 3, "die", &H::diePlural},
        // a case outside 0 to 3 gives the nominative's article
        {0, false, 4, "der", &H::der}, {1, false, -1, "die", &H::die}, {2, false, 9, "das", &H::das},
        {0, true, 4, "die", &H::diePlural}, {2, true, -3, "die", &H::diePlural},
    };
    for (const CaseRow& r : rows) {
        // All rows fail at the same lines, so the trace names the row.
        SCOPED_TRACE(testing::Message() << "genus " << r.genus << " plural " << r.plural << " casus " << r.casus);
        const ArticleData d = h->GetArticleData(r.genus, r.plural, static_cast<Casus>(r.casus));
        EXPECT_EQ(d.article, QString::fromLatin1(r.article));
        EXPECT_EQ(d.color, h->*r.field);
        // The static look-up gives the same word with the default colour of the same field.
        const ArticleData s = ArticleHandler::Lookup(r.genus, r.plural, static_cast<Casus>(r.casus));
        EXPECT_EQ(s.article, d.article);
        // A fresh handler supplies the defaults, so this also shows that recolouring h does not
        // reach the static look-up.
        EXPECT_EQ(s.color, ArticleHandler().*r.field);
    }
}

TEST_F(ArticleTest, TwoArgumentLookUpIsTheNominative)
{
    auto* h = new ArticleHandler;
    Recolour(*h);
    // Without a case, the plural is "die" whatever the gender, even -2, and an unknown singular
    // gender such as 5 reads as "der".
    const struct {
        int genus;
        bool plural;
        const char* article;
        QColor ArticleHandler::*field;
    } rows[] = {
        {0, false, "der", &ArticleHandler::der},   {1, false, "die", &ArticleHandler::die},
        {2, false, "das", &ArticleHandler::das},   {5, false, "der", &ArticleHandler::der},
        {0, true, "die", &ArticleHandler::diePlural}, {1, true, "die", &ArticleHandler::diePlural},
        {2, true, "die", &ArticleHandler::diePlural}, {-2, true, "die", &ArticleHandler::diePlural},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "genus " << r.genus << " plural " << r.plural);
        const ArticleData d = h->GetArticleData(r.genus, r.plural);
        EXPECT_EQ(d.article, QString::fromLatin1(r.article));
        EXPECT_EQ(d.color, h->*r.field);
    }
}

TEST_F(ArticleTest, DefaultColoursAreTheThemeColours)
{
    const ArticleHandler h;
    EXPECT_EQ(h.der, QColor("#6D6DA1"));
    EXPECT_EQ(h.die, QColor("#A15D5D"));
    EXPECT_EQ(h.das, QColor("#5FA15F"));
    EXPECT_EQ(h.diePlural, QColor("#B0853A"));
    // The oblique forms are colours of their own.
    const QList<QColor> all = {h.der, h.die, h.das, h.diePlural, h.den, h.dem, h.des};
    // Starting j at i + 1 compares each pair once, 21 pairs for the seven colours.
    for (qsizetype i = 0; i < all.size(); ++i)
        for (qsizetype j = i + 1; j < all.size(); ++j)
            EXPECT_NE(all[i], all[j]) << i << " " << j;
}

TEST_F(ArticleTest, CurrentUsesTheLiveHandlerAndFallsBackWithoutOne)
{
    // No handler has been made in this test yet, so the default colour for die must come back.
    EXPECT_EQ(ArticleHandler::Current(1, false).color, QColor("#A15D5D"));
    auto* h = new ArticleHandler;
    Recolour(*h);
    EXPECT_EQ(ArticleHandler::Current(1, false).color, h->die);
    // Compares word and colour together. The extra parentheses keep the comma inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(ArticleHandler::Current(1, true, Casus::dativ), (ArticleData{"den", h->den}));
    h->Destroy();
    // The fallback must hold right after Destroy, with no frame stepped in between.
    EXPECT_EQ(ArticleHandler::Current(1, false).color, QColor("#A15D5D"));
}

TEST_F(ArticleTest, HandlerSurvivesScreenChangesOnceStarted)
{
    gv::ScreenManager screens;
    // A QPointer turns null when its object is deleted, so the checks below can detect a lost
    // handler without reading a dangling pointer.
    QPointer<ArticleHandler> handler;
    // Built under this screen's root, so the handler has to outlive the screen it was made in.
    screens.Register("Persistant", [&](gv::Screen& s) { handler = new ArticleHandler(s.Root()); });
    screens.Register("MenuScreen", [](gv::Screen&) {});
    ASSERT_TRUE(screens.LoadScreen("Persistant"));
    // Gives the handler frames to start in before the next screen is loaded; its survival is
    // checked after them.
    frames.Step(2);
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->SurvivesScreenChanges());
    ASSERT_TRUE(screens.LoadScreen("MenuScreen"));
    // Steps on after the change so that a deletion put off to a later frame would show up here.
    frames.Step(2);
    ASSERT_TRUE(handler);
    EXPECT_FALSE(handler->IsDestroyed());
    EXPECT_EQ(ArticleHandler::Instance(), handler.data());
}

TEST_F(ArticleTest, ArticleDisplaySetsColourAndWordAndNotifies)
{
    auto* h = new ArticleHandler;
    Recolour(*h);
    auto* a = new gv::Article;
    QSignalSpy changed(a, &gv::Article::articleChanged);
    QSignalSpy imageColour(a->Image(), &gv::ImageElement::colorChanged);
    QSignalSpy text(a->Text(), &gv::TextElement::textChanged);

    a->Setup(2, false);
    EXPECT_EQ(a->Text()->Text(), "das");
    EXPECT_EQ(a->Image()->Color(), h->das);
    EXPECT_EQ(a->ArticleWord(), "das");
    // Word and colour both changed, yet the display reports them with a single signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(imageColour.count(), 1);
    EXPECT_EQ(text.count(), 1);

    // Masculine plural genitive is "der", in the colour of der and not of the plural die.
    a->Setup(0, true, Casus::genitiv);
    EXPECT_EQ(a->Text()->Text(), "der");
    EXPECT_EQ(a->Color(), h->der);
    EXPECT_EQ(changed.count(), 2);

    a->Setup(0, true, Casus::genitiv); // the same again: nothing changes
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ArticleTest, ArticleConfigShowsAndHidesItsObject)
{
    auto* c = new ArticleConfig;
    c->ClearArticle();
    EXPECT_FALSE(c->ArticleGO()->IsActive());
    EXPECT_FALSE(c->ArticleText()->IsActiveInHierarchy()); // image and text sit under articleGO
    EXPECT_FALSE(c->ArticleImage()->IsActiveInHierarchy());

    // Attached after ClearArticle, so the count covers SetupArticle alone.
    QSignalSpy changed(c, &ArticleConfig::articleChanged);
    c->SetupArticle(1);
    EXPECT_TRUE(c->ArticleGO()->IsActive());
    EXPECT_TRUE(c->ArticleText()->IsActiveInHierarchy());
    EXPECT_EQ(c->ArticleText()->Text(), "die");
    EXPECT_EQ(c->ArticleImage()->Color(), QColor("#A15D5D")); // singular: die, not diePlural
    EXPECT_EQ(changed.count(), 1);

    // No handler exists in this test, so the colour is the default one for der.
    c->SetupArticle(9); // unknown gender reads as der
    EXPECT_EQ(c->ArticleWord(), "der");
    EXPECT_EQ(c->Color(), QColor("#6D6DA1"));
}

TEST_F(ArticleTest, ArticleConfigCasusUsesItsOwnCaseAndNumber)
{
    auto* h = new ArticleHandler;
    Recolour(*h);
    // Case and number belong to the object and SetupArticle takes just the gender: feminine in the
    // dative plural gives "den".
    auto* c = new ArticleConfigCasus(Casus::dativ, true);
    c->SetupArticle(1);
    EXPECT_EQ(c->ArticleText()->Text(), "den");
    EXPECT_EQ(c->Image()->Color(), h->den);

    QSignalSpy casusChanged(c, &ArticleConfigCasus::casusChanged);
    QSignalSpy pluralChanged(c, &ArticleConfigCasus::pluralChanged);
    c->SetPlural(false);
    c->SetCasusValue(3);
    // Repeats the value on purpose: the signal count must stay at one.
    c->SetCasusValue(3);
    EXPECT_EQ(casusChanged.count(), 1);
    EXPECT_EQ(pluralChanged.count(), 1);
    EXPECT_EQ(c->casus(), Casus::genitiv);
    // Set up again after the setters: genitive singular gives "der" for feminine and, below, "des"
    // for neuter.
    c->SetupArticle(1);
    EXPECT_EQ(c->ArticleWord(), "der");
    EXPECT_EQ(c->Color(), h->der);
    c->SetupArticle(2);
    EXPECT_EQ(c->ArticleWord(), "des");
    EXPECT_EQ(c->Color(), h->des);
}

} // namespace
