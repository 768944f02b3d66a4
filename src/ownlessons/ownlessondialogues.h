#pragma once
// The own-lesson dialogues of the menu: creating a lesson by name (UserLessonCreateDialogue) and
// sharing one as a link (UserLessonShareDialogue, with the hand-over TextSharing / ShareSheet).
// The menu opens and closes them; they decide what may be typed and what is stored or sent.
//
//   auto* create = new UserLessonCreateDialogue(root, userLessonManager);
//   create->onConfirmed = [menu](int32_t id) { ... fade out, reload, open lesson `id` ... };
//   create->onCancelled = [menu] { ... fade out ... };
//   create->Show();                    // empty input, confirm disabled, focus after 0.25 s
//
//   auto* share = new UserLessonShareDialogue(root);
//   share->Open(lesson.name, Utility::EncodeUserLessonToBase64(lesson.name, lesson.lessonWords));
//   share->shareButton->Click();       // copies the web link to the clipboard (desktop), says so
//   share->mailButton->Click();        // a mail with subject and message (UrlOpener, mailto:)
//   share->QrText();                   // the web link, drawn as a QR code by the view (qrcode.h)
//
// Names: the input keeps the first run of the name characters (kNameCharacterClass) and at most
// kMaxLessonNameLength of them; confirm is enabled only for a name with a letter that is not blank
// (digits only, empty or blanks only are refused), the stored name is trimmed, and the limit
// maxUserLessons is checked again at confirm.
#include "ownlessons/sharecode.h"
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace gv {

class UserLessonManager;

// "Du kannst noch 3 eigene Übungen hinzufügen." and its forms for the own lessons left.
QString UserLessonsLeftText(int count, int maxUserLessons);

class UserLessonCreateDialogue : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the menu")
    Q_PROPERTY(gv::InteractionGroup* canvasGroup READ CanvasGroup CONSTANT)
    Q_PROPERTY(gv::InputElement* inputField READ InputField CONSTANT)
    Q_PROPERTY(gv::ButtonElement* buttonConfirm READ ButtonConfirm CONSTANT)
    Q_PROPERTY(gv::ImageElement* buttonConfirmIcon READ ButtonConfirmIcon CONSTANT)
    Q_PROPERTY(gv::ButtonElement* buttonCancel READ ButtonCancel CONSTANT)
    Q_PROPERTY(gv::TextElement* messageText READ MessageText CONSTANT)

public:
    UserLessonCreateDialogue(QObject* parent, UserLessonManager* users);

    // Called with the id of the stored lesson (-1 when the store refused it) / on cancel.
    std::function<void(int32_t)> onConfirmed;
    std::function<void()> onCancelled;

    // Resets (empty input, confirm disabled and dimmed), shows and focuses the input after 0.25 s.
    void Show();
    // Hides and resets.
    void Hide();
    Routine FocusInputFieldDelayed(double delay);
    void OnInputValueChanged(const QString& text);
    Q_INVOKABLE void OnClickConfirm();
    Q_INVOKABLE void OnClickCancel();
    Routine CreateNewLesson();

    InteractionGroup* CanvasGroup() const { return canvasGroup_; }
    InputElement* InputField() const { return inputField_; }
    ButtonElement* ButtonConfirm() const { return buttonConfirm_; }
    ImageElement* ButtonConfirmIcon() const { return buttonConfirmIcon_; }
    ButtonElement* ButtonCancel() const { return buttonCancel_; }
    TextElement* MessageText() const { return messageText_; }
    bool Creating() const { return creating_; }

private:
    void SetConfirmEnabled(bool enabled);
    void ResetInput();

    QPointer<UserLessonManager> users_;
    InteractionGroup* canvasGroup_;
    InputElement* inputField_;
    ButtonElement* buttonConfirm_;
    ImageElement* buttonConfirmIcon_;
    ButtonElement* buttonCancel_;
    TextElement* messageText_;
    QColor buttonConfirmIconColor;
    bool isInit = false;
    bool creating_ = false;
};

