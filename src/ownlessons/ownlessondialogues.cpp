/*
 * Backs two menu dialogues: one checks a typed name and stores a new lesson under it, the other
 * hands a link to the share sheet or a mail. In the first, a change of the input switches the
 * confirm button, and a confirm runs CreateNewLesson, which checks again because the lesson count
 * can change meanwhile. In the second, Open or OpenAppRecommendation fills sharingUtility, and the
 * copy and mail buttons send what it holds at the click, so one of the two has to run first.
 */
#include "ownlessondialogues.h"

#include "engagement/hyperlinkbuttonmail.h"
#include "menu/dialogues.h"
#include "ownlessons/usermanager.h"
#include "platform/log.h"
#include "platform/system.h"

#include <QClipboard>
#include <QGuiApplication>

namespace gv {
namespace {

// Not owned: whoever installs a sheet keeps it alive until it is replaced. Null selects the
// clipboard sheet.
ShareSheet* replacement = nullptr;

// Alpha shrinks along with the colour, so opaque white becomes a 40 % grey that is also only 40 %
// opaque.
QColor Dimmed(const QColor& c)
{
    return QColor::fromRgbF(c.redF() * 0.4f, c.greenF() * 0.4f, c.blueF() * 0.4f, c.alphaF() * 0.4f);
}

} // namespace

// With 7 of 10 stored this names 3 left. A count at or above the limit gives the refusal, so a
// negative number never reaches the text, and exactly 1 needs its own singular sentence.
QString UserLessonsLeftText(int count, int maxUserLessons)
{
    const int left = maxUserLessons - count;
    if (left <= 0)
        return QObject::tr("Du kannst keine weiteren eigenen Übungen hinzufügen.");
    if (left == 1)
        return QObject::tr("Du kannst noch 1 eigene Übung hinzufügen.");
    return QObject::tr("Du kannst noch %1 eigene Übungen hinzufügen.").arg(left);
}

// --- UserLessonCreateDialogue ---

UserLessonCreateDialogue::UserLessonCreateDialogue(QObject* parent, UserLessonManager* users)
    : GameObject(parent), users_(users),
      canvasGroup_(new InteractionGroup(this)),
      inputField_(new InputElement(canvasGroup_)),
      buttonConfirm_(new ButtonElement(canvasGroup_)),
      buttonConfirmIcon_(new ImageElement(buttonConfirm_)),
      buttonCancel_(new ButtonElement(canvasGroup_)),
      messageText_(new TextElement(canvasGroup_))
{
    inputField_->SetCharacterLimit(kMaxLessonNameLength);
    inputField_->SetHintText(tr("Name der Lektion"));
    buttonConfirm_->SetLabel(tr("Erstellen"));
    buttonCancel_->SetLabel(tr("Abbrechen"));
    // Has to be set before ResetInput below, which takes the icon's current colour as the enabled
    // one.
    buttonConfirmIcon_->SetColor(QColor(QStringLiteral("#FFFFFFFF")));
    connect(buttonConfirm_, &ButtonElement::clicked, this, &UserLessonCreateDialogue::OnClickConfirm);
    connect(buttonCancel_, &ButtonElement::clicked, this, &UserLessonCreateDialogue::OnClickCancel);
    canvasGroup_->SetAlpha(0.0);
    canvasGroup_->SetActive(false);
    ResetInput();
}

void UserLessonCreateDialogue::SetConfirmEnabled(bool enabled)
{
    buttonConfirm_->SetInteractable(enabled);
    buttonConfirmIcon_->SetColor(enabled ? buttonConfirmIconColor : Dimmed(buttonConfirmIconColor));
}

void UserLessonCreateDialogue::ResetInput()
{
    // Once only: a second connect would run the handler twice per change, and reading the colour
    // again would pick up the dimmed one, so a factor of 0.4 would become 0.16 at the next
    // dimming.
    if (!isInit) {
        connect(inputField_, &InputElement::valueChanged, this, &UserLessonCreateDialogue::OnInputValueChanged);
        buttonConfirmIconColor = buttonConfirmIcon_->Color();
        isInit = true;
    }
    inputField_->SetTextWithoutNotify(QString());
    SetConfirmEnabled(false);
    const int count = users_ ? users_->GetUserLessonCount() : 0;
    const int max = users_ ? users_->maxUserLessons : 0;
    messageText_->SetText(UserLessonsLeftText(count, max));
}

void UserLessonCreateDialogue::Show()
{
    ResetInput();
    canvasGroup_->SetActive(true);
    Utility::FadeCanvasGroup(this, canvasGroup_, 0.25, true);
    StartRoutine(FocusInputFieldDelayed(0.25));
}

// The reset does not wait for the fade, so a caller has to read the name before hiding.
void UserLessonCreateDialogue::Hide()
{
    Utility::FadeCanvasGroup(this, canvasGroup_, 0.25, false);
    ResetInput();
}

Routine UserLessonCreateDialogue::FocusInputFieldDelayed(double delay)
{
    SetConfirmEnabled(false);
    co_await WaitSeconds{delay};
    inputField_->ActivateInputField();
}

// The field gets the filtered text back untrimmed, while the checks use the trimmed name: "2024"
// leaves confirm disabled and asks for a letter, "Tiere 2" enables it.
void UserLessonCreateDialogue::OnInputValueChanged(const QString& text)
{
    const QString filtered = Utility::FilterLessonName(text).left(kMaxLessonNameLength);
    if (filtered != inputField_->Text())
        inputField_->SetTextWithoutNotify(filtered);
    const QString name = filtered.trimmed();
    const bool usable = !name.isEmpty() && !Utility::IsDigitsOnly(name);
    SetConfirmEnabled(usable);
    const int count = users_ ? users_->GetUserLessonCount() : 0;
    const int max = users_ ? users_->maxUserLessons : 0;
    if (!filtered.isEmpty() && Utility::IsDigitsOnly(name))
        messageText_->SetText(tr("Der Name braucht mindestens einen Buchstaben."));
    else
        messageText_->SetText(UserLessonsLeftText(count, max));
}

void UserLessonCreateDialogue::OnClickConfirm()
{
    // A further click while the insert is still awaited would otherwise store the name a second
    // time.
    if (creating_)
        return;
    StartRoutine(CreateNewLesson());
}

void UserLessonCreateDialogue::OnClickCancel()
{
    Hide();
    if (onCancelled)
        onCancelled();
}

Routine UserLessonCreateDialogue::CreateNewLesson()
{
    const QString name = inputField_->Text().trimmed();
    if (!users_ || name.isEmpty() || Utility::IsDigitsOnly(name))
        co_return;
    // The limit again: a link may have added a lesson while the dialogue was open.
    if (users_->GetUserLessonCount() >= users_->maxUserLessons) {
        // Passing the limit as its own count leaves 0, which picks the refusal text; the dialogue
        // stays open.
        messageText_->SetText(UserLessonsLeftText(users_->maxUserLessons, users_->maxUserLessons));
        SetConfirmEnabled(false);
        co_return;
    }
    creating_ = true;
    SetConfirmEnabled(false);
    const int before = users_->GetUserLessonCount();
    co_await users_->UserLessonInsert(UserLesson(-1, name, {}));
    // The insert returns no result, so a grown count is the sign of success: 4 before and 5 after
    // gives the new id, still 4 gives -1. newestCreatedLessonId alone could belong to an earlier
    // lesson.
    const int32_t id = users_->GetUserLessonCount() > before ? users_->newestCreatedLessonId : -1;
    creating_ = false;
    // Runs for a refused insert as well. creating_ is already false and the input reset by the
    // time onConfirmed runs, so the callback may show the dialogue again.
    Hide();
    if (onConfirmed)
        onConfirmed(id);
}

// --- Share hand-over ---

ShareSheet& ShareSheet::Get()
{
    static ClipboardShareSheet clipboard;
    return replacement ? *replacement : clipboard;
}

ShareSheet* ShareSheet::Replace(ShareSheet* sheet)
{
    ShareSheet* previous = replacement;
    replacement = sheet;
    return previous;
}

// Only the link is copied; subject and message are ignored, so a paste yields the bare address.
QString ClipboardShareSheet::Share(const QString&, const QString&, const QString& link)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        Log::Debug(QStringLiteral("no clipboard to copy the share link to"));
        return QObject::tr("Der Link konnte nicht kopiert werden. Markiere ihn und kopiere ihn selbst.");
    }
    clipboard->setText(link);
    return QObject::tr("Link kopiert. Füge ihn in eine Nachricht oder E-Mail ein.");
}

