// The search and the word card offscreen over the shipped dictionary, driven by the keyboard as a
// learner does: Ctrl+F, typing without a click, Down into the results, Enter on a result, the
// case panels, Escape for the card and then the search. Any QML warning fails; screenshots at
// phone, small and desktop size.
#include "search_support.h"

#include "qmlharness.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <ostream>

namespace gv {
namespace {

// Types a plain ASCII text key by key.
void Keys(QWindow* w, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(w, c.toLatin1());
}

struct Size {
    int width, height;
    const char* name;
};
// Failure messages name the size instead of printing its bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

class SearchView : public ::testing::TestWithParam<Size>, public test::SearchFixture {
protected:
    SearchView() : SearchFixture(test::ShippedContentDb()) {}

    void SetUp() override
    {
        m->prefs->SetWordStats(true);
        m->prefs->prefs->SetLanguage(int(languages::english), true);
        m->prefs->prefs->SetLanguage(int(languages::french), true);
        m->stats->StatsWordUpdate(ZeitungId(), true);
        MakeDialogues();
        search->LoadIndexNow();
        const Size size = GetParam();
        qml = std::make_unique<test::QmlHarness>(QSize(size.width, size.height));
        ASSERT_TRUE(qml->Load(QUrl("qrc:/Genuvo/search/SearchDialoguesView.qml"),
                              {{"dialogues", QVariant::fromValue(dialogues)}}))
            << qml->WarningsText().toStdString();
        qml->Window()->requestActivate();
        ASSERT_TRUE(qml->WaitForFrame());
    }

    int32_t ZeitungId()
    {
        for (const WordSimple& w : m->db->WordSearchByPhrase(QStringLiteral("Zeitung"), 5))
            if (w.lemma == QStringLiteral("Zeitung"))
                return w.index;
        return -1;
    }

    // Frames and events for `seconds` of frame time.
    void Pump(double seconds)
    {
        const int frames = int(seconds * 60) + 1;
        for (int i = 0; i < frames; ++i) {
            m->frames.Step();
            qml->Settle(2);
        }
        ASSERT_TRUE(qml->WaitForFrame());
    }

    QString FocusName() const
    {
        QQuickItem* f = qml->Window()->activeFocusItem();
        return f ? (f->objectName().isEmpty() ? QString::fromUtf8(f->metaObject()->className()) : f->objectName()) : QString();
    }

    // Whether the keyboard focus is on this item or inside it.
    bool FocusIn(const QString& objectName) const
    {
        for (QQuickItem* i = qml->Window()->activeFocusItem(); i; i = i->parentItem())
            if (i->objectName() == objectName)
                return true;
        return false;
    }

    void Shot(const char* what)
    {
        const QString file = QStringLiteral("search/%1_%2.png").arg(QString::fromUtf8(GetParam().name), QString::fromUtf8(what));
        EXPECT_TRUE(qml->WaitForStill()) << what;
        EXPECT_FALSE(qml->SaveScreenshot(file).isEmpty()) << file.toStdString();
    }

    std::unique_ptr<test::QmlHarness> qml;
};

TEST_P(SearchView, KeyboardFromCtrlFToTheCardAndBack)
{
    QWindow* w = qml->Window();
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(dialogues->wordSearchOpen);
    // Typing right away, while the dialogue fades in, needs no click.
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(FocusName(), QStringLiteral("searchField"));
    Keys(w, QStringLiteral("ze"));
    Pump(0.3);
    Keys(w, QStringLiteral("it"));
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(search->InputField()->Text(), QStringLiteral("zeit"));
    EXPECT_EQ(search->ResultText()->Text(), QStringLiteral("50+ Ergebnisse"));
    QStringList lemmas;
    for (const WordItem& i : search->Items())
        lemmas << i.wordData.lemma;
    for (const char* word : {"Zeit", "Zeitung", "Zeitschrift"})
        EXPECT_TRUE(lemmas.contains(QString::fromUtf8(word))) << word;
    auto* list = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("searchResults")));
    ASSERT_TRUE(list);
    EXPECT_GT(list->property("count").toInt(), 0);
    Shot("results");

