// The backup's file dialogue from the settings panel held in a blocking layer (as the menu's side
// panel holds it), offscreen: the dialogue speaks German (Qt's own catalogues), takes the keyboard
// while it is open, Escape closes it and not the panel, the focus comes back to the button that
// opened it, the panel stays where it was scrolled, and its accept button ("Speichern") saves
// whenever it is pressed after opening. The mouse wheel over the volume scrolls the panel unless
// the volume has the focus. Any QML warning fails; screenshots under <build>/screenshots/settings.
#include "support/qmlharness.h"

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "progress/progressbackup.h"
#include "settings/playerprefsservice.h"
#include "settings/qttranslations.h"
#include "settings/settingspanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace gv;
using namespace gv::test;

namespace {

QString SizeName(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

bool QtGermanInstalled()
{
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return folder.exists(QStringLiteral("qtbase_de.qm")) && folder.exists(QStringLiteral("qtdeclarative_de.qm"));
}

// Qt's German catalogues once per test program (translators stay installed, as in the app).
void LoadGermanOnce()
{
    static const bool loaded = [] {
        return LoadQtTranslations(*QCoreApplication::instance()).size() == QtCatalogues().size();
    }();
    (void)loaded;
}

// A folder without catalogues: nothing is installed, Qt's texts stay as they are, no crash.
TEST(QtTranslations, MissingCataloguesLeaveQtsTexts)
{
    QTemporaryDir empty;
    const QString before = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_TRUE(LoadQtTranslations(*QCoreApplication::instance(), empty.path()).isEmpty());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), before);
    // A folder that holds only one of them loads that one.
    if (QtGermanInstalled()) {
        ASSERT_TRUE(QFile::copy(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_de.qm")),
                                QDir(empty.path()).filePath(QStringLiteral("qtbase_de.qm"))));
        EXPECT_EQ(LoadQtTranslations(*QCoreApplication::instance(), empty.path()), QStringList{QStringLiteral("qtbase")});
    }
}

class BackupDialogue : public ::testing::TestWithParam<QSize> {
protected:
    BackupDialogue()
    {
        Log::SetStderrEnabled(false);
        // The suggested file goes to the documents folder, or the home folder without one: a
        // home of the test's own.
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toLocal8Bit());
        LoadGermanOnce();
    }
    ~BackupDialogue() override
    {
        engine.DestroyAllObjects();
        engine.FlushDestroyed();
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
        Log::SetStderrEnabled(true);
    }

    bool Load(QmlHarness& qml)
    {
        if (!qml.Load(QUrl(QStringLiteral("qrc:/GenuvoTest/SettingsLayerHost.qml")),
                      {{QStringLiteral("settings"), QVariant::fromValue(panel)}}))
            return false;
        Run(qml, 0.3);
        flick = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("settingsFlick")));
        backupView = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("backupView")));
        exportButton = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("exportButton")));
        importButton = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("importButton")));
        return flick && backupView && exportButton && importButton;
    }
    void Run(QmlHarness& qml, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.05) {
            frames.Step(1, 0.05);
            qml.Settle(5);
        }
    }
    void Key(QmlHarness& qml, Qt::Key key)
    {
        QTest::keyClick(qml.Window(), key);
        Run(qml, 0.05);
    }
    // The window's popup layer (Qt's file dialogue draws there).
    static QQuickItem* Overlay(QmlHarness& qml)
    {
        for (QQuickItem* child : qml.Window()->contentItem()->childItems())
            if (QByteArray(child->metaObject()->className()).startsWith("QQuickOverlay"))
                return child;
        return nullptr;
    }
    static void Collect(QQuickItem* item, QList<QQuickItem*>& out)
    {
        if (!item || !item->isVisible())
            return;
        out.append(item);
        for (QQuickItem* child : item->childItems())
            Collect(child, out);
    }
    // The visible texts of the open dialogue.
    static QStringList DialogueTexts(QmlHarness& qml)
    {
        QList<QQuickItem*> items;
        Collect(Overlay(qml), items);
        QStringList texts;
        for (QQuickItem* item : items) {
            const QVariant text = item->property("text");
            if (text.isValid() && !text.toString().isEmpty())
                texts.append(text.toString());
        }
        return texts;
    }
    // Whether the item is one of the dialogue's accept and cancel buttons.
    static bool InButtonBox(QQuickItem* item)
    {
        for (QQuickItem* i = item->parentItem(); i; i = i->parentItem())
            if (i->inherits("QQuickDialogButtonBox"))
                return true;
        return false;
    }
    // The dialogue's button with this text, or nullptr.
    static QQuickItem* DialogueButton(QmlHarness& qml, const QString& text)
    {
        QList<QQuickItem*> items;
        Collect(Overlay(qml), items);
        for (QQuickItem* item : items)
            if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
                return item;
        return nullptr;
    }
    std::string Describe(QmlHarness& qml) const
    {
        QQuickItem* f = qml.Window()->activeFocusItem();
        QQuickItem* overlay = Overlay(qml);
        return QStringLiteral("open %1, overlay %2, focus on %3 %4 (in overlay: %5)")
            .arg(DialogueOpen())
            .arg(overlay != nullptr)
            .arg(f ? QString::fromLatin1(f->metaObject()->className()) : QStringLiteral("nothing"),
                 f ? f->objectName() : QString())
            .arg(f && overlay && overlay->isAncestorOf(f))
            .toStdString();
    }
    bool DialogueOpen() const { return backupView->property("dialogueOpen").toBool(); }
    // Until the dialogue is open and holds the keyboard.
    bool WaitOpen(QmlHarness& qml)
    {
        return qml.WaitFor([&] {
            frames.Step(1, 0.02);
            QQuickItem* overlay = Overlay(qml);
            QQuickItem* focused = qml.Window()->activeFocusItem();
            return DialogueOpen() && overlay && focused && overlay->isAncestorOf(focused);
        });
    }
    bool WaitClosed(QmlHarness& qml)
    {
        return qml.WaitFor([&] {
            frames.Step(1, 0.02);
            return !DialogueOpen() && qml.Window()->activeFocusItem() == exportButton;
        });
    }
    // The export button in view, with the focus (as Tab leaves it); the panel scrolled there.
    void FocusExport(QmlHarness& qml)
    {
        exportButton->forceActiveFocus(Qt::TabFocusReason);
        Run(qml, 0.2);
    }
    // The save dialogue's accept button.
    static QString Accept() { return QStringLiteral("Speichern"); }
    QString Shot(const QString& what) const
    {
        return QStringLiteral("settings/backup-dialogue-%1-%2.png").arg(what, SizeName(GetParam()));
    }

    QTemporaryDir home;
    QByteArray oldHome;
    QByteArray oldConfig;
    Engine engine;
    SteppedDriver frames{engine};
    MemoryPreferenceStore store;
    ScopedPreferenceStore useStore{&store};
    RecordingAudio audio;
    ScopedAudio useAudio{&audio};
    PlayerPrefsService* prefs = new PlayerPrefsService();
    SettingsPanel* panel = new SettingsPanel(nullptr, prefs, nullptr);
    QQuickItem* flick = nullptr;
    QQuickItem* backupView = nullptr;
    QQuickItem* exportButton = nullptr;
    QQuickItem* importButton = nullptr;
};