// The message lists three addresses, while linkString carries just the desktop page for the
// clipboard, the input and the QR code. The type set here is what IsAppRecommendation reads.
void TextSharing::ShareAppText()
{
    shareType = ShareType::app;
    subjectString = QStringLiteral("Genuvo");
    messageString = QStringLiteral("Genuvo\n - Einfach deutsche Wortartikel lernen!\nHol es dir hier:\nAndroid: ")
                    + androidStoreLink + QStringLiteral("\niOS: ") + iosStoreLink + QStringLiteral("\nLinux: ")
                    + desktopPageLink;
    linkString = desktopPageLink;
}

// lessonBody is the full web link, not the bare code; it ends the message and is also the link
// handed over alone.
void TextSharing::ShareLessonTextSetup(const QString& lessonName, const QString& lessonBody)
{
    shareType = ShareType::lesson;
    subjectString = QStringLiteral("Genuvo Lektion: ") + lessonName;
    messageString = QStringLiteral("Ich möchte meine Genuvo Lektion mit dir teilen: ") + lessonName
                    + QLatin1Char('\n') + lessonBody;
    linkString = lessonBody;
}

QString TextSharing::ShareText()
{
    Log::Debug(QStringLiteral("SHARE subject: ") + subjectString);
    Log::Debug(QStringLiteral("SHARE message: ") + messageString);
    return ShareSheet::Get().Share(subjectString, messageString, linkString);
}

