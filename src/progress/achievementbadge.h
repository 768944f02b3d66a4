#pragma once
// AchievementProfileChild: one badge, for one threshold (myIndex 0..7) of one achievement type.
// Its ring fills with the progress from the threshold before (0 for the first) to its own; it is
// claimed (claimed colours) once the measure is at or above its threshold. AchievementPopup is the
// enlarged badge dialogue of the profile panel.
//
//   auto* badge = new AchievementProfileChild(panel, AchievementType::crowns, 2, true);
//   badge->SetActive(true);                       // starts: fraction of the gold crowns now
//   connect(badge, &AchievementProfileChild::popupRequested, profile, &Profile::OpenAchievementPopup);
//   popup->Setup(text, fraction, type);           // the profile panel's dialogue
//
//   // QML: AchievementBadge { badge: panel.badge }     (qrc:/Genuvo/progress/AchievementBadge.qml)
//
// The badge reads the level through AchievementManager::GetLevel() when it starts, so it does not
// depend on the order in which the profile panel and its badges start.
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace gv {

class AchievementManager;
class FullscreenFaderHelper;

class AchievementProfileChild : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Badges are made by their panels")
    Q_PROPERTY(int myType READ MyType NOTIFY visualsChanged)
    Q_PROPERTY(int myIndex READ MyIndex NOTIFY visualsChanged)
    Q_PROPERTY(double fraction READ Fraction NOTIFY visualsChanged)
    Q_PROPERTY(bool claimed READ Claimed NOTIFY visualsChanged)
    Q_PROPERTY(QString popupTitleText READ PopupTitleText NOTIFY visualsChanged)
    Q_PROPERTY(gv::ImageElement* experienceBarRing READ Ring CONSTANT)
    Q_PROPERTY(gv::ImageElement* experienceBarBG READ Background CONSTANT)
    Q_PROPERTY(gv::ImageElement* experienceBarImage READ Bar CONSTANT)
    Q_PROPERTY(gv::ImageElement* iconImage READ Icon CONSTANT)
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)

public:
    explicit AchievementProfileChild(QObject* parent = nullptr, int type = 0, int index = 0, bool clickable = false,
                                     AchievementManager* manager = nullptr);

    int MyType() const { return myType; }
    int MyIndex() const { return myIndex; }
    double Fraction() const { return fraction; }
    bool Claimed() const { return claimed_; }
    const QString& PopupTitleText() const { return popupTitleText; }
    ImageElement* Ring() const { return ring_; }
    ImageElement* Background() const { return background_; }
    ImageElement* Bar() const { return bar_; }
    ImageElement* Icon() const { return icon_; }
    ButtonElement* Button() const { return button_; }

    // Sets index and type for a badge that is drawn by hand (the round-over screen's badge):
    // thresholds, icon and title follow; the fill is set with SetVisuals.
    void Setup(int index, int type);

    // Copies the six colours from the manager.
    void InitColors();
    // max(0, val - valueMinimum) / (valueMaximum - valueMinimum), clamped into [0, 1]. Equal
    // thresholds (or a first threshold of 0) are reached as soon as val is at the threshold:
    // 1 from there on, else 0.
    float GetValueFraction(int val) const;
    // Colours, then the bar's fill = val; claimed colours when val >= 1.
    void SetVisuals(float val);
    // myType = newType; the icon follows (crowns, lessons, words; the level icon for any other).
    void SetNewType(int newType);
    // A clickable badge asks for the achievement dialogue with its title, fraction and type.
    Q_INVOKABLE void OnClick();

    // The icon of a type: "qrc:/Genuvo/images/badge-level.svg" ...
    static QString SpriteFor(int type);

    int myType = 0;
    int myIndex = 0;
    bool clickable = false;
    int valueMinimum = 0;
    int valueMaximum = 0;
    float fraction = 0.0f;
    QString popupTitleText;
    QColor ringColorDisabled, ringColorClaimed, bgColorDisabled, bgColorClaimed, iconImageColorDisabled,
        iconImageColorClaimed;

signals:
    void visualsChanged();
    void popupRequested(const QString& title, double fraction, int type);

protected:
    void Start() override;

private:
    AchievementManager* Manager() const;
    void ReadThresholds();

    AchievementManager* manager_;
    ImageElement* ring_;
    ImageElement* background_;
    ImageElement* bar_;
    ImageElement* icon_;
    ButtonElement* button_;
    bool claimed_ = false;
};

// The enlarged badge dialogue of the profile panel: its title and its badge. Open dims the screen
// (sort order 8, 0.3 over 0.5 s) and fades the dialogue in; Close (its button, Escape) clears it
// again over 0.5 s.
//   connect(badge, &AchievementProfileChild::popupRequested, popup, &AchievementPopup::Open);
class AchievementPopup : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The achievement dialogue is made by the profile panel")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(gv::TextElement* titleText READ TitleText CONSTANT)
    Q_PROPERTY(gv::AchievementProfileChild* child READ Child CONSTANT)
    Q_PROPERTY(gv::ButtonElement* closeButton READ CloseButton CONSTANT)
    Q_PROPERTY(bool isOpen READ IsOpen NOTIFY openChanged)

public:
    static constexpr int sortOrder = 8;
    static constexpr double dimDuration = 0.5;

    explicit AchievementPopup(QObject* parent = nullptr, AchievementManager* manager = nullptr,
                              FullscreenFaderHelper* fader = nullptr);

    InteractionGroup* Panel() const { return panel_; }
    TextElement* TitleText() const { return titleText_; }
    AchievementProfileChild* Child() const { return child_; }
    ButtonElement* CloseButton() const { return close_; }

    // Title = text; the badge gets SetVisuals(fraction), then SetNewType(type).
    void Setup(const QString& text, float fraction, int type);
    // Setup, then dim and fade in (nothing while open).
    void Open(const QString& text, double fraction, int type);
    Q_INVOKABLE void Close();
    bool IsOpen() const { return open_; }

signals:
    void openChanged();

private:
    FullscreenFaderHelper* fader_;
    bool open_ = false;
    InteractionGroup* panel_;
    TextElement* titleText_;
    AchievementProfileChild* child_;
    ButtonElement* close_;
};

} // namespace gv