    // Down into the results, Down again, Enter opens that word's card.
    QTest::keyClick(w, Qt::Key_Down);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(FocusIn(QStringLiteral("searchResults"))) << FocusName().toStdString();
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    const int zeitungRow = int(lemmas.indexOf(QStringLiteral("Zeitung")));
    ASSERT_GE(zeitungRow, 0);
    for (int i = 0; i < zeitungRow; ++i)
        QTest::keyClick(w, Qt::Key_Down);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(list->property("currentIndex").toInt(), zeitungRow);
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(dialogues->wordInfoOpen);
    Pump(0.3);
    EXPECT_EQ(dialogues->WordInfo()->myWord.lemma, QStringLiteral("Zeitung"));
    EXPECT_EQ(search->lastClickWordIndex, ZeitungId());
    EXPECT_EQ(dialogues->WordInfo()->WordStatsTextRight()->Text(), QStringLiteral("1"));
    Shot("card");

    // K shows the case forms from the keyboard, as on the quiz card.
    QTest::keyClick(w, Qt::Key_K);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_TRUE(dialogues->WordInfo()->Cases()->KasusPanelsVisible());
    auto* flick = qml->Find(QStringLiteral("wordCardScroll"));
    ASSERT_TRUE(flick);
    flick->setProperty("contentY", std::max(0.0, flick->property("contentHeight").toDouble()
                                                   - flick->property("height").toDouble()));
    ASSERT_TRUE(qml->WaitForFrame());
    Shot("card_cases");