// --- UserLessonShareDialogue ---

UserLessonShareDialogue::UserLessonShareDialogue(QObject* parent, ShareSettings settings)
    : GameObject(parent), settings_(std::move(settings)),
      canvasGroup_(new InteractionGroup(this)),
      titleText_(new TextElement(canvasGroup_)),
      inputField_(new InputElement(canvasGroup_)),
      shareButton_(new ButtonElement(canvasGroup_)),
      mailButton_(new ButtonElement(canvasGroup_)),
      confirmButton_(new ButtonElement(canvasGroup_)),
      statusText_(new TextElement(canvasGroup_))
{
    shareButton_->SetLabel(tr("Link kopieren"));
    mailButton_->SetLabel(tr("Per E-Mail senden"));
    connect(mailButton_, &ButtonElement::clicked, this, &UserLessonShareDialogue::SendMail);
    confirmButton_->SetLabel(tr("Fertig"));
    // The texts are read at the click, so this one button serves both a lesson and the app
    // recommendation.
    connect(shareButton_, &ButtonElement::clicked, this, [this] { statusText_->SetText(sharingUtility.ShareText()); });
    connect(confirmButton_, &ButtonElement::clicked, this, &UserLessonShareDialogue::OnClickConfirm);
    // The field shows the link to select and copy; typing does not change it.
    connect(inputField_, &InputElement::valueChanged, this, [this](const QString& t) {
        if (t != sharingUtility.linkString)
            inputField_->SetTextWithoutNotify(sharingUtility.linkString);
    });
    canvasGroup_->SetAlpha(0.0);
    canvasGroup_->SetActive(false);
}

void UserLessonShareDialogue::Open(const QString& name, const QString& code)
{
    lessonName = name;
    text = code;
    Setup();
    canvasGroup_->SetActive(true);
    Utility::FadeCanvasGroup(this, canvasGroup_, 0.25, true);
}

void UserLessonShareDialogue::OpenAppRecommendation()
{
    sharingUtility.ShareAppText();
    lessonName.clear();
    text.clear();
    titleText_->SetText(tr("Genuvo weiterempfehlen"));
    inputField_->SetTextWithoutNotify(sharingUtility.linkString);
    statusText_->SetText(tr("Wer den Link öffnet, findet Genuvo für Linux, Android und iOS."));
    if (qrText_ != sharingUtility.linkString) {
        qrText_ = sharingUtility.linkString;
        emit qrTextChanged();
    }
    canvasGroup_->SetActive(true);
    Utility::FadeCanvasGroup(this, canvasGroup_, 0.25, true);
}

void UserLessonShareDialogue::Setup()
{
    const QString body = LessonBody();
    titleText_->SetText(tr("„%1“ teilen").arg(lessonName));
    inputField_->SetTextWithoutNotify(body);
    statusText_->SetText(tr("Wer den Link öffnet, bekommt die Lektion in Genuvo."));
    // Also sets the type back to lesson after an app recommendation.
    sharingUtility.ShareLessonTextSetup(lessonName, body);
    // Notifies only for a changed link, so opening the same lesson twice does not refresh the QR
    // code.
    if (qrText_ != body) {
        qrText_ = body;
        emit qrTextChanged();
    }
}

QString UserLessonShareDialogue::MailUrl() const
{
    return HyperlinkButtonMail::MailAddress(QString(), sharingUtility.subjectString, sharingUtility.messageString);
}

bool UserLessonShareDialogue::SendMail()
{
    Log::Debug(QStringLiteral("SHARE by mail: ") + sharingUtility.subjectString);
    // MailUrl is already escaped; strict parsing takes it as it is instead of trying to repair it.
    const bool opened = UrlOpener::Get().Open(QUrl(MailUrl(), QUrl::StrictMode));
    statusText_->SetText(opened ? tr("Dein E-Mail-Programm öffnet eine Nachricht mit dem Link.")
                                : tr("Es ließ sich kein E-Mail-Programm öffnen. Kopiere den Link und schicke ihn selbst."));
    return opened;
}

void UserLessonShareDialogue::Hide() { Utility::FadeCanvasGroup(this, canvasGroup_, 0.25, false); }

void UserLessonShareDialogue::OnClickConfirm()
{
    Hide();
    if (onConfirmed)
        onConfirmed();
}

} // namespace gv