// By keyboard: Space on "Fortschritt sichern …" opens the dialogue in German with the keyboard in
// it; Tab stays in it; Escape closes only the dialogue, the focus is back on the button and the
// panel where it was. Enter opens it again; its accept button saves the suggested file.
TEST_P(BackupDialogue, KeyboardGoesIntoTheDialogueAndComesBack)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    FocusExport(qml);
    ASSERT_EQ(qml.Window()->activeFocusItem(), exportButton);
    const double scrolled = flick->property("contentY").toDouble();
    EXPECT_GT(scrolled, 0) << "the backup part is below the first screen";

    Key(qml, Qt::Key_Space);
    ASSERT_TRUE(WaitOpen(qml)) << Describe(qml) << qml.WarningsText().toStdString();
    Run(qml, 0.3);
    EXPECT_DOUBLE_EQ(flick->property("contentY").toDouble(), scrolled) << "the panel stays where it was";
    const QStringList texts = DialogueTexts(qml);
    if (QtGermanInstalled()) {
        for (const char* german : {"Dateiname", "Abbrechen"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(german))) << german << " in " << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Speichern"))) << texts.join(" | ").toStdString();
        for (const char* english : {"File name", "Cancel", "Open", "Save"})
            EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english << " in " << texts.join(" | ").toStdString();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Fortschritt sichern")));
    ASSERT_FALSE(qml.SaveScreenshot(Shot("open")).isEmpty());

    // Tab walks the dialogue's controls and stays among them.
    QQuickItem* overlay = Overlay(qml);
    for (int i = 0; i < 8; ++i) {
        Key(qml, Qt::Key_Tab);
        Run(qml, 0.05);
        QQuickItem* focused = qml.Window()->activeFocusItem();
        ASSERT_TRUE(focused && overlay->isAncestorOf(focused)) << "Tab " << i << " left the dialogue for " << focused;
    }

    Key(qml, Qt::Key_Escape);
    ASSERT_TRUE(WaitClosed(qml)) << "focus on " << qml.Window()->activeFocusItem();
    Run(qml, 0.3);
    EXPECT_EQ(qml.Window()->activeFocusItem(), exportButton);
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 0) << "the panel behind stays open";
    EXPECT_DOUBLE_EQ(flick->property("contentY").toDouble(), scrolled);
    Key(qml, Qt::Key_Escape);
    EXPECT_EQ(qml.Root()->property("escapesLeft").toInt(), 1) << "with the dialogue closed Escape goes to the panel";

    Key(qml, Qt::Key_Return);
    ASSERT_TRUE(WaitOpen(qml));
    QSignalSpy told(panel->Backup(), &ProgressBackup::messageChanged);
    QQuickItem* button = DialogueButton(qml, Accept());
    ASSERT_NE(button, nullptr) << DialogueTexts(qml).join(" | ").toStdString();
    QTest::mouseClick(qml.Window(), Qt::LeftButton, Qt::NoModifier,
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    ASSERT_TRUE(WaitClosed(qml));
    EXPECT_EQ(told.count(), 1) << "the backup was asked to save";
    EXPECT_DOUBLE_EQ(flick->property("contentY").toDouble(), scrolled);
    Run(qml, 0.3);
    ASSERT_FALSE(qml.SaveScreenshot(Shot("saved")).isEmpty());
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// The accept button saves however soon after the opening it is pressed (the first frame, while
// the folder is still being read, or later), by the mouse or by Enter on the file list.
TEST_P(BackupDialogue, AcceptSavesAtAnyMoment)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    // Other entries in the folder: a folder first in the list and an older backup.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Alpha")));
    {
        QFile older(QDir(home.path()).filePath(QStringLiteral("aaa-alt.genuvo")));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("old");
    }
    const QString accept = Accept();
    QSignalSpy told(panel->Backup(), &ProgressBackup::messageChanged);
    struct Case { const char* name; int waitMs; };
    for (const Case& c : {Case{"at once", 0}, Case{"a frame later", 20}, Case{"a moment later", 400}}) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(c.name) + " run " + std::to_string(run));
            told.clear();
            FocusExport(qml);
            Key(qml, Qt::Key_Space);
            ASSERT_TRUE(qml.WaitFor([&] { return DialogueOpen() && DialogueButton(qml, accept); }));
            if (c.waitMs > 0)
                qml.Settle(c.waitMs);
            QQuickItem* button = DialogueButton(qml, accept);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isEnabled());
            QTest::mouseClick(qml.Window(), Qt::LeftButton, Qt::NoModifier,
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            EXPECT_TRUE(WaitClosed(qml)) << DialogueTexts(qml).join(" | ").toStdString();
            EXPECT_EQ(told.count(), 1) << "the backup was asked to save";
            QFile older(QDir(home.path()).filePath(QStringLiteral("aaa-alt.genuvo")));
            ASSERT_TRUE(older.open(QIODevice::ReadOnly));
            EXPECT_EQ(older.readAll(), QByteArray("old")) << "another file in the folder is never written";
            if (DialogueOpen()) {
                Key(qml, Qt::Key_Escape);
                WaitClosed(qml);
            }
        }
    }
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// The file name has room at every window width: in a narrow window the buttons go below the
// filter instead of squeezing the name field beside them; every control of the dialogue lies
// inside the window, and no button covers the field or the filter. For saving and for restoring.
TEST_P(BackupDialogue, TheFileNameHasRoomAtEveryWidth)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    struct Case { const char* name; QQuickItem* opener; bool hasName; };
    for (const Case& c : {Case{"save", exportButton, true}, Case{"restore", importButton, false}}) {
        SCOPED_TRACE(c.name);
        c.opener->forceActiveFocus(Qt::TabFocusReason);
        Run(qml, 0.2);
        Key(qml, Qt::Key_Space);
        ASSERT_TRUE(qml.WaitFor([&] { frames.Step(1, 0.02); return DialogueOpen() && Overlay(qml); }));
        Run(qml, 0.3);
        QList<QQuickItem*> items;
        Collect(Overlay(qml), items);
        QQuickItem* field = nullptr;
        QQuickItem* filter = nullptr;
        QList<QQuickItem*> buttons;
        for (QQuickItem* item : items) {
            if (item->objectName() == QLatin1String("fileNameTextField"))
                field = item;
            else if (item->inherits("QQuickComboBox"))
                filter = item;
            else if (item->inherits("QQuickAbstractButton") && InButtonBox(item))
                buttons.append(item);
        }
        const auto rect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        const QRectF window(QPointF(0, 0), QSizeF(GetParam()));
        ASSERT_NE(filter, nullptr);
        ASSERT_GE(buttons.size(), 2) << DialogueTexts(qml).join(" | ").toStdString();
        EXPECT_GE(rect(filter).width(), 120) << "the filter is readable";
        if (c.hasName) {
            ASSERT_NE(field, nullptr);
            EXPECT_GE(rect(field).width(), 180) << "the file name has room";
        }
        // The dialogue's own margin on the right (no control touches its edge).
        QQuickItem* dialogue = filter;
        while (dialogue->parentItem() && dialogue->parentItem() != Overlay(qml))
            dialogue = dialogue->parentItem();
        const QRectF inner = rect(dialogue).adjusted(8, 0, -8, 0);
        for (QQuickItem* control : QList<QQuickItem*>{filter, field} + buttons) {
            if (control) {
                EXPECT_TRUE(rect(control).left() >= inner.left() && rect(control).right() <= inner.right())
                    << control->metaObject()->className() << " touches the dialogue's edge";
            }
        }
        for (QQuickItem* b : buttons) {
            const QString text = b->property("text").toString();
            EXPECT_TRUE(window.contains(rect(b))) << text.toStdString() << " leaves the window";
            EXPECT_FALSE(rect(b).intersects(rect(filter))) << text.toStdString() << " covers the filter";
            if (field) {
                EXPECT_FALSE(rect(b).intersects(rect(field))) << text.toStdString() << " covers the file name";
            }
        }
        ASSERT_FALSE(qml.SaveScreenshot(Shot(QStringLiteral("fit-%1").arg(QString::fromLatin1(c.name)))).isEmpty());
        Key(qml, Qt::Key_Escape);
        ASSERT_TRUE(qml.WaitFor([&] { frames.Step(1, 0.02); return !DialogueOpen(); }));
        Run(qml, 0.3);
    }
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// The wheel over the volume scrolls the panel and leaves the volume alone while the volume has no
// focus; with the focus (clicked or reached by Tab) the wheel moves it.
TEST_P(BackupDialogue, WheelOverTheVolumeScrollsThePanel)
{
    QmlHarness qml(GetParam());
    ASSERT_TRUE(Load(qml)) << qml.WarningsText().toStdString();
    auto* slider = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("volumeSlider")));
    ASSERT_NE(slider, nullptr);
    // The volume in view, the focus on the switch below it.
    auto* vibration = qobject_cast<QQuickItem*>(qml.Find(QStringLiteral("vibrationSwitch")));
    ASSERT_NE(vibration, nullptr);
    slider->forceActiveFocus(Qt::TabFocusReason);
    Run(qml, 0.2);
    Key(qml, Qt::Key_Tab);
    ASSERT_FALSE(slider->hasActiveFocus());
    const auto centre = [&] { return slider->mapToScene(QPointF(slider->width() / 2, slider->height() / 2)).toPoint(); };
    const QPoint at = centre();
    ASSERT_TRUE(at.y() > 0 && at.y() < GetParam().height());
    const double before = flick->property("contentY").toDouble();
    const double volume = slider->property("value").toDouble();
    const auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(at, qml.Window()->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(qml.Window(), &event);
            qml.Settle(5);
        }
        Run(qml, panel->Volume()->wheelCommitDelay + 0.2);
    };
    wheel(-2);
    EXPECT_GT(flick->property("contentY").toDouble(), before) << "the panel scrolled down";
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), volume);
    EXPECT_FLOAT_EQ(prefs->GetVolume(), float(volume));
    ASSERT_FALSE(qml.SaveScreenshot(Shot("wheel-scrolled")).isEmpty());

    // Focus on the volume: the wheel over it moves it (and is stored once it rests).
    slider->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(qml.WaitFor([&] {
        Run(qml, 0.05);
        return !flick->property("moving").toBool();
    }));
    const QPoint now = centre();
    ASSERT_TRUE(now.y() > 0 && now.y() < GetParam().height());
    const double still = flick->property("contentY").toDouble();
    QWheelEvent event(now, qml.Window()->mapToGlobal(now), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(qml.Window(), &event);
    Run(qml, panel->Volume()->wheelCommitDelay + 0.2);
    EXPECT_NEAR(slider->property("value").toDouble(), volume - 0.05, 1e-6);
    EXPECT_NEAR(prefs->GetVolume(), volume - 0.05, 1e-6);
    EXPECT_DOUBLE_EQ(flick->property("contentY").toDouble(), still);
    EXPECT_TRUE(qml.Warnings().isEmpty()) << qml.WarningsText().toStdString();
}

// A narrow window (the side panel of a phone-sized window) and a desktop window.
INSTANTIATE_TEST_SUITE_P(Sizes, BackupDialogue, ::testing::Values(QSize(340, 640), QSize(1280, 800)),
                         [](const auto& info) { return SizeName(info.param).toStdString(); });

} // namespace