// The system's share hand-over. On the desktop the link goes to the clipboard.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Hands over subject, message and the link alone; returns the German line that tells the
    // learner what happened.
    virtual QString Share(const QString& subject, const QString& message, const QString& link) = 0;

    static ShareSheet& Get();
    // nullptr goes back to the clipboard; returns the replacement installed before.
    static ShareSheet* Replace(ShareSheet* sheet);
};

class ClipboardShareSheet : public ShareSheet {
public:
    QString Share(const QString& subject, const QString& message, const QString& link) override;
};

// Tests: records each hand-over.
class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        QString subject, message, link;
    };
    QString Share(const QString& subject, const QString& message, const QString& link) override
    {
        shared.push_back({subject, message, link});
        return QStringLiteral("Link kopiert");
    }
    std::vector<Shared> shared;
};

// The texts that are sent (lesson or app recommendation), and the hand-over.
class TextSharing {
public:
    enum class ShareType { app = 0, lesson = 1 };
    ShareType shareType = ShareType::lesson;
    QString subjectString;
    QString messageString;
    QString linkString;
    QString androidStoreLink = QStringLiteral("https://play.google.com/store/apps/details?id=org.genuvo.Genuvo");
    QString iosStoreLink = QStringLiteral("https://apps.apple.com/app/genuvo");
    // The desktop's page (Linux): the link the recommendation hands over and draws as a QR code.
    QString desktopPageLink = QStringLiteral("https://codeberg.org/genuvo/genuvo");

    void ShareAppText();
    void ShareLessonTextSetup(const QString& lessonName, const QString& lessonBody);
    // Logs and hands over; returns the line for the learner.
    QString ShareText();
};

class UserLessonShareDialogue : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the menu")
    Q_PROPERTY(gv::InteractionGroup* canvasGroup READ CanvasGroup CONSTANT)
    Q_PROPERTY(gv::TextElement* titleText READ TitleText CONSTANT)
    Q_PROPERTY(gv::InputElement* inputField READ InputField CONSTANT)
    Q_PROPERTY(gv::ButtonElement* shareButton READ ShareButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* mailButton READ MailButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* confirmButton READ ConfirmButton CONSTANT)
    Q_PROPERTY(gv::TextElement* statusText READ StatusText CONSTANT)
    Q_PROPERTY(QString qrText READ QrText NOTIFY qrTextChanged)

public:
    explicit UserLessonShareDialogue(QObject* parent = nullptr, ShareSettings settings = {});

    QString lessonName;
    QString text; // the share code
    TextSharing sharingUtility;
    std::function<void()> onConfirmed; // the menu closes the dialogue

    // lessonName and text, then Setup() and show.
    void Open(const QString& name, const QString& code);
    // The same dialogue for the app itself: its page as the link, the recommendation as the text.
    void OpenAppRecommendation();
    bool IsAppRecommendation() const { return sharingUtility.shareType == TextSharing::ShareType::app; }
    // The lesson body (share page address + code) into the input and the sharing texts.
    void Setup();
    void Hide();
    Q_INVOKABLE void OnClickConfirm();
    // The mail: no recipient, subject and message escaped (HyperlinkButtonMail::MailAddress),
    // opened through the app's URL opener. Returns whether a mail program took it.
    bool SendMail();
    // The mailto: address SendMail opens.
    QString MailUrl() const;

    QString LessonBody() const { return settings_.sharePageAddress + text; }
    QString QrText() const { return qrText_; }
    ButtonElement* MailButton() const { return mailButton_; }
    InteractionGroup* CanvasGroup() const { return canvasGroup_; }
    TextElement* TitleText() const { return titleText_; }
    InputElement* InputField() const { return inputField_; }
    ButtonElement* ShareButton() const { return shareButton_; }
    ButtonElement* ConfirmButton() const { return confirmButton_; }
    TextElement* StatusText() const { return statusText_; }

private:
    ShareSettings settings_;
    InteractionGroup* canvasGroup_;
    TextElement* titleText_;
    InputElement* inputField_;
    ButtonElement* shareButton_;
    ButtonElement* mailButton_;
    ButtonElement* confirmButton_;
    TextElement* statusText_;
    QString qrText_;

signals:
    void qrTextChanged();
};

} // namespace gv
