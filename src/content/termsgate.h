#pragma once
// The first screen: the terms gate. AppTrackingTransparencyManager checks whether the learner has
// accepted the terms and privacy notes once; if so it goes straight on to the loading screen,
// otherwise it shows the terms dialogue (AgreeToTermsPopup), whose proceed button becomes usable
// only while both toggles (privacy, terms) are on. LoadTextFileIntoText fills a label with a text
// file shipped in the packaged data folder; QuitApp ends the app.
//
//   auto* gate = new AppTrackingTransparencyManager(screenRoot);   // builds its dialogue
//   gate->loadScreen = [&](const QString& name) { screens.LoadScreen(name); };
#include "platform/engine.h"
#include "platform/gameobject.h"
#include "platform/ui.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace gv {

class AppTrackingTransparencyManager;

// A label that shows a packaged text file when its screen starts.
class LoadTextFileIntoText : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its screen.")
    Q_PROPERTY(gv::TextElement* text READ Text CONSTANT)

public:
    // textFile is relative to the packaged data folder ("text/privacy.txt").
    LoadTextFileIntoText(QObject* parent, QString textFile);

    TextElement* Text() const { return text; }

    QString textFile;
    TextElement* text = nullptr;

    // Shown instead when the file cannot be read.
    static const QString unreadableText;

protected:
    void Start() override;
};

// Ends the app. Tests replace `quit`.
class QuitApp : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by its screen.")

public:
    explicit QuitApp(QObject* parent = nullptr);
    Q_INVOKABLE void Quit();

    // Process-wide way to end the app; QCoreApplication::quit unless replaced.
    static std::function<void()>& QuitHandler();
};

// The terms dialogue: two toggles and a proceed button.
class AgreeToTermsPopup : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the terms gate.")
    Q_PROPERTY(gv::ToggleElement* privacyToggle READ PrivacyToggle CONSTANT)
    Q_PROPERTY(gv::ToggleElement* agbToggle READ AgbToggle CONSTANT)
    Q_PROPERTY(gv::ButtonElement* proceedButton READ ProceedButton CONSTANT)
    Q_PROPERTY(gv::LoadTextFileIntoText* privacyText READ PrivacyText CONSTANT)
    Q_PROPERTY(gv::LoadTextFileIntoText* agbText READ AgbText CONSTANT)

public:
    explicit AgreeToTermsPopup(AppTrackingTransparencyManager* gate);

    ToggleElement* PrivacyToggle() const { return privacyToggle; }
    ToggleElement* AgbToggle() const { return agbToggle; }
    ButtonElement* ProceedButton() const { return proceedButton; }
    LoadTextFileIntoText* PrivacyText() const { return privacyText; }
    LoadTextFileIntoText* AgbText() const { return agbText; }

    // Called whenever either toggle changes: copies their states and lets the proceed button
    // work exactly when both are on.
    void onClickToggle();
    // The proceed button: stores the acceptance and loads the loading screen. Does nothing
    // unless both toggles are on.
    void OnClickProceed();

    bool privacyAgreed = false;
    bool agbAgreed = false;
    ButtonElement* proceedButton = nullptr;
    ToggleElement* privacyToggle = nullptr;
    ToggleElement* agbToggle = nullptr;
    LoadTextFileIntoText* privacyText = nullptr;
    LoadTextFileIntoText* agbText = nullptr;

protected:
    void Start() override;

private:
    AppTrackingTransparencyManager* gate_;
};

// The first screen's controller.
class AppTrackingTransparencyManager : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the first screen.")
    Q_PROPERTY(gv::AgreeToTermsPopup* agbPopup READ AgbPopup CONSTANT)
    Q_PROPERTY(gv::QuitApp* quitApp READ Quit CONSTANT)
    // Set when the gate starts, just before it checks the acceptance: until then the dialogue's
    // shown state is only its default (the view makes no dialogue for a learner who has accepted).
    Q_PROPERTY(bool decided READ Decided NOTIFY decidedChanged)

public:
    static const QString persistantScreenName; // "Persistant"

    explicit AppTrackingTransparencyManager(QObject* parent = nullptr);

    AgreeToTermsPopup* AgbPopup() const { return agbPopup; }
    gv::QuitApp* Quit() const { return quitApp; }
    bool Decided() const { return decided_; }

    // Logs, reads the acceptance; loads the loading screen when accepted, else shows the dialogue.
    void CheckAgbPopup();
    void LoadPersistantScene();

    AgreeToTermsPopup* agbPopup = nullptr;
    gv::QuitApp* quitApp = nullptr;
    // Loads a screen by name (the app wires the screen loader here).
    std::function<void(const QString&)> loadScreen;

signals:
    void decidedChanged();

protected:
    void Start() override;

private:
    bool decided_ = false;
    // From its making until it has decided, the gate's first frame follows at once: that frame
    // only reads the acceptance and, for a learner who has accepted, goes on to the loading
    // screen (whose sequence keeps its own unpaced frames). Gone once the gate has decided.
    std::optional<UnpacedFrames> untilDecided_;
};

} // namespace gv
