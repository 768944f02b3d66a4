#pragma once
// Hearts: a heart takes back one wrong answer of the current round; the learner holds up to three
// (the preference "heartCount"). This file holds the heart dialogues, the daily refill, the
// round's heart control and the menu's heart.
//
//   // In a round (the Game screen's build step, next to the GameController):
//   auto* hearts = new RoundHearts(game, {prefs, audio, fader});
//   hearts->HeartButtonPressed();      // the top bar's heart: spend (full face, a wrong answer
//                                      // to take back) or the information dialogue
//   // QML: HeartControl { hearts: ... }, SpendHeartDialogue { dialogue: hearts.spendHeart } ...
//
//   // On the menu:
//   auto* menuHearts = new MenuHearts(menuRoot, {prefs, audio, fader});
//   menuHearts->HeartPressed();        // heart count dialogue, or the refill dialogue at 0
//
// Faces of the round's control (UpdateHeart): 0 empty (no hearts), 1 full (one may be spent),
// 2 disabled (spent or declined in this round: no second heart in a round).
//
// The daily refill (HeartRefill): once per local calendar day the hearts can be filled up to 3
// from the refill dialogue, which the empty heart opens on the menu and on the round-over screen.
// The day of the last refill is the preference "heartRefillLastDay"; a refill is offered only on
// a later day, so a clock set back never gives a second refill on the same day.
//
// Every dialogue dims the screen (FullscreenFaderHelper, 0.3 over 0.25 s at its sort order: 1 in
// a round, 8 on the menu, 9 on the round-over screen) and fades in and out over 0.25 s. Tapping
// the hearts in a dialogue plays a sound, at most once per cooldown; the spend and information
// dialogues restart the cooldown when they open.
#include "effects/vfx_effectspawner.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace gv {

class AudioManager;
class FullscreenFaderHelper;
class GameController;
class PlayerPrefsService;

// Who the heart parts talk to. A null entry falls back to the live single instance (the fader
// to none: no dimming).
struct HeartCollaborators {
    PlayerPrefsService* prefs = nullptr;
    AudioManager* audio = nullptr;
    FullscreenFaderHelper* fader = nullptr;
};

// The daily refill rule.
class HeartRefill {
public:
    static constexpr int refillHearts = 3;

    explicit HeartRefill(PlayerPrefsService* prefs = nullptr);

    // No refill yet, or the last one lies on an earlier local calendar day than today.
    bool Available() const;
    // Today when available, else the day after the last refill (also when the clock was set back
    // before that day).
    QDate NextDay() const;
    // When available: hearts to 3 and today stored as the refill day; true. Else nothing.
    bool Use();
    // "Jeden Tag gibt es neue Herzen." and, when today's refill is used, when the next one comes:
    // "Die nächsten Herzen gibt es morgen." / "... am 12.01.2027."
    QString StatusText() const;

private:
    PlayerPrefsService* Prefs() const;
    PlayerPrefsService* prefs_;
};

// What every heart dialogue has: the fading panel, the line about the count, three heart icons
// (full, empty or disabled) which sound when tapped (at most once per cooldown), and the sounds.
class HeartDialogue : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Heart dialogues belong to their screens")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(gv::TextElement* title READ Title CONSTANT)
    Q_PROPERTY(gv::TextElement* heartText READ HeartText CONSTANT)
    Q_PROPERTY(QList<gv::ImageElement*> hearts READ Hearts CONSTANT)
    Q_PROPERTY(gv::ButtonElement* heartsButton READ HeartsButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* confirmButton READ ConfirmButton CONSTANT)
    Q_PROPERTY(bool isOpen READ IsOpen NOTIFY openChanged)
    Q_PROPERTY(int sortOrder READ SortOrder CONSTANT)