    // Escape: the card, then the search.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(dialogues->wordInfoOpen);
    EXPECT_TRUE(dialogues->wordSearchOpen);
    Pump(0.3);
    // Typing in the list goes to the field.
    QTest::keyClick(w, Qt::Key_U);
    ASSERT_TRUE(qml->WaitForFrame());
    EXPECT_EQ(search->InputField()->Text(), QStringLiteral("zeitu"));
    EXPECT_EQ(FocusName(), QStringLiteral("searchField"));
    QTest::keyClick(w, Qt::Key_Escape);
    Pump(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);
    EXPECT_FALSE(dialogues->WordSearchCanvasGroup()->IsActive());
    EXPECT_EQ(search->InputField()->Text(), QString());
    Shot("closed");

    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

TEST_P(SearchView, AddModeRowsShowTheirControl)
{
    m->AddUserLesson(QStringLiteral("Meine"), {ZeitungId()});
    const int32_t lesson = m->userLessons->GetAllUserLessons().last().id;
    dialogues->ToggleWordSearchDialogue(1, lesson);
    Pump(0.3);
    Keys(qml->Window(), QStringLiteral("zeit"));
    ASSERT_TRUE(qml->WaitForFrame());
    ASSERT_GT(search->ResultCount(), 0);
    Shot("add_mode");

    // The mouse on the first row's add control: the word goes into the lesson, the search closes.
    auto* list = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("searchResults")));
    ASSERT_TRUE(list);
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
    ASSERT_TRUE(row);
    auto* add = row->findChild<QQuickItem*>(QStringLiteral("addButton"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(add->isVisible());
    const QPointF centre = add->mapToScene(QPointF(add->width() / 2, add->height() / 2));
    const int32_t first = search->Items().at(0).wordData.index;
    QTest::mouseClick(qml->Window(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(qml->WaitForFrame());
    const QList<int32_t> stored = m->userLessons->GetUserLessonFromId(lesson).lessonWords;
    EXPECT_TRUE(stored.contains(first));
    Pump(0.3);
    EXPECT_FALSE(dialogues->wordSearchOpen);
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

// The chosen languages stand on the card in the alphabetical order of their names, as in the
// settings: Englisch before Französisch before Katalanisch (not in the order of the word's fields,
// where Catalan comes first).
TEST_P(SearchView, TranslationsInAlphabeticalOrder)
{
    m->prefs->prefs->SetLanguage(int(languages::catalan), true);
    dialogues->OpenWordCardById(ZeitungId(), 0);
    Pump(0.3);
    const auto top = [&](int language) {
        auto* row = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("translation%1").arg(language)));
        return row && row->isVisible() ? row->mapToScene(QPointF(0, 0)).y() : -1.0;
    };
    const double english = top(int(languages::english));
    const double french = top(int(languages::french));
    const double catalan = top(int(languages::catalan));
    ASSERT_GE(english, 0);
    ASSERT_GE(french, 0);
    ASSERT_GE(catalan, 0);
    EXPECT_LT(english, french);
    EXPECT_LT(french, catalan);
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

// A noun without a plural (Ernährung): the card's plural row shows the dash alone, not "die -".
TEST_P(SearchView, ANounWithoutAPluralShowsADashAlone)
{
    Word word;
    for (const WordSimple& w : m->db->WordSearchByPhrase(QStringLiteral("Ernährung"), 5))
        if (w.lemma == QStringLiteral("Ernährung"))
            word = m->db->GetWordFromIndex(w.index);
    ASSERT_EQ(word.lemma, QStringLiteral("Ernährung"));
    ASSERT_TRUE(word.nominativPlural.isEmpty());
    dialogues->OpenWordCard(word, 0);
    Pump(0.3);
    QObject* plural = qml->Find(QStringLiteral("plural"));
    ASSERT_NE(plural, nullptr);
    EXPECT_EQ(plural->property("value").toString(), QStringLiteral("-"));
    Shot("no_plural");
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

// Long compounds show whole in their row, also beside the add control of the narrowest window:
// the word shrinks to fit instead of losing its end (and with it the gender-coloured ending).
TEST_P(SearchView, LongNounsShowWholeInTheirRow)
{
    const int32_t lesson = [&] {
        m->AddUserLesson(QStringLiteral("Meine"), {});
        return m->userLessons->GetAllUserLessons().last().id;
    }();
    struct Case { int mode; const char* phrase; };
    for (const Case& c : {Case{0, "zeitverschwendung"}, Case{1, "zeitverschwendung"}, Case{0, "geschwindigkeit"},
                          Case{1, "geschwindigkeit"}}) {
        SCOPED_TRACE(std::string(c.mode ? "add mode, " : "") + c.phrase);
        dialogues->ToggleWordSearchDialogue(c.mode, lesson);
        Pump(0.3);
        Keys(qml->Window(), QString::fromLatin1(c.phrase));
        Pump(0.1);
        ASSERT_GT(search->ResultCount(), 0);
        auto* list = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("searchResults")));
        ASSERT_TRUE(list);
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        int checked = 0;
        QList<QQuickItem*> words;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("resultWord"))
                words.append(item);
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(list);
        for (QQuickItem* word : words) {
            const QRectF r = word->mapRectToScene(QRectF(0, 0, word->width(), word->height()));
            if (!word->isVisible() || !shown.contains(r.center()) || word->property("text").toString().isEmpty())
                continue;
            ++checked;
            EXPECT_FALSE(word->property("truncated").toBool()) << word->property("text").toString().toStdString() << " is cut";
            EXPECT_GE(word->property("fontInfo").value<QJSValue>().property(QStringLiteral("pixelSize")).toInt(), 14)
                << word->property("text").toString().toStdString() << " is too small to read";
        }
        EXPECT_GT(checked, 0);
        Shot((std::string(c.mode ? "long_add_" : "long_") + c.phrase).c_str());
        QTest::keyClick(qml->Window(), Qt::Key_Escape);
        Pump(0.3);
        ASSERT_FALSE(dialogues->wordSearchOpen);
    }
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

// Typing and erasing faster than the list can make its rows: each keystroke replaces the results
// (down to none) while rows ahead of the visible ones may still be in the making. The app's QML
// engine makes such rows in the background (it takes its window's incubation controller), so this
// view does too; the pauses between keys sweep across a frame.
TEST_P(SearchView, FastTypingAndErasingKeepTheListQuiet)
{
    qml->Engine().setIncubationController(qml->Window()->incubationController());
    QWindow* w = qml->Window();
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    Pump(0.3);
    for (const int pauseMs : {6, 10, 14, 18, 22, 26}) {
        for (const char* word : {"zeitung", "schule"}) {
            for (const char* c = word; *c; ++c) {
                QTest::keyClick(w, *c);
                qml->Settle(pauseMs);
            }
            for (const char* c = word; *c; ++c) {
                QTest::keyClick(w, Qt::Key_Backspace);
                qml->Settle(pauseMs);
            }
        }
        ASSERT_TRUE(qml->Warnings().isEmpty()) << "pause " << pauseMs << " ms: " << qml->WarningsText().toStdString();
    }
    EXPECT_EQ(search->InputField()->Text(), QString());
    // The list still follows the field afterwards.
    Keys(w, QStringLiteral("zeit"));
    ASSERT_TRUE(qml->WaitForFrame());
    auto* list = qobject_cast<QQuickItem*>(qml->Find(QStringLiteral("searchResults")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), search->ResultCount());
    EXPECT_GT(search->ResultCount(), 0);
    Shot("fast_typing");
    EXPECT_TRUE(qml->Warnings().isEmpty()) << qml->WarningsText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SearchView,
                         ::testing::Values(Size{390, 844, "phone"}, Size{340, 560, "small"},
                                           Size{1920, 1080, "desktop"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gv
