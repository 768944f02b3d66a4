#pragma once
// Imports own lessons from share links: the link that started the app, links a second start
// hands over (LaunchLink::linkArrived) and pasted links.
//
//   DeeplinkCollaborators c;  c.db = ...; c.users = ...; c.data = ...; c.screens = ...;
//   auto* links = new ProcessDeepLinkManager(root, c);
//   links->DontDestroyOnLoad();          // imports the start link once loading is through
//   links->onDeepLinkActivated(url);     // or a link that arrives while the app runs
//
// Each link runs DeepLinkUserLessonAdd, one after the other (so two links never exceed
// maxUserLessons together):
//   1. wait until loading is through: everythingLoaded, or, when a screen load replaced the
//      menu's, the own lessons are loaded and a menu or round screen is in place; when the
//      start-up failed (its failure dialogue shows), the fail result at once;
//   2. below maxUserLessons: decode (sharecode.h); else the too-many-lessons result;
//   3. a link that does not decode: the fail result, nothing stored;
//   4. insert, reload the curriculum's own lessons (ReloadOwnLessons: the previous round's
//      position follows its lesson's id); in a round the round pauses
//      (GameController::SetPauseGameFromDeeplink); in the menu's own-lesson chapter its list is
//      rebuilt (menuShowsOwnLessons / reloadMenuOwnLessons);
//   5. the success result with the lesson's name, or the fail result when the insert stored
//      nothing (a failing database).
// Results queue up: `currentDialogue` is the one to show (DeeplinkDialogues.qml draws it); its
// confirm fades it out over 0.25 s and shows the next. A round stays paused until the last is
// confirmed.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "records/curriculum.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
#include <functional>

namespace gv {

class DataController;
class DatabaseManager;
class ProcessDeepLinkManager;
class ScreenManager;
class UserLessonManager;

// One result dialogue of an import.
class DeeplinkImportResult : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProcessDeepLinkManager")
    Q_PROPERTY(Kind kind READ GetKind CONSTANT)
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString message READ Message CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonNameText READ LessonNameText CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* myCanvasGroup READ MyCanvasGroup CONSTANT)
    Q_PROPERTY(gv::ButtonElement* confirmButton READ ConfirmButton CONSTANT)

public:
    enum class Kind { Success, Fail, TooManyLessons };
    Q_ENUM(Kind)

    DeeplinkImportResult(ProcessDeepLinkManager* manager, Kind kind, int maxUserLessons);

    // The label shows the name between double quotes (drawn as plain text).
    void SetupSuccess(const QString& name);
    // Fades out over 0.25 s, then tells the manager and goes.
    Q_INVOKABLE void OnClickConfirm();

    Kind GetKind() const { return kind_; }
    QString Title() const { return title_; }
    QString Message() const { return message_; }
    TextElement* LessonNameText() const { return lessonNameText_; }
    InteractionGroup* MyCanvasGroup() const { return myCanvasGroup_; }
    ButtonElement* ConfirmButton() const { return confirm_; }
    bool Confirmed() const { return confirmed_; }

private:
    Routine Close();

    QPointer<ProcessDeepLinkManager> manager_;
    Kind kind_;
    QString title_;
    QString message_;
    InteractionGroup* myCanvasGroup_;
    TextElement* lessonNameText_;
    ButtonElement* confirm_;
    bool confirmed_ = false;
};

struct DeeplinkCollaborators {
    DatabaseManager* db = nullptr;
    UserLessonManager* users = nullptr;
    DataController* data = nullptr;
    ScreenManager* screens = nullptr;
    // The menu shows the own-lesson chapter; rebuild its list after an import (both optional).
    std::function<bool()> menuShowsOwnLessons;
    std::function<void()> reloadMenuOwnLessons;
};

class ProcessDeepLinkManager : public GameObject, public SingleInstance<ProcessDeepLinkManager> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ProcessDeepLinkManager is created by the loading screen")
    Q_PROPERTY(gv::DeeplinkImportResult* currentDialogue READ CurrentDialogue NOTIFY dialoguesChanged)
    Q_PROPERTY(int openDialogues READ OpenDialogues NOTIFY dialoguesChanged)

public:
    ProcessDeepLinkManager(QObject* parent, DeeplinkCollaborators collaborators);
    ~ProcessDeepLinkManager() override;

    QString deeplinkURL = QStringLiteral("[none]"); // the last link received

    // The platform's event: a link opened the app or arrived while it runs.
    void onDeepLinkActivated(const QString& url);
    // A link the learner pasted ("Link einfügen"); the same import.
    Q_INVOKABLE void ImportPastedLink(const QString& text);
    // The import (see the top of this file).
    Routine DeepLinkUserLessonAdd(QString url);
    // A result dialogue was confirmed: the next shows; the round goes on after the last.
    void dialogueOnClickConfirm(DeeplinkImportResult* result);

    DeeplinkImportResult* CurrentDialogue() const;
    int OpenDialogues() const { return int(dialogues_.size()); }
    bool Importing() const { return busy_; }
    const QList<DeeplinkImportResult*>& Dialogues() const { return dialogues_; }

    void SetMenuHooks(std::function<bool()> showsOwnLessons, std::function<void()> reload);

signals:
    void dialoguesChanged();
    // A lesson arrived and is stored (after the curriculum's reload).
    void lessonImported(int lessonId, const QString& name);

protected:
    void Start() override;

private:
    bool LoadingThrough() const;
    // The start-up could not put the content in place (its failure dialogue shows).
    bool LoadingFailed() const;
    void Show(DeeplinkImportResult* result);
    void UpdatePause();

    DeeplinkCollaborators c_;
    QList<DeeplinkImportResult*> dialogues_;
    bool busy_ = false;  // one import at a time past the wait
};

// The window's way to the link manager (which the loading screen creates later than the window):
// DeeplinkDialogues { links: DeepLinks.manager } in Main.qml.
class DeepLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(gv::ProcessDeepLinkManager* manager READ Manager NOTIFY managerChanged)

public:
    static DeepLinks& Get();
    static DeepLinks* create(QQmlEngine*, QJSEngine*);
    ProcessDeepLinkManager* Manager() const { return manager_; }
    void Set(ProcessDeepLinkManager* manager);

signals:
    void managerChanged();

private:
    DeepLinks() = default; // the one hub is Get()'s (QML gets it through create)
    QPointer<ProcessDeepLinkManager> manager_;
};

} // namespace gv