public:
    enum Face { Full = 0, Empty = 1, Disabled = 2 };
    static QString FaceImage(int face);

    HeartDialogue(QObject* parent, const HeartCollaborators& c, int sortOrder);

    InteractionGroup* Panel() const { return panel_; }
    TextElement* Title() const { return title_; }
    TextElement* HeartText() const { return heartText_; }
    QList<ImageElement*> Hearts() const { return {icons_.begin(), icons_.end()}; }
    ButtonElement* HeartsButton() const { return heartsButton_; }
    ButtonElement* ConfirmButton() const { return confirm_; }
    bool IsOpen() const { return open_; }
    int SortOrder() const { return sortOrder_; }
    int IconFace(int i) const { return faces_[size_t(i)]; }

    // Fills the dialogue (each kind's "when shown"), dims and fades it in. Nothing when open.
    void Open();
    // Undims and fades it out. Nothing when closed.
    void Close();
    // A tap on the hearts: the sound once the cooldown has passed, and the cooldown restarts.
    Q_INVOKABLE void HeartPressed();
    // The dialogue's Escape: its cancel (the confirm where there is none).
    Q_INVOKABLE virtual void EscapePressed();

    double heartPressedCooldown = 0.6;
    double heartPressedTime = 0.0;
    QString a_HeartPressed = QStringLiteral("heart");
    QString a_ButtonConfirm = QStringLiteral("confirm");

    // Called when it opens and when it has closed (the round registers its modal dialogues).
    std::function<void(bool open)> onOpenChanged;

signals:
    void openChanged();

protected:
    void Update() override;
    virtual void OnShown() {}
    void SetIcon(int i, int face);
    void Play(const QString& clip) const;
    PlayerPrefsService* Prefs() const;
    // "Du hast drei Herzen!", "Du hast zwei Herzen!", "Du hast ein Herz!"; empty for other counts.
    static QString CountText(int count);

    HeartCollaborators collaborators_;
    InteractionGroup* panel_;
    TextElement* title_;
    TextElement* heartText_;
    std::array<ImageElement*, 3> icons_{};
    std::array<int, 3> faces_{Empty, Empty, Empty};
    ButtonElement* heartsButton_;
    ButtonElement* confirm_;
    int sortOrder_;
    bool open_ = false;
};

// The spend dialogue of a round.
class SpendHeart : public HeartDialogue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The spend dialogue belongs to the round's hearts")
    Q_PROPERTY(gv::ButtonElement* cancelButton READ CancelButton CONSTANT)
    Q_PROPERTY(QList<gv::VFX_EffectSpawner*> heartsSpendVFX READ SpendVfx CONSTANT)

public:
    SpendHeart(QObject* parent, const HeartCollaborators& c);
    ButtonElement* CancelButton() const { return cancel_; }
    QList<VFX_EffectSpawner*> SpendVfx() const { return {spendVfx_.begin(), spendVfx_.end()}; }

    void SpendHeartDialogueConfirm();
    void SpendHeartDialogueCancel();
    void EscapePressed() override { SpendHeartDialogueCancel(); }

    int heartCount = 0;
    QString a_ButtonSpend = QStringLiteral("heart");
    QString a_ButtonCancel = QStringLiteral("backward");
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

protected:
    void OnShown() override;

private:
    ButtonElement* cancel_;
    std::array<VFX_EffectSpawner*, 3> spendVfx_{};
};

// The information dialogue of a round.
class InfoHeart : public HeartDialogue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The information dialogue belongs to the round's hearts")
    Q_PROPERTY(gv::TextElement* heartEmptyText READ HeartEmptyText CONSTANT)
    Q_PROPERTY(gv::TextElement* heartDisabledText READ HeartDisabledText CONSTANT)

public:
    InfoHeart(QObject* parent, const HeartCollaborators& c, std::function<bool()> heartDisabled);
    TextElement* HeartEmptyText() const { return emptyNote_; }
    TextElement* HeartDisabledText() const { return disabledNote_; }

    void InfoHeartHeartDialogueConfirm();

protected:
    void OnShown() override;

