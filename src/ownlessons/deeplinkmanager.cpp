/*
 * Turns a shared lesson link into a stored user lesson and reports the outcome in a dialogue.
 * Links from the process start, from a running process or from pasted text all go through
 * onDeepLinkActivated, which starts one coroutine per non-blank link. That coroutine waits for the
 * content, decodes and checks the lesson, inserts it, reloads the own lessons and queues a result.
 * The queue's front dialogue is the visible one; confirming it fades it out and returns it to the
 * manager, which reveals the next. On the game screen, the pause follows whether the queue is
 * empty.
 */
#include "deeplinkmanager.h"

#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "menu/dialogues.h"
#include "ownlessons/ownlessonreload.h"
#include "ownlessons/sharecode.h"
#include "ownlessons/usermanager.h"
#include "platform/launchlink.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "quiz/gamecontroller.h"

#include <QJSEngine>

namespace gv {
namespace {

// These names are compared with ActiveScreenName, so they must match it exactly; otherwise game
// pausing, the menu refresh and the fallback in LoadingThrough silently stop working.
const QString kGameScreen = QStringLiteral("Game");
const QString kMenuScreen = QStringLiteral("MenuScreen");

} // namespace

// --- DeeplinkImportResult ---

DeeplinkImportResult::DeeplinkImportResult(ProcessDeepLinkManager* manager, Kind kind, int maxUserLessons)
    : GameObject(nullptr), manager_(manager), kind_(kind), // its own root: shown whatever screen is active
      myCanvasGroup_(new InteractionGroup(this)),
      lessonNameText_(new TextElement(myCanvasGroup_)),
      confirm_(new ButtonElement(myCanvasGroup_))
{
    switch (kind) {
    case Kind::Success:
        title_ = tr("Lektion hinzugefügt");
        message_ = tr("Die geteilte Lektion ist jetzt bei deinen eigenen Lektionen:");
        break;
    case Kind::Fail:
        title_ = tr("Link nicht lesbar");
        message_ = tr("Dieser Link enthält keine gültige Lektion. Lass ihn dir am besten noch einmal schicken.");
        break;
    case Kind::TooManyLessons:
        title_ = tr("Zu viele eigene Lektionen");
        message_ = tr("Du hast schon %1 eigene Lektionen. Lösche eine, dann kannst du diese Lektion hinzufügen.")
                       .arg(maxUserLessons);
        break;
    }
    confirm_->SetLabel(tr("OK"));
    connect(confirm_, &ButtonElement::clicked, this, &DeeplinkImportResult::OnClickConfirm);
    // Starts hidden and inactive because the dialogue may have to queue; the manager activates it
    // when it reaches the front.
    myCanvasGroup_->SetAlpha(0.0);
    myCanvasGroup_->SetActive(false);
}

void DeeplinkImportResult::SetupSuccess(const QString& name)
{
    lessonNameText_->SetText(QLatin1Char('"') + name + QLatin1Char('"'));
}

void DeeplinkImportResult::OnClickConfirm()
{
    // Clicks can still arrive while the fade runs; the flag keeps them from starting a second
    // Close.
    if (confirmed_)
        return;
    confirmed_ = true;
    StartRoutine(Close());
}

Routine DeeplinkImportResult::Close()
{
    co_await Utility::AnimateCanvasGroup(myCanvasGroup_, 0.25, false);
    // The manager calls Destroy on this object during the call, so nothing after it may use
    // members.
    if (manager_)
        manager_->dialogueOnClickConfirm(this);
}

// --- ProcessDeepLinkManager ---

ProcessDeepLinkManager::ProcessDeepLinkManager(QObject* parent, DeeplinkCollaborators collaborators)
    : GameObject(parent), c_(std::move(collaborators))
{
    connect(&LaunchLink::Get(), &LaunchLink::linkArrived, this, &ProcessDeepLinkManager::onDeepLinkActivated);
    DeepLinks::Get().Set(this);
}

ProcessDeepLinkManager::~ProcessDeepLinkManager()
{
    // A newer manager may already have registered; clearing without this check would remove that
    // one from the hub.
    if (DeepLinks::Get().Manager() == this)
        DeepLinks::Get().Set(nullptr);
}

DeepLinks& DeepLinks::Get()
{
    static DeepLinks hub;
    return hub;
}

DeepLinks* DeepLinks::create(QQmlEngine*, QJSEngine*)
{
    // Without explicit C++ ownership the QML engine could delete the object, which is a
    // function-local static.
    QJSEngine::setObjectOwnership(&Get(), QJSEngine::CppOwnership);
    return &Get();
}

void DeepLinks::Set(ProcessDeepLinkManager* manager)
{
    if (manager_ == manager)
        return;
    manager_ = manager;
    emit managerChanged();
}

void ProcessDeepLinkManager::SetMenuHooks(std::function<bool()> showsOwnLessons, std::function<void()> reload)
{
    c_.menuShowsOwnLessons = std::move(showsOwnLessons);
    c_.reloadMenuOwnLessons = std::move(reload);
}

void ProcessDeepLinkManager::Start()
{
    // The start link is imported once per process, by the first manager.
    const QString link = LaunchLink::Get().StartLink();
    if (link.isEmpty())
        return;
    // Cleared before the import starts, so a later manager finds an empty link and returns above.
    LaunchLink::Get().SetStartLink(QString());
    onDeepLinkActivated(link);
}

void ProcessDeepLinkManager::onDeepLinkActivated(const QString& url)
{
    if (url.trimmed().isEmpty())
        return; // a second start without a link only brings the window to the front
    deeplinkURL = url;
    StartRoutine(DeepLinkUserLessonAdd(url));
}

void ProcessDeepLinkManager::ImportPastedLink(const QString& text) { onDeepLinkActivated(text.trimmed()); }

bool ProcessDeepLinkManager::LoadingThrough() const
{
    if (!c_.db)
        return false;
    if (c_.db->everythingLoaded)
        return true;
    // The menu's load was replaced by another screen's: the own lessons are loaded all the same.
    if (!c_.screens || c_.screens->Loading() || !c_.db->userLessonsLoaded)
        return false;
    const QString& active = c_.screens->ActiveScreenName();
    return active == kMenuScreen || active == kGameScreen;
}

// Failure is read from the write-fail dialogue, so this is true only while that dialogue is
// active.
bool ProcessDeepLinkManager::LoadingFailed() const
{
    return c_.db && c_.db->dbWriteFailDialogue && c_.db->dbWriteFailDialogue->IsActive();
}

// The url is taken by value because the coroutine suspends and may outlive the caller's string.
Routine ProcessDeepLinkManager::DeepLinkUserLessonAdd(QString url)
{
    bool success = false;
    bool tooManyLessons = false;
    UserLesson lesson;

    // Waiting on busy_ runs imports one after another, so the count check and insert of one link
    // cannot interleave with those of another. If loading is both through and failed, the import
    // goes ahead.
    co_await WaitUntil{[this] { return (LoadingThrough() || LoadingFailed()) && !busy_; }};
    if (!LoadingThrough()) {
        // The content could not be put in place: nothing can be stored, say so instead of
        // waiting for ever.
        Log::Debug(QStringLiteral("failed to add deeplink lesson: loading failed"));
        Show(new DeeplinkImportResult(this, DeeplinkImportResult::Kind::Fail, c_.users ? c_.users->maxUserLessons : 0));
        co_return;
    }
    busy_ = true;

    UserLessonManager* users = c_.users;
    const int maxLessons = users ? users->maxUserLessons : 0;
    // The limit is checked before decoding, so a full list is reported even for an unreadable
    // link. With a limit of 10, a count of 9 is accepted and 10 is refused.
    if (users && users->GetUserLessonCount() < maxLessons) {
        const Utility::DecodeResult r = Utility::DecodeUserLessonFromBase64(url, c_.db->wordCountInDatabase);
        if (r.lesson) {
            // Ids inside the range that the dictionary lacks are refused too.
            const QList<int32_t>& ids = r.lesson->lessonWords;
            // Missing ids show up as a shorter result: 5 ids that yield 4 words refuse the whole
            // lesson. A lesson without words skips the lookup and passes.
            if (!ids.isEmpty() && c_.db->GetWordFromIndex(ids).size() != ids.size()) {
                Log::Debug(QStringLiteral("failed to add deeplink lesson: a word id is not in the dictionary"));
            } else {
                lesson = *r.lesson;
                success = true;
            }
        } else if (r.outOfRange) {
            Log::Debug(r.failure);
        } else {
            Log::Debug(QStringLiteral("failed to add deeplink lesson: ") + r.failure);
        }
    } else {
        tooManyLessons = true;
    }

    if (!success) {
        Show(new DeeplinkImportResult(this, tooManyLessons ? DeeplinkImportResult::Kind::TooManyLessons
                                                           : DeeplinkImportResult::Kind::Fail, maxLessons));
        busy_ = false;
        co_return;
    }

    // The insert's outcome is judged by the count: 3 before and 4 after means stored, still 3
    // means refused.
    const int countBefore = users->GetUserLessonCount();
    co_await users->UserLessonInsert(lesson);
    const int32_t newId = users->newestCreatedLessonId;
    const bool stored = users->GetUserLessonCount() > countBefore;
    if (c_.data)
        co_await ReloadOwnLessons(c_.data);

    // Read after the awaits, since the active screen may have changed while they were suspended.
    const QString active = c_.screens ? c_.screens->ActiveScreenName() : QString();
    if (active == kGameScreen) {
        Log::Debug(QStringLiteral("Deeplink: we are in game scene!"));
    } else if (active == kMenuScreen) {
        Log::Debug(QStringLiteral("Deeplink: we are in menu scene!"));
        // Both hooks are tested first because calling an empty std::function throws.
        if (c_.menuShowsOwnLessons && c_.menuShowsOwnLessons() && c_.reloadMenuOwnLessons)
            c_.reloadMenuOwnLessons();
    }
    if (!stored) {
        // The database refused the insert: say so instead of announcing a lesson that is not there.
        Show(new DeeplinkImportResult(this, DeeplinkImportResult::Kind::Fail, maxLessons));
        busy_ = false;
        co_return;
    }
    // Released before the dialogue is shown, so a waiting import need not wait for the user's
    // confirmation. The signal comes last, when the dialogue is already queued.
    busy_ = false;
    auto* result = new DeeplinkImportResult(this, DeeplinkImportResult::Kind::Success, maxLessons);
    result->SetupSuccess(lesson.name);
    Show(result);
    emit lessonImported(newId, lesson.name);
}

void ProcessDeepLinkManager::Show(DeeplinkImportResult* result)
{
    dialogues_.append(result);
    // Only a dialogue entering an empty queue is revealed at once; a second one stays hidden until
    // the first is confirmed.
    if (dialogues_.size() == 1) {
        result->MyCanvasGroup()->SetActive(true);
        Utility::FadeCanvasGroup(result, result->MyCanvasGroup(), 0.25, true);
    }
    UpdatePause();
    emit dialoguesChanged();
}

void ProcessDeepLinkManager::dialogueOnClickConfirm(DeeplinkImportResult* result)
{
    // A dialogue no longer in the queue is ignored, so it cannot be destroyed twice.
    const qsizetype at = dialogues_.indexOf(result);
    if (at < 0)
        return;
    dialogues_.removeAt(at);
    result->Destroy();
    if (!dialogues_.isEmpty()) {
        DeeplinkImportResult* next = dialogues_.constFirst();
        next->MyCanvasGroup()->SetActive(true);
        Utility::FadeCanvasGroup(next, next->MyCanvasGroup(), 0.25, true);
    }
    UpdatePause();
    emit dialoguesChanged();
}

DeeplinkImportResult* ProcessDeepLinkManager::CurrentDialogue() const
{
    return dialogues_.isEmpty() ? nullptr : dialogues_.constFirst();
}

// Call this after changing the queue, because the pause state is derived from whether dialogues
// remain: removing the last one lifts it.
void ProcessDeepLinkManager::UpdatePause()
{
    if (!c_.screens || c_.screens->ActiveScreenName() != kGameScreen)
        return;
    if (auto* game = GameController::Instance())
        game->SetPauseGameFromDeeplink(!dialogues_.isEmpty());
}

} // namespace gv
