#pragma once
// Feedback by mail. During a round the learner reports a problem with the word on screen
// (FeedbackPopup): it does not fit the lesson, its article is wrong, or a translation is wrong
// (then with the language, FeedbackLanguageButton, and the right translation typed in). The mail
// program opens with a filled mail to the feedback address; the app has no server of its own.
// Small link buttons open the project page (HyperlinkButtonRate) or any address (HyperlinkButton).
//
//   auto* popup = new FeedbackPopup(group, {...hooks...});
//   popup->SetReportContext(word, round.bookName, round.chapterName, round.lessonName);
//   popup->OnShown();                  // the main panel
//   popup->wrongArticleButton->Click(); // the mail opens; the thanks panel shows
//
// Panels: main (three reports) -> language (22 buttons) -> translation (text input, send) ->
// thanks. Back returns from the language panel to the main panel and from the translation panel
// to the language panel. When no mail program takes the mail, the failure panel shows the
// address instead, and subject and body are on the clipboard to paste into any mail.
//
// Subject and body are escaped with HyperlinkButtonMail::MyEscapeURL, so nothing typed can end
// the address, start another header or add recipients.
#include "engagement/rateappmanager.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "records/word.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace gv {

class FeedbackPopup;

// Puts a text on the system clipboard.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual void SetText(const QString& text) = 0;

    static TextClipboard& Get();
    // nullptr goes back to the system clipboard; returns the replacement installed before.
    static TextClipboard* Replace(TextClipboard* clipboard);
};

// QGuiApplication::clipboard() (nothing without a QGuiApplication).
class SystemTextClipboard : public TextClipboard {
public:
    void SetText(const QString& text) override;
};

// Tests: keeps the last text.
class RecordingTextClipboard : public TextClipboard {
public:
    void SetText(const QString& text) override { texts.append(text); }
    QList<QString> texts;
};

class ScopedTextClipboard {
public:
    explicit ScopedTextClipboard(TextClipboard* clipboard) : previous_(TextClipboard::Replace(clipboard)) {}
    ~ScopedTextClipboard() { TextClipboard::Replace(previous_); }
    ScopedTextClipboard(const ScopedTextClipboard&) = delete;
    ScopedTextClipboard& operator=(const ScopedTextClipboard&) = delete;

private:
    TextClipboard* previous_;
};

// One language of the translation report.
class FeedbackLanguageButton : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Language buttons belong to the feedback popup")
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)
    Q_PROPERTY(int myLanguage READ MyLanguage CONSTANT)

public:
    FeedbackLanguageButton(QObject* parent, FeedbackPopup* popup, int language);

    FeedbackPopup* FeedbackPopupRef;
    int myLanguage;

    ButtonElement* Button() const { return button_; }
    int MyLanguage() const { return myLanguage; }
    // "Katalanisch" ... "Türkisch"; empty outside 0 to 21.
    static QString GermanName(int language);
    // The code of myLanguage ("ca" ... "tr"), "default" outside 0 to 21.
    static QString LanguageCode(int language);
    // FeedbackPopupRef->SetupTranslationLanguage(LanguageCode(myLanguage)).
    void OnClick();

private:
    ButtonElement* button_;
};

class FeedbackPopup : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The feedback popup belongs to the word-feedback dialogue")
    Q_PROPERTY(gv::InteractionGroup* mainDialogue READ MainDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* languageDialogue READ LanguageDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* translationDialogue READ TranslationDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* thanksDialogue READ ThanksDialogue CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* failedDialogue READ FailedDialogue CONSTANT)
    Q_PROPERTY(gv::InputElement* translationInputField READ TranslationInputField CONSTANT)
    Q_PROPERTY(gv::ButtonElement* doesntFitButton READ DoesntFitButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* wrongArticleButton READ WrongArticleButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* wrongTranslationButton READ WrongTranslationButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* languageBackButton READ LanguageBackButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* translationBackButton READ TranslationBackButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* sendTranslationButton READ SendTranslationButton CONSTANT)
    Q_PROPERTY(QList<QObject*> languageButtons READ LanguageButtonObjects CONSTANT)
    Q_PROPERTY(QString translationLanguageName READ TranslationLanguageName NOTIFY translationLanguageChanged)
    Q_PROPERTY(QString feedbackAddress READ FeedbackAddress CONSTANT)
    Q_PROPERTY(int panel READ CurrentPanel NOTIFY panelChanged)