private:
    std::function<bool()> heartDisabled_;
    TextElement* emptyNote_;
    TextElement* disabledNote_;
};

// The heart count dialogue of the menu and the round-over screen.
class AlreadyHaveHeart : public HeartDialogue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The heart count dialogue belongs to its screen")

public:
    AlreadyHaveHeart(QObject* parent, const HeartCollaborators& c, int sortOrder);
    void AlreadyHaveHeartDialogueConfirm();
    int heartCount = 0;

protected:
    void OnShown() override;
};

// The refill dialogue that the empty heart opens (menu and round-over screen).
class HeartRefillDialogue : public HeartDialogue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The refill dialogue belongs to its screen")
    Q_PROPERTY(gv::ButtonElement* refillButton READ RefillButton CONSTANT)
    Q_PROPERTY(gv::TextElement* statusText READ StatusText CONSTANT)

public:
    HeartRefillDialogue(QObject* parent, const HeartCollaborators& c, int sortOrder);
    ButtonElement* RefillButton() const { return refill_; }
    TextElement* StatusText() const { return status_; }

    // The refill button: when today's refill is still there, hearts to 3 and the screen's
    // refill step (onRefilled); the dialogue closes.
    void Refill();

    std::function<void()> onRefilled;
    QString a_Refill = QStringLiteral("level-up");

protected:
    void OnShown() override;

private:
    ButtonElement* refill_;
    TextElement* status_;
};

// The round's heart control (held by the Game screen next to its GameController).
class RoundHearts : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The round's hearts are made by the Game screen")
    Q_PROPERTY(int face READ Face NOTIFY heartChanged)
    Q_PROPERTY(int heartCount READ HeartCount NOTIFY heartChanged)
    Q_PROPERTY(bool isHeartDisabled READ IsHeartDisabled NOTIFY heartChanged)
    Q_PROPERTY(gv::ImageElement* heartEmpty READ HeartEmpty CONSTANT)
    Q_PROPERTY(gv::ImageElement* heartFull READ HeartFull CONSTANT)
    Q_PROPERTY(gv::ImageElement* heartDisabled READ HeartDisabledFace CONSTANT)
    Q_PROPERTY(gv::TextElement* heartCountText READ HeartCountText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* heartButton READ HeartButton CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* spendHeartVFX READ SpendHeartVfx CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* triggerHeartVFX READ TriggerHeartVfx CONSTANT)
    Q_PROPERTY(gv::SpendHeart* spendHeart READ Spend CONSTANT)
    Q_PROPERTY(gv::InfoHeart* infoHeart READ Info CONSTANT)

public:
    static constexpr int dialogueSortOrder = 1;

    RoundHearts(GameController* game, const HeartCollaborators& c = {});

    int Face() const { return face_; }
    int HeartCount() const { return count_; }
    bool IsHeartDisabled() const { return isHeartDisabled; }
    ImageElement* HeartEmpty() const { return heartEmpty_; }
    ImageElement* HeartFull() const { return heartFull_; }
    ImageElement* HeartDisabledFace() const { return heartDisabled_; }
    TextElement* HeartCountText() const { return countText_; }
    ButtonElement* HeartButton() const { return button_; }
    VFX_EffectSpawner* SpendHeartVfx() const { return spendVfx_; }
    VFX_EffectSpawner* TriggerHeartVfx() const { return triggerVfx_; }
    SpendHeart* Spend() const { return spend_; }
    InfoHeart* Info() const { return info_; }

    // Hide the three faces, write the count; 2 disabled (and the heart is used up for the round),
    // 1 full, 0 empty, any other none.
    Q_INVOKABLE void UpdateHeart(int state);
    // The heart control: the spend dialogue while a heart can be spent and the round has a wrong
    // answer to take back; otherwise the information dialogue.
    Q_INVOKABLE void HeartButtonPressed();
    void SpendHeartDialogueOpenTutorial();
    void SpendHeartDialogueOpen();
    void HeartInfoDialogueOpen();
    // Spends a heart: only with a heart in hand, the heart not used in this round, the round not
    // ended and a wrong answer to take back; otherwise nothing changes.
    void SpendHeartConfirm();
    void SpendHeartCancel();
    // Whether spending would change anything now.
    bool CanSpend() const;

    bool isHeartDisabled = false;
    QString a_HeartPressedNoHeart = QStringLiteral("click");
    QString a_HeartPressedHaveHeart = QStringLiteral("heart");

