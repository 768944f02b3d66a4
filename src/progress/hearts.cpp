/*
 * Runs the learner's hearts: the daily refill, the dialogues around them and the heart buttons of
 * the round and the menu. The count lives in the preferences and is read again when a dialogue
 * opens or a button is refreshed. HeartDialogue holds the shared opening, closing and dimming; its
 * subclasses fill in their content in OnShown, and callbacks lead back to RoundHearts and
 * MenuHearts. In a round, a confirmed dialogue leads to SpendHeartConfirm, which takes away one
 * heart and one wrong answer; in the menu, an empty count leads to the refill dialogue.
 */
#include "progress/hearts.h"

#include "menu/dialogues.h"
#include "menu/fullscreenfaderhelper.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"
#include "settings/playerprefsservice.h"

#include <algorithm>

namespace gv {

namespace {

constexpr double kDimAlpha = 0.3;
// Used for both the dimming and the panel fade, so the two take equally long.
constexpr double kFadeDuration = 0.25;

// Asks for the instance at call time, so objects built before the preferences exist still find
// them later; the result may be null.
PlayerPrefsService* PrefsOr(PlayerPrefsService* prefs)
{
    return prefs ? prefs : PlayerPrefsService::Instance();
}

VFX_EffectSpawner* Spawner(QObject* parent, const QString& name, const QString& effect)
{
    auto* spawner = new VFX_EffectSpawner(parent, name);
    spawner->setObjectName(name);
    // Nothing should play just because the owner becomes active; the effect is started through
    // TriggerSpawner.
    spawner->m_SpawnOnEnable = false;
    EffectSpawnerAttributeList entry;
    entry.m_EffectTemplate = effect;
    entry.m_Detached = true;
    spawner->EffectList.push_back(entry);
    return spawner;
}

} // namespace

// --- HeartRefill ------------------------------------------------------------------------------

HeartRefill::HeartRefill(PlayerPrefsService* prefs) : prefs_(prefs) {}

PlayerPrefsService* HeartRefill::Prefs() const { return PrefsOr(prefs_); }

bool HeartRefill::Available() const
{
    PlayerPrefsService* prefs = Prefs();
    if (!prefs)
        return false;
    // An invalid day means no refill has been taken yet. After a refill today the answer is no
    // until tomorrow; if the clock is set back, it stays no until the day after the stored one.
    const QDate last = prefs->GetHeartRefillLastDay();
    return !last.isValid() || Clock::Get().Today() > last;
}

QDate HeartRefill::NextDay() const
{
    const QDate today = Clock::Get().Today();
    if (Available())
        return today;
    PlayerPrefsService* prefs = Prefs();
    return prefs ? prefs->GetHeartRefillLastDay().addDays(1) : today.addDays(1);
}

bool HeartRefill::Use()
{
    if (!Available())
        return false;
    // Available returned true, so the preferences exist and need no check. The count is set, not
    // added to: hearts still in hand do not come on top.
    PlayerPrefsService* prefs = Prefs();
    prefs->SetHeart(refillHearts);
    prefs->SetHeartRefillLastDay(Clock::Get().Today());
    return true;
}

QString HeartRefill::StatusText() const
{
    const QString daily = QStringLiteral("Jeden Tag gibt es neue Herzen.");
    if (Available())
        return daily;
    const QDate next = NextDay();
    const QDate today = Clock::Get().Today();
    // After a refill today the next day is tomorrow. The date form appears when the stored day
    // lies ahead of the clock: with a stored day two days from now, the next refill is three days
    // away.
    if (next == today.addDays(1))
        return daily + QStringLiteral(" Die nächsten Herzen gibt es morgen.");
    return daily + QStringLiteral(" Die nächsten Herzen gibt es am ") + next.toString(QStringLiteral("dd.MM.yyyy"))
        + QLatin1Char('.');
}

// --- HeartDialogue ----------------------------------------------------------------------------

QString HeartDialogue::FaceImage(int face)
{
    switch (face) {
    case Full:
        return QStringLiteral("qrc:/Genuvo/images/heart.svg");
    case Disabled:
        return QStringLiteral("qrc:/Genuvo/images/heart-disabled.svg");
    default:
        return QStringLiteral("qrc:/Genuvo/images/heart-empty.svg");
    }
}

HeartDialogue::HeartDialogue(QObject* parent, const HeartCollaborators& c, int sortOrder)
    : GameObject(parent)
    , collaborators_(c)
    , panel_(new InteractionGroup(this))
    , title_(new TextElement(panel_))
    , heartText_(new TextElement(panel_))
    , heartsButton_(new ButtonElement(panel_))
    , confirm_(new ButtonElement(panel_))
    , sortOrder_(sortOrder)
{
    for (int i = 0; i < 3; ++i) {
        icons_[size_t(i)] = new ImageElement(panel_);
        SetIcon(i, Empty);
    }
    heartsButton_->SetLabel(QStringLiteral("Herzen"));
    confirm_->SetLabel(QStringLiteral("OK"));
    connect(heartsButton_, &ButtonElement::clicked, this, &HeartDialogue::HeartPressed);
    panel_->SetActive(false);
    // The cooldown runs while the dialogue shows; closed, it costs nothing per frame.
    SetUpdateEnabled(false);
}

PlayerPrefsService* HeartDialogue::Prefs() const { return PrefsOr(collaborators_.prefs); }

void HeartDialogue::Play(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

// Any other count gives an empty string, which SpendHeart and AlreadyHaveHeart take as a sign to
// leave the text alone.
QString HeartDialogue::CountText(int count)
{
    switch (count) {
    case 3:
        return QStringLiteral("Du hast drei Herzen!");
    case 2:
        return QStringLiteral("Du hast zwei Herzen!");
    case 1:
        return QStringLiteral("Du hast ein Herz!");
    default:
        return {};
    }
}

// Changes the face number and the picture together; use it instead of touching either array alone.
void HeartDialogue::SetIcon(int i, int face)
{
    faces_[size_t(i)] = face;
    icons_[size_t(i)]->SetSource(FaceImage(face));
}

void HeartDialogue::Open()
{
    if (open_)
        return;
    // Set before anything else, so that a callback that calls Open again returns at the guard.
    open_ = true;
    SetUpdateEnabled(true);
    // The subclass fills texts and icons first, so the fade-in does not begin with the values of
    // the last opening.
    OnShown();
    if (FullscreenFaderHelper* fader = collaborators_.fader)
        fader->EnableFader(sortOrder_, kDimAlpha, kFadeDuration);
    Utility::FadeCanvasGroup(this, panel_, kFadeDuration, true);
    if (onOpenChanged)
        onOpenChanged(true);
    emit openChanged();
}

void HeartDialogue::Close()
{
    if (!open_)
        return;
    // Cleared before the fade and the callbacks, so a click during the fade-out or a handler that
    // closes again finds the dialogue already closed.
    open_ = false;
    SetUpdateEnabled(false);
    if (FullscreenFaderHelper* fader = collaborators_.fader)
        fader->DisableFader(kFadeDuration);
    Utility::FadeCanvasGroup(this, panel_, kFadeDuration, false);
    if (onOpenChanged)
        onOpenChanged(false);
    emit openChanged();
}

void HeartDialogue::HeartPressed()
{
    // The time counts up in Update and stops exactly at the cooldown, so the comparison must
    // include equality. Presses before that are ignored and do not restart the wait.
    if (heartPressedTime >= heartPressedCooldown) {
        heartPressedTime = 0.0;
        Play(a_HeartPressed);
    }
}

void HeartDialogue::EscapePressed()
{
    Play(a_ButtonConfirm);
    Close();
}

void HeartDialogue::Update()
{
    heartPressedTime = std::clamp(heartPressedTime + Engine::FrameTime(), 0.0, heartPressedCooldown);
}

// --- SpendHeart ---------------------------------------------------------------------------------

SpendHeart::SpendHeart(QObject* parent, const HeartCollaborators& c)
    : HeartDialogue(parent, c, RoundHearts::dialogueSortOrder)
    , cancel_(new ButtonElement(panel_))
{
    title_->SetText(QStringLiteral("Herz einsetzen?"));
    confirm_->SetLabel(QStringLiteral("Herz einsetzen"));
    cancel_->SetLabel(QStringLiteral("Nicht jetzt"));
    // Each effect hangs on its own icon, so confirming can let the heart being spent sparkle.
    for (int i = 0; i < 3; ++i)
        spendVfx_[size_t(i)] = Spawner(icons_[size_t(i)], QStringLiteral("HeartSpend%1").arg(i), QStringLiteral("Sparkle"));
    connect(confirm_, &ButtonElement::clicked, this, &SpendHeart::SpendHeartDialogueConfirm);
    connect(cancel_, &ButtonElement::clicked, this, &SpendHeart::SpendHeartDialogueCancel);
}

// Keeps the count in heartCount, because the confirm step picks its effect from the number shown.
// With 2 hearts, icons 0 and 1 are full and icon 2 is empty.
void SpendHeart::OnShown()
{
    PlayerPrefsService* prefs = Prefs();
    heartCount = prefs ? prefs->GetHeart() : 0;
    heartPressedTime = 0.0;
    const QString text = CountText(heartCount);
    if (!text.isEmpty())
        heartText_->SetText(text);
    for (int i = 0; i < 3; ++i)
        SetIcon(i, i < heartCount ? Full : Empty);
}

void SpendHeart::SpendHeartDialogueConfirm()
{
    // A second click during the fade-out stops here, so one opening runs onConfirm at most once.
    if (!open_)
        return;
    Play(a_ButtonSpend);
    // The last full icon sparkles: 2 hearts pick index 1. The clamp keeps the index inside the
    // array for a count of 0 or above 3.
    spendVfx_[size_t(std::clamp(heartCount - 1, 0, 2))]->TriggerSpawner();
    if (onConfirm)
        onConfirm();
    Close();
}

void SpendHeart::SpendHeartDialogueCancel()
{
    if (!open_)
        return;
    Play(a_ButtonCancel);
    if (onCancel)
        onCancel();
    Close();
}

// --- InfoHeart ----------------------------------------------------------------------------------

InfoHeart::InfoHeart(QObject* parent, const HeartCollaborators& c, std::function<bool()> heartDisabled)
    : HeartDialogue(parent, c, RoundHearts::dialogueSortOrder)
    , heartDisabled_(std::move(heartDisabled))
    , emptyNote_(new TextElement(panel_))
    , disabledNote_(new TextElement(panel_))
{
    title_->SetText(QStringLiteral("Deine Herzen"));
    emptyNote_->SetText(QStringLiteral("Jeden Tag gibt es im Menü neue Herzen."));
    disabledNote_->SetText(QStringLiteral("In dieser Runde hast du dein Herz schon genutzt."));
    emptyNote_->SetActive(false);
    disabledNote_->SetActive(false);
    connect(confirm_, &ButtonElement::clicked, this, &InfoHeart::InfoHeartHeartDialogueConfirm);
}

void InfoHeart::OnShown()
{
    PlayerPrefsService* prefs = Prefs();
    const int count = prefs ? prefs->GetHeart() : 0;
    // Asked at each opening, because the round can use up its heart after this dialogue was built.
    // An empty function counts as not disabled.
    const bool disabled = heartDisabled_ && heartDisabled_();
    heartPressedTime = 0.0;
    if (count == 0) {
        heartText_->SetText(QStringLiteral("Du hast keine Herzen mehr"));
    } else if (count >= 1 && count <= 3) {
        // With 2 hearts the text reads "Du hast zwei Herzen!", or "Du hast noch zwei Herzen!" once
        // the heart is disabled for the round.
        static const char* const words[3] = {"ein Herz", "zwei Herzen", "drei Herzen"};
        heartText_->SetText(QStringLiteral("Du hast ") + (disabled ? QStringLiteral("noch ") : QString())
                            + QString::fromLatin1(words[count - 1]) + QLatin1Char('!'));
    }
    disabledNote_->SetActive(disabled);
    emptyNote_->SetActive(count == 0);
    // With 2 hearts and the heart disabled, the faces are disabled, disabled, empty; slots beyond
    // the count are empty either way.
    for (int i = 0; i < 3; ++i)
        SetIcon(i, i < count ? (disabled ? Disabled : Full) : Empty);
}

void InfoHeart::InfoHeartHeartDialogueConfirm()
{
    if (!open_)
        return;
    Play(a_ButtonConfirm);
    Close();
}

// --- AlreadyHaveHeart ---------------------------------------------------------------------------

AlreadyHaveHeart::AlreadyHaveHeart(QObject* parent, const HeartCollaborators& c, int sortOrder)
    : HeartDialogue(parent, c, sortOrder)
{
    title_->SetText(QStringLiteral("Deine Herzen"));
    connect(confirm_, &ButtonElement::clicked, this, &AlreadyHaveHeart::AlreadyHaveHeartDialogueConfirm);
}

void AlreadyHaveHeart::OnShown()
{
    PlayerPrefsService* prefs = Prefs();
    heartCount = prefs ? prefs->GetHeart() : 0;
    const QString text = CountText(heartCount);
    if (!text.isEmpty())
        heartText_->SetText(text);
    for (int i = 0; i < 3; ++i)
        SetIcon(i, i < heartCount ? Full : Empty);
}

void AlreadyHaveHeart::AlreadyHaveHeartDialogueConfirm()
{
    if (!open_)
        return;
    Play(a_ButtonConfirm);
    Close();
}

// --- HeartRefillDialogue ------------------------------------------------------------------------

HeartRefillDialogue::HeartRefillDialogue(QObject* parent, const HeartCollaborators& c, int sortOrder)
    : HeartDialogue(parent, c, sortOrder)
    , refill_(new ButtonElement(panel_))
    , status_(new TextElement(panel_))
{
    title_->SetText(QStringLiteral("Neue Herzen"));
    refill_->SetLabel(QStringLiteral("Herzen auffüllen"));
    confirm_->SetLabel(QStringLiteral("Schließen"));
    connect(refill_, &ButtonElement::clicked, this, &HeartRefillDialogue::Refill);
    connect(confirm_, &ButtonElement::clicked, this, [this] {
        Play(a_ButtonConfirm);
        Close();
    });
}

void HeartRefillDialogue::OnShown()
{
    const HeartRefill rule(Prefs());
    PlayerPrefsService* prefs = Prefs();
    const int count = prefs ? prefs->GetHeart() : 0;
    heartPressedTime = 0.0;
    heartText_->SetText(count <= 0 ? QStringLiteral("Du hast keine Herzen mehr") : CountText(count));
    status_->SetText(rule.StatusText());
    // Without a refill today the button disappears, and the status line says when the next one
    // comes.
    refill_->SetActive(rule.Available());
    for (int i = 0; i < 3; ++i)
        SetIcon(i, i < count ? Full : Empty);
}

void HeartRefillDialogue::Refill()
{
    if (!open_)
        return;
    HeartRefill rule(Prefs());
    // Use checks the day again, since it may have changed while the dialogue was open. Faces and
    // onRefilled follow only a refill that was stored; the dialogue closes in both cases.
    if (rule.Use()) {
        Play(a_Refill);
        for (int i = 0; i < 3; ++i)
            SetIcon(i, Full);
        if (onRefilled)
            onRefilled();
    }
    Close();
}

// --- RoundHearts --------------------------------------------------------------------------------

RoundHearts::RoundHearts(GameController* game, const HeartCollaborators& c)
    : GameObject(game)
    , game_(game)
    , collaborators_(c)
    , heartEmpty_(new ImageElement(this))
    , heartFull_(new ImageElement(this))
    , heartDisabled_(new ImageElement(this))
    , countText_(new TextElement(this))
    , button_(game ? game->HeartButton() : new ButtonElement(this))
    , spendVfx_(Spawner(this, QStringLiteral("SpendHeartVFX"), QStringLiteral("Sparkle")))
    , triggerVfx_(Spawner(this, QStringLiteral("TriggerHeartVFX"), QStringLiteral("Sparkle")))
    , spend_(new SpendHeart(this, c))
    , info_(new InfoHeart(this, c, [this] { return isHeartDisabled; }))
{
    heartEmpty_->SetSource(HeartDialogue::FaceImage(HeartDialogue::Empty));
    heartFull_->SetSource(HeartDialogue::FaceImage(HeartDialogue::Full));
    heartDisabled_->SetSource(HeartDialogue::FaceImage(HeartDialogue::Disabled));
    // No face shows until Start calls UpdateHeart, which turns on the one that fits.
    for (ImageElement* face : {heartEmpty_, heartFull_, heartDisabled_})
        face->SetActive(false);
    // With a game this is the game's own heart button, so label and state are set on a shared
    // element.
    button_->SetLabel(QStringLiteral("Herzen"));
    button_->SetInteractable(true);
    connect(button_, &ButtonElement::clicked, this, &RoundHearts::HeartButtonPressed);
    spend_->onConfirm = [this] { SpendHeartConfirm(); };
    spend_->onCancel = [this] { SpendHeartCancel(); };
    spend_->onOpenChanged = [this](bool open) { Register(spend_, open); };
    info_->onOpenChanged = [this](bool open) { Register(info_, open); };
}

PlayerPrefsService* RoundHearts::Prefs() const { return PrefsOr(collaborators_.prefs); }

void RoundHearts::Play(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

// Both dialogues report here on opening and closing, so each OpenModal gets its CloseModal.
// Without a game there is nobody to tell.
void RoundHearts::Register(QObject* dialogue, bool open)
{
    if (!game_)
        return;
    if (open)
        game_->OpenModal(dialogue);
    else
        game_->CloseModal(dialogue);
}

void RoundHearts::Start()
{
    // Round start: full face with a heart in hand, else the empty one.
    PlayerPrefsService* prefs = Prefs();
    UpdateHeart(prefs && prefs->GetHeart() > 0 ? 1 : 0);
}

// state is 0 for empty, 1 for full and 2 for disabled; other values show no face. The count is
// read anew and written to this object's text and to the game's. State 2 also sets
// isHeartDisabled, which this method does not clear again, so a later call with another state
// changes the face but does not make the heart usable.
void RoundHearts::UpdateHeart(int state)
{
    heartEmpty_->SetActive(false);
    heartFull_->SetActive(false);
    heartDisabled_->SetActive(false);
    PlayerPrefsService* prefs = Prefs();
    count_ = prefs ? prefs->GetHeart() : 0;
    const QString count = QString::number(count_);
    countText_->SetText(count);
    if (game_)
        game_->HeartCountText()->SetText(count);
    switch (state) {
    case 2:
        heartDisabled_->SetActive(true);
        isHeartDisabled = true;
        if (game_ && !game_->isHeartDisabled) {
            game_->isHeartDisabled = true;
            emit game_->roundStateChanged();
        }
        break;
    case 1:
        heartFull_->SetActive(true);
        break;
    case 0:
        heartEmpty_->SetActive(true);
        break;
    default:
        break;
    }
    // Unknown states are kept as -1, so HeartButtonPressed, which needs 1, goes to the info
    // dialogue.
    face_ = state >= 0 && state <= 2 ? state : -1;
    emit heartChanged();
}

// Needs a heart, a heart not yet disabled, a round still running and at least one wrong answer,
// since spending takes one off. Without a game the last two are skipped. Both the button and the
// confirm step ask here.
bool RoundHearts::CanSpend() const
{
    PlayerPrefsService* prefs = Prefs();
    if (!prefs || prefs->GetHeart() <= 0 || isHeartDisabled)
        return false;
    if (game_ && (game_->isRoundEnded || game_->playerWrong < 1))
        return false;
    return true;
}

void RoundHearts::HeartButtonPressed()
{
    if (spend_->IsOpen() || info_->IsOpen())
        return;
    // Both tests are needed: face_ is what was last drawn, while CanSpend asks the current state.
    // A full heart with no wrong answer yet leads to the info dialogue.
    if (face_ == 1 && CanSpend()) {
        Play(a_HeartPressedHaveHeart);
        triggerVfx_->TriggerSpawner();
        SpendHeartDialogueOpen();
        return;
    }
    HeartInfoDialogueOpen();
}

// Asks less than CanSpend: the dialogue opens even without a wrong answer. SpendHeartConfirm still
// checks everything, so confirming then takes no heart.
void RoundHearts::SpendHeartDialogueOpenTutorial()
{
    PlayerPrefsService* prefs = Prefs();
    if (prefs && prefs->GetHeart() > 0)
        SpendHeartDialogueOpen();
}

void RoundHearts::SpendHeartDialogueOpen()
{
    if (game_ && game_->isRoundEnded)
        return;
    spend_->Open();
}

void RoundHearts::HeartInfoDialogueOpen()
{
    PlayerPrefsService* prefs = Prefs();
    const int count = prefs ? prefs->GetHeart() : 0;
    if (!info_->IsOpen() && !(game_ && game_->isRoundEnded))
        info_->Open();
    // The sound follows the state, also when the dialogue did not open because the round has
    // ended.
    if (count <= 0 || isHeartDisabled) {
        Play(a_HeartPressedNoHeart);
    } else {
        triggerVfx_->TriggerSpawner();
        Play(a_HeartPressedHaveHeart);
    }
}

// Runs from the confirm callback of SpendHeart, before that dialogue closes. If hearts remain, say
// 2 going to 1, the face becomes disabled for the round; if the last one went, it becomes empty,
// and CanSpend then refuses because the count is 0.
void RoundHearts::SpendHeartConfirm()
{
    // Everything is checked before anything changes: a heart in hand, not used in this round,
    // the round still going and a wrong answer to take back.
    if (!CanSpend()) {
        if (FullscreenFaderHelper* fader = collaborators_.fader)
            fader->DisableFader(kFadeDuration);
        return;
    }
    PlayerPrefsService* prefs = Prefs();
    // 1. One wrong answer less for the grade (the word statistics keep it).
    if (game_) {
        game_->playerWrong = std::max(0, game_->playerWrong - 1);
        emit game_->roundStateChanged();
    }
    // 2.
    const int n = prefs->RemoveOneHeart();
    // 3.
    if (FullscreenFaderHelper* fader = collaborators_.fader)
        fader->DisableFader(kFadeDuration);
    spendVfx_->TriggerSpawner();
    // 4.
    UpdateHeart(n <= 0 ? 0 : 2);
}

void RoundHearts::SpendHeartCancel()
{
    if (FullscreenFaderHelper* fader = collaborators_.fader)
        fader->DisableFader(kFadeDuration);
    UpdateHeart(2);
}

// --- MenuHearts ---------------------------------------------------------------------------------

MenuHearts::MenuHearts(QObject* parent, const HeartCollaborators& c)
    : GameObject(parent)
    , collaborators_(c)
    , heartEmpty_(new ImageElement(this))
    , heartFull_(new ImageElement(this))
    , countText_(new TextElement(heartFull_))
    , button_(new ButtonElement(this))
    , heartVfx_(Spawner(this, QStringLiteral("MenuHeartVFX"), QStringLiteral("Sparkle")))
    , rewardVfx_(Spawner(this, QStringLiteral("MenuHeartRewardVFX"), QStringLiteral("LevelUpBurst")))
    , countDialogue_(new AlreadyHaveHeart(this, c, dialogueSortOrder))
    , refill_(new HeartRefillDialogue(this, c, dialogueSortOrder))
{
    heartEmpty_->SetSource(HeartDialogue::FaceImage(HeartDialogue::Empty));
    heartFull_->SetSource(HeartDialogue::FaceImage(HeartDialogue::Full));
    button_->SetLabel(QStringLiteral("Herzen"));
    connect(button_, &ButtonElement::clicked, this, &MenuHearts::HeartPressed);
    refill_->onRefilled = [this] {
        // The refill step of the menu: count 3 (already stored), faces, reward and effect.
        UpdateHeart();
        rewardVfx_->TriggerSpawner();
        heartVfx_->TriggerSpawner();
    };
}

PlayerPrefsService* MenuHearts::Prefs() const { return PrefsOr(collaborators_.prefs); }

void MenuHearts::Play(const QString& clip) const
{
    AudioManager* audio = collaborators_.audio ? collaborators_.audio : AudioManager::instance;
    if (audio && !clip.isEmpty())
        audio->PlaySingle(clip);
}

void MenuHearts::Start() { UpdateHeart(); }

void MenuHearts::UpdateHeart()
{
    heartEmpty_->SetActive(false);
    heartFull_->SetActive(false);
    PlayerPrefsService* prefs = Prefs();
    count_ = prefs ? prefs->GetHeart() : 0;
    // The count also at 0: the top bar then says the hearts are used up.
    countText_->SetText(QString::number(std::max(0, count_)));
    if (count_ <= 0)
        heartEmpty_->SetActive(true);
    else
        heartFull_->SetActive(true);
    emit heartChanged();
}

// Checks both dialogues before opening either, as they share one sort order and should not
// overlap. No hearts leads to the refill dialogue, a positive count to the count dialogue; a press
// while one is open does nothing.
void MenuHearts::HeartPressed()
{
    PlayerPrefsService* prefs = Prefs();
    const int count = prefs ? prefs->GetHeart() : 0;
    if (count <= 0) {
        if (!refill_->IsOpen() && !countDialogue_->IsOpen()) {
            refill_->Open();
            Play(a_HeartPressedNoHeart);
        }
    } else if (!countDialogue_->IsOpen() && !refill_->IsOpen()) {
        heartVfx_->TriggerSpawner();
        countDialogue_->Open();
        Play(a_HeartPressedHaveHeart);
    }
}

} // namespace gv