public:
    enum Panel { MainPanel = 0, LanguagePanel, TranslationPanel, ThanksPanel, FailedPanel };
    Q_ENUM(Panel)

    struct Hooks {
        std::function<void(const QString& clip)> playSound; // the effect player
        std::function<void()> close;                        // closes the word-feedback dialogue
    };

    // The feedback e-mail address (a setting of the deployment).
    static constexpr const char* defaultFeedbackAddress = "feedback@genuvo.org";
    // "([A-Za-zäöü...’' ]+)": the own-lesson name characters without the digits.
    static const QString translationFilter;

    FeedbackPopup(QObject* parent, Hooks hooks = {});

    // The word and the lesson the reports are about (the word on screen, the current round).
    void SetReportContext(const Word& word, const QString& book, const QString& chapter, const QString& lesson);

    // The popup was shown: the main panel, the others hidden.
    void OnShown();
    // The first run of filter characters in `text` (empty if none).
    static QString FilterTranslation(const QString& text);
    void OnInputValueChanged(const QString& text);
    // Stores the language code, hides the language panel, plays the forward sound, clears the
    // input, shows the translation panel and, after 0.25 s, focuses the input.
    void SetupTranslationLanguage(const QString& lang);

    Q_INVOKABLE void ClickDoesntFitLesson();
    Q_INVOKABLE void ClickWrongArticle();
    Q_INVOKABLE void ClickWrongTranslation();
    // subject = MyEscapeURL(s), body = MyEscapeURL(b); the plain texts are kept for the clipboard.
    void SetupMailContents(const QString& s, const QString& b);
    // Opens the mail. True when the mail program took it: the thanks panel; otherwise the failure
    // panel with the address, and subject and body on the clipboard.
    bool SendEmail();
    QString MailUrl() const;
    void OnClickAudioForward();
    void OnClickAudioBack();
    Q_INVOKABLE void DialogueClose();

    // "Wort: [ 190 ] das Essen\n\n"
    QString GetWordInfo() const;
    // text + "Buch: A1\nKapitel: Essen\nLektion: Obst"
    QString AppendBookChapterLesson(const QString& text) const;

    InteractionGroup* MainDialogue() const { return mainDialogue; }
    InteractionGroup* LanguageDialogue() const { return languageDialogue; }
    InteractionGroup* TranslationDialogue() const { return translationDialogue; }
    InteractionGroup* ThanksDialogue() const { return thanksDialogue; }
    InteractionGroup* FailedDialogue() const { return failedDialogue; }
    InputElement* TranslationInputField() const { return translationInputField; }
    ButtonElement* DoesntFitButton() const { return doesntFitButton; }
    ButtonElement* WrongArticleButton() const { return wrongArticleButton; }
    ButtonElement* WrongTranslationButton() const { return wrongTranslationButton; }
    ButtonElement* LanguageBackButton() const { return languageBackButton; }
    ButtonElement* TranslationBackButton() const { return translationBackButton; }
    ButtonElement* SendTranslationButton() const { return sendTranslationButton; }
    const QList<FeedbackLanguageButton*>& LanguageButtons() const { return languageButtons_; }
    QList<QObject*> LanguageButtonObjects() const;
    QString TranslationLanguageName() const;
    QString FeedbackAddress() const { return feedbackAddress; }
    int CurrentPanel() const { return panel_; }

    InteractionGroup* mainDialogue;
    InteractionGroup* languageDialogue;
    InteractionGroup* translationDialogue;
    InteractionGroup* thanksDialogue;
    InteractionGroup* failedDialogue;
    InputElement* translationInputField;
    ButtonElement* doesntFitButton;
    ButtonElement* wrongArticleButton;
    ButtonElement* wrongTranslationButton;
    ButtonElement* languageBackButton;
    ButtonElement* translationBackButton;
    ButtonElement* sendTranslationButton;
    QString subject = QStringLiteral("subject");
    QString body = QStringLiteral("body");
    QString plainSubject;
    QString plainBody;
    QString translationLanguage;
    QString feedbackAddress = QString::fromLatin1(defaultFeedbackAddress);
    QString a_OnClickForward = QStringLiteral("forward");
    QString a_OnClickBack = QStringLiteral("backward");

signals:
    void panelChanged();
    void translationLanguageChanged();

private:
    void ShowPanel(Panel panel);
    Hooks hooks_;
    QList<FeedbackLanguageButton*> languageButtons_;
    Word word_;
    QString book_, chapter_, lesson_;
    int panel_ = MainPanel;
};

// Opens `myURL` with the system.
class HyperlinkButton : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Link buttons belong to their screen controller")
    Q_PROPERTY(QString myURL MEMBER myURL CONSTANT)

public:
    explicit HyperlinkButton(QObject* parent = nullptr, QString url = {});
    QString myURL;
    Q_INVOKABLE bool OpenURL();
};

// Opens the project's page (where the app is rated and feedback is collected).
class HyperlinkButtonRate : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Link buttons belong to their screen controller")

public:
    explicit HyperlinkButtonRate(QObject* parent = nullptr);
    // Opens the project page: the rating manager's (RateAppManager::OpenProjectPage) while it
    // lives, else projectPageAddress.
    Q_INVOKABLE void OpenURL();
    QString projectPageAddress = QString::fromLatin1(RateAppManager::defaultProjectPage);
};

} // namespace gv