signals:
    void heartChanged();

protected:
    void Start() override;

private:
    PlayerPrefsService* Prefs() const;
    void Play(const QString& clip) const;
    void Register(QObject* dialogue, bool open);

    GameController* game_;
    HeartCollaborators collaborators_;
    ImageElement* heartEmpty_;
    ImageElement* heartFull_;
    ImageElement* heartDisabled_;
    TextElement* countText_;
    ButtonElement* button_;
    VFX_EffectSpawner* spendVfx_;
    VFX_EffectSpawner* triggerVfx_;
    SpendHeart* spend_;
    InfoHeart* info_;
    int face_ = -1;
    int count_ = 0;
};

// The menu's heart: its two faces with the count, the heart count dialogue and the refill.
class MenuHearts : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The menu's heart is made by the menu screen")
    Q_PROPERTY(int heartCount READ HeartCount NOTIFY heartChanged)
    Q_PROPERTY(gv::ImageElement* heartEmpty READ HeartEmpty CONSTANT)
    Q_PROPERTY(gv::ImageElement* heartFull READ HeartFull CONSTANT)
    Q_PROPERTY(gv::TextElement* heartCountText READ HeartCountText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* heartButton READ HeartButton CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* heartVFX READ HeartVfx CONSTANT)
    Q_PROPERTY(gv::VFX_EffectSpawner* heartRewardVFX READ HeartRewardVfx CONSTANT)
    Q_PROPERTY(gv::AlreadyHaveHeart* alreadyHaveHeart READ CountDialogue CONSTANT)
    Q_PROPERTY(gv::HeartRefillDialogue* refillDialogue READ Refill CONSTANT)

public:
    static constexpr int dialogueSortOrder = 8;

    explicit MenuHearts(QObject* parent, const HeartCollaborators& c = {});

    int HeartCount() const { return count_; }
    ImageElement* HeartEmpty() const { return heartEmpty_; }
    ImageElement* HeartFull() const { return heartFull_; }
    TextElement* HeartCountText() const { return countText_; }
    ButtonElement* HeartButton() const { return button_; }
    VFX_EffectSpawner* HeartVfx() const { return heartVfx_; }
    VFX_EffectSpawner* HeartRewardVfx() const { return rewardVfx_; }
    AlreadyHaveHeart* CountDialogue() const { return countDialogue_; }
    HeartRefillDialogue* Refill() const { return refill_; }

    // Both faces hidden; the empty one at 0 hearts, else the full one with the count.
    Q_INVOKABLE void UpdateHeart();
    // At 0 hearts the refill dialogue (with the no-heart sound), else the heart count dialogue
    // (with the heart's effect and the have-heart sound); nothing while that dialogue is open.
    Q_INVOKABLE void HeartPressed();

    QString a_HeartPressedNoHeart = QStringLiteral("click");
    QString a_HeartPressedHaveHeart = QStringLiteral("heart");

signals:
    void heartChanged();

protected:
    void Start() override;

private:
    PlayerPrefsService* Prefs() const;
    void Play(const QString& clip) const;

    HeartCollaborators collaborators_;
    ImageElement* heartEmpty_;
    ImageElement* heartFull_;
    TextElement* countText_;
    ButtonElement* button_;
    VFX_EffectSpawner* heartVfx_;
    VFX_EffectSpawner* rewardVfx_;
    AlreadyHaveHeart* countDialogue_;
    HeartRefillDialogue* refill_;
    int count_ = 0;
};

} // namespace gv
