/*
 * Runs the first screen, from the stored acceptance to the load of the next screen. The gate
 * builds its dialogue hidden from view until its Start has looked at the preference: an accepted
 * start loads "Persistant" at once, any other shows the dialogue. There the toggles feed two
 * flags, the flags enable the button, and the button stores the acceptance before calling back
 * into the gate, so both ways end in LoadPersistantScene.
 */
#include "termsgate.h"

#include "platform/files.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "settings/playerprefsservice.h"

#include <QCoreApplication>

namespace gv {

// --- LoadTextFileIntoText ----------------------------------------------------------------------

const QString LoadTextFileIntoText::unreadableText =
    QStringLiteral("Dieser Text konnte nicht geladen werden. Bitte installiere Genuvo neu.");

LoadTextFileIntoText::LoadTextFileIntoText(QObject* parent, QString file)
    : GameObject(parent), textFile(std::move(file)), text(new TextElement(this))
{
}

void LoadTextFileIntoText::Start()
{
    const QString path = Files::Join(Files::PackagedDataPath(), textFile);
    QString error;
    const std::optional<QByteArray> bytes = Files::ReadAll(path, &error);
    if (!bytes) {
        // The path and the system's error go only to the log; the learner sees the fixed text.
        Log::Debug(QStringLiteral("could not read text file ") + path + QStringLiteral(": ") + error);
        text->SetText(unreadableText);
        return;
    }
    // Outer whitespace, such as a final line break, is dropped. A file that reads as empty gives
    // an empty label, not the failure text.
    text->SetText(QString::fromUtf8(*bytes).trimmed());
}

// --- QuitApp -----------------------------------------------------------------------------------

QuitApp::QuitApp(QObject* parent) : GameObject(parent) {}

std::function<void()>& QuitApp::QuitHandler()
{
    // Built on the first call and returned by reference, so assigning to the result changes what
    // every QuitApp does.
    static std::function<void()> handler = [] { QCoreApplication::quit(); };
    return handler;
}

void QuitApp::Quit()
{
    Log::Debug(QStringLiteral("quitting app"));
    // An empty handler is allowed: Quit then only logs.
    if (QuitHandler())
        QuitHandler()();
}

// --- AgreeToTermsPopup -------------------------------------------------------------------------

AgreeToTermsPopup::AgreeToTermsPopup(AppTrackingTransparencyManager* gate)
    : GameObject(gate),
      proceedButton(new ButtonElement(this)),
      privacyToggle(new ToggleElement(this)),
      agbToggle(new ToggleElement(this)),
      privacyText(new LoadTextFileIntoText(this, QStringLiteral("text/privacy.txt"))),
      agbText(new LoadTextFileIntoText(this, QStringLiteral("text/terms.txt"))),
      gate_(gate)
{
    connect(privacyToggle, &ToggleElement::valueChanged, this, [this] { onClickToggle(); });
    connect(agbToggle, &ToggleElement::valueChanged, this, [this] { onClickToggle(); });
    connect(proceedButton, &ButtonElement::clicked, this, [this] { OnClickProceed(); });
}

void AgreeToTermsPopup::Start()
{
    privacyAgreed = false;
    agbAgreed = false;
    proceedButton->SetInteractable(false);
}

void AgreeToTermsPopup::onClickToggle()
{
    privacyAgreed = privacyToggle->IsOn();
    agbAgreed = agbToggle->IsOn();
    // Worked out afresh on each change: privacy on and terms off gives true && false, so the
    // button is off, and switching a toggle back off disables it again.
    proceedButton->SetInteractable(privacyAgreed && agbAgreed);
}

void AgreeToTermsPopup::OnClickProceed()
{
    // Tests the flags, not the button's state, so a direct call is held to the same rule.
    if (!(privacyAgreed && agbAgreed))
        return;
    if (auto* prefs = PlayerPrefsService::Instance())
        prefs->SetAgbAccepted(true);
    else
        Log::Debug(QStringLiteral("no preference service: terms acceptance not stored"));
    // One press is enough: the screen change follows.
    proceedButton->SetInteractable(false);
    if (gate_)
        gate_->LoadPersistantScene();
}

// --- AppTrackingTransparencyManager ------------------------------------------------------------

const QString AppTrackingTransparencyManager::persistantScreenName = QStringLiteral("Persistant");

AppTrackingTransparencyManager::AppTrackingTransparencyManager(QObject* parent)
    : GameObject(parent), agbPopup(new AgreeToTermsPopup(this)), quitApp(new gv::QuitApp(this))
{
    // Without an engine the optional stays empty, and the reset in Start does nothing.
    if (Engine* engine = OwningEngine())
        untilDecided_.emplace(*engine);
}

void AppTrackingTransparencyManager::Start()
{
    agbPopup->SetActive(false);
    // Before the check: an accepted start loads the next screen inside it.
    decided_ = true;
    emit decidedChanged();
    CheckAgbPopup();
    // Released only after the check, so a screen load started inside it still falls under the
    // unpaced frames.
    untilDecided_.reset();
}

void AppTrackingTransparencyManager::CheckAgbPopup()
{
    Log::Debug(QStringLiteral("checking if user has agreed to AGB"));
    auto* prefs = PlayerPrefsService::Instance();
    // A missing preference service counts as not accepted, so the dialogue is shown.
    const bool accepted = prefs && prefs->GetAgbAccepted();
    if (accepted) {
        Log::Debug(QStringLiteral("AGB accepted, load persistance scene"));
        LoadPersistantScene();
    } else {
        Log::Debug(QStringLiteral("AGB not accepted, show popup"));
        agbPopup->SetActive(true);
    }
}

void AppTrackingTransparencyManager::LoadPersistantScene()
{
    // A wired loadScreen takes precedence; the ScreenManager is only the fallback.
    if (loadScreen)
        loadScreen(persistantScreenName);
    else if (ScreenManager* screens = ScreenManager::Instance())
        screens->LoadScreen(persistantScreenName);
    else
        Log::Debug(QStringLiteral("no screen manager, cannot load ") + persistantScreenName);
}

} // namespace gv
