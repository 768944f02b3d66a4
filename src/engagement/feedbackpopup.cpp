/*
 * Walks the learner through a word report and turns the answers into a mail. The popup shows one
 * panel at a time; button clicks either switch panels through ShowPanel or start a report. A
 * report reads the word and lesson stored by SetReportContext, so that call has to come first. It
 * then passes its text to SetupMailContents, and SendEmail builds the address from the result.
 * Whether the address could be opened decides between the thanks panel and the failure panel with
 * its clipboard copy.
 */
#include "engagement/feedbackpopup.h"

#include "engagement/hyperlinkbuttonmail.h"
#include "engagement/rateappmanager.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/system.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

namespace gv {

Q_LOGGING_CATEGORY(lcFeedback, "genuvo.feedback")

// --- Clipboard ------------------------------------------------------------------------------------

namespace {
// Not owned: whoever installs a replacement keeps it alive until it is replaced again. Null
// selects the system clipboard.
TextClipboard* g_clipboard = nullptr;
} // namespace

TextClipboard& TextClipboard::Get()
{
    // Created at the first call and then reused. The replacement is checked on each call, so a
    // swap takes effect with the next Get().
    static SystemTextClipboard system;
    return g_clipboard ? *g_clipboard : system;
}

TextClipboard* TextClipboard::Replace(TextClipboard* clipboard)
{
    // Handing back the old pointer lets ScopedTextClipboard restore it, so nested scopes unwind in
    // the right order.
    TextClipboard* previous = g_clipboard;
    g_clipboard = clipboard;
    return previous;
}

void SystemTextClipboard::SetText(const QString& text)
{
    // The clipboard belongs to the GUI application; with a plain QCoreApplication, or no
    // application, the cast gives null and the text is dropped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

// --- Language buttons -----------------------------------------------------------------------------

QString FeedbackLanguageButton::GermanName(int language)
{
    // The position is the language number and has to match the table in LanguageCode: 5 is
    // "Englisch" here and "en" there. Reordering one table alone would put a wrong language in the
    // mail. A list that is too short still compiles and leaves null entries at its end.
    static const char* const names[kLanguageCount] = {
        "Katalanisch", "Kroatisch", "Tschechisch", "Dänisch", "Niederländisch", "Englisch",
        "Finnisch", "Französisch", "Ungarisch", "Isländisch", "Italienisch", "Latein",
        "Lettisch", "Norwegisch", "Polnisch", "Portugiesisch", "Rumänisch", "Slowakisch",
        "Slowenisch", "Spanisch", "Schwedisch", "Türkisch"};
    if (language < 0 || language >= kLanguageCount)
        return {};
    return QString::fromUtf8(names[language]);
}

FeedbackLanguageButton::FeedbackLanguageButton(QObject* parent, FeedbackPopup* popup, int language)
    : GameObject(parent)
    , FeedbackPopupRef(popup)
    , myLanguage(language)
    , button_(new ButtonElement(this))
{
    button_->SetLabel(FeedbackLanguageButton::GermanName(language));
    connect(button_, &ButtonElement::clicked, this, [this] { OnClick(); });
}

QString FeedbackLanguageButton::LanguageCode(int language)
{
    static const char* const codes[kLanguageCount] = {"ca", "hr", "cs", "da", "nl", "en", "fi", "fr",
                                                      "hu", "is", "it", "la", "lv", "no", "pl", "pt",
                                                      "ro", "sk", "sl", "es", "sv", "tr"};
    if (language < 0 || language >= kLanguageCount)
        return QStringLiteral("default");
    return QString::fromLatin1(codes[language]);
}

void FeedbackLanguageButton::OnClick()
{
    // A button made without a popup ignores the click.
    if (FeedbackPopupRef)
        FeedbackPopupRef->SetupTranslationLanguage(LanguageCode(myLanguage));
}

// --- The popup ------------------------------------------------------------------------------------

const QString FeedbackPopup::translationFilter = QString::fromUtf8(
    "([A-Za-zäöüÄÖÜβßéÉèÈêÊàÀáÁâÂçÇíÍōŌãÃóÓûÛôÔåÅœŒñαīîč@ūē&ïÎłſγ,-.’' ]+)");

// Members are initialised in the order the header declares them, not the order written here. The
// dialogues have to stay declared before the controls, which take them as parents.
FeedbackPopup::FeedbackPopup(QObject* parent, Hooks hooks)
    : GameObject(parent)
    , mainDialogue(new InteractionGroup(this))
    , languageDialogue(new InteractionGroup(this))
    , translationDialogue(new InteractionGroup(this))
    , thanksDialogue(new InteractionGroup(this))
    , failedDialogue(new InteractionGroup(this))
    , translationInputField(new InputElement(translationDialogue))
    , doesntFitButton(new ButtonElement(mainDialogue))
    , wrongArticleButton(new ButtonElement(mainDialogue))
    , wrongTranslationButton(new ButtonElement(mainDialogue))
    , languageBackButton(new ButtonElement(languageDialogue))
    , translationBackButton(new ButtonElement(translationDialogue))
    , sendTranslationButton(new ButtonElement(translationDialogue))
    , hooks_(std::move(hooks))
{
    doesntFitButton->SetLabel(QStringLiteral("Wort passt nicht zur Lektion"));
    wrongArticleButton->SetLabel(QStringLiteral("Falscher Artikel"));
    wrongTranslationButton->SetLabel(QStringLiteral("Falsche Übersetzung"));
    languageBackButton->SetLabel(QStringLiteral("Zurück"));
    translationBackButton->SetLabel(QStringLiteral("Zurück"));
    sendTranslationButton->SetLabel(QStringLiteral("Senden"));
    translationInputField->SetHintText(QStringLiteral("Richtige Übersetzung"));
    translationInputField->SetCharacterLimit(100);
    // Appended in ascending order, so the position in the list equals the language number.
    for (int i = 0; i < kLanguageCount; ++i)
        languageButtons_.append(new FeedbackLanguageButton(languageDialogue, this, i));

    connect(doesntFitButton, &ButtonElement::clicked, this, [this] { ClickDoesntFitLesson(); });
    connect(wrongArticleButton, &ButtonElement::clicked, this, [this] { ClickWrongArticle(); });
    // This button sends nothing yet; the mail waits until a language is chosen and the translation
    // is entered.
    connect(wrongTranslationButton, &ButtonElement::clicked, this, [this] {
        OnClickAudioForward();
        ShowPanel(LanguagePanel);
    });
    connect(languageBackButton, &ButtonElement::clicked, this, [this] {
        OnClickAudioBack();
        ShowPanel(MainPanel);
    });
    connect(translationBackButton, &ButtonElement::clicked, this, [this] {
        OnClickAudioBack();
        ShowPanel(LanguagePanel);
    });
    connect(sendTranslationButton, &ButtonElement::clicked, this, [this] { ClickWrongTranslation(); });
    connect(translationInputField, &InputElement::valueChanged, this, [this](const QString& t) { OnInputValueChanged(t); });
    // panel_ already starts as MainPanel, so this sets up the groups without emitting
    // panelChanged.
    ShowPanel(MainPanel);
}

// Keeps copies that are read when a report is clicked. Call it again whenever the word or round
// changes, or the mail names the previous one.
void FeedbackPopup::SetReportContext(const Word& word, const QString& book, const QString& chapter,
                                     const QString& lesson)
{
    word_ = word;
    book_ = book;
    chapter_ = chapter;
    lesson_ = lesson;
}

// Goes through all five groups each time, so exactly one ends up active whatever the state before.
// The signal is sent only on a real change, after panel_ is set, so listeners read the new value.
void FeedbackPopup::ShowPanel(Panel panel)
{
    const std::pair<InteractionGroup*, Panel> panels[] = {
        {mainDialogue, MainPanel}, {languageDialogue, LanguagePanel}, {translationDialogue, TranslationPanel},
        {thanksDialogue, ThanksPanel}, {failedDialogue, FailedPanel}};
    for (const auto& [group, which] : panels) {
        group->SetActive(which == panel);
        group->SetAlpha(which == panel ? 1.0 : 0.0);
    }
    if (panel_ != panel) {
        panel_ = panel;
        emit panelChanged();
    }
}

// Drops text left from an earlier visit. The chosen language code stays until another is picked.
void FeedbackPopup::OnShown()
{
    translationInputField->SetTextWithoutNotify(QString());
    ShowPanel(MainPanel);
}

// The pattern is not anchored, so text is cut at the first character outside the set and anything
// before the first run is skipped: "12Haus3" gives "Haus", and "rot1blau" gives "rot".
QString FeedbackPopup::FilterTranslation(const QString& text)
{
    static const QRegularExpression filter(translationFilter);
    const QRegularExpressionMatch m = filter.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

void FeedbackPopup::OnInputValueChanged(const QString& text)
{
    const QString filtered = FilterTranslation(text);
    // Written back without the change signal, otherwise the correction would call this handler
    // again. Typing "1" after "Haus" puts "Haus" back.
    if (filtered != text)
        translationInputField->SetTextWithoutNotify(filtered);
}

void FeedbackPopup::SetupTranslationLanguage(const QString& lang)
{
    translationLanguage = lang;
    emit translationLanguageChanged();
    OnClickAudioForward();
    translationInputField->SetTextWithoutNotify(QString());
    ShowPanel(TranslationPanel);
    // The popup is passed as a parameter, not captured: parameters are copied into the coroutine,
    // while captures would vanish with the temporary lambda at the first wait.
    StartRoutine([](FeedbackPopup* self) -> Routine {
        co_await WaitSeconds{0.25};
        // The learner may have pressed back during the wait; then the hidden input must not take
        // the focus.
        if (self->panel_ == TranslationPanel)
            self->translationInputField->ActivateInputField();
    }(this));
}

// Finds the name by comparing codes, so "tr" leads to button 21 and "Türkisch". Before a choice,
// or for an unknown code such as "default", the result is empty.
QString FeedbackPopup::TranslationLanguageName() const
{
    for (const FeedbackLanguageButton* b : languageButtons_) {
        if (FeedbackLanguageButton::LanguageCode(b->myLanguage) == translationLanguage)
            return FeedbackLanguageButton::GermanName(b->myLanguage);
    }
    return {};
}

QList<QObject*> FeedbackPopup::LanguageButtonObjects() const
{
    // A list of derived pointers does not convert to QList<QObject*>, which QML needs, so the
    // pointers are copied one by one.
    QList<QObject*> list;
    for (FeedbackLanguageButton* b : languageButtons_)
        list.append(b);
    return list;
}

QString FeedbackPopup::GetWordInfo() const
{
    // Genus 0 is "der" and 1 is "die"; every other value falls through to "das".
    const QString article = word_.genus == 0   ? QStringLiteral("der")
                            : word_.genus == 1 ? QStringLiteral("die")
                                               : QStringLiteral("das");
    return QStringLiteral("Wort: [ ") + QString::number(word_.index) + QStringLiteral(" ] ") + article +
           QLatin1Char(' ') + word_.lemma + QStringLiteral("\n\n");
}

// Adds no separator before "Buch:", so the text passed in has to end with its own blank line, as
// GetWordInfo's does.
QString FeedbackPopup::AppendBookChapterLesson(const QString& text) const
{
    return text + QStringLiteral("Buch: ") + book_ + QStringLiteral("\nKapitel: ") + chapter_ +
           QStringLiteral("\nLektion: ") + lesson_;
}

void FeedbackPopup::ClickDoesntFitLesson()
{
    // The contents have to be set before SendEmail, which reads the stored fields. The article
    // report differs only in its subject.
    SetupMailContents(QStringLiteral("Wortfeedback: Lektion"), AppendBookChapterLesson(GetWordInfo()));
    SendEmail();
}

void FeedbackPopup::ClickWrongArticle()
{
    SetupMailContents(QStringLiteral("Wortfeedback: Artikel"), AppendBookChapterLesson(GetWordInfo()));
    SendEmail();
}

void FeedbackPopup::ClickWrongTranslation()
{
    // The field holds filtered text already; filter again for text set without the change event.
    const QString typed = FilterTranslation(translationInputField->Text());
    // The language goes in as its code, not its German name: for Slovenian the lines read
    // "Sprache: sl" and "Übersetzung: " with the typed word.
    const QString text = GetWordInfo() + QStringLiteral("Sprache: ") + translationLanguage +
                         QStringLiteral("\nÜbersetzung: ") + typed + QStringLiteral("\n\n");
    SetupMailContents(QStringLiteral("Wortfeedback: Übersetzung"), AppendBookChapterLesson(text));
    SendEmail();
}

// Sets the escaped and plain pairs together, so the address and the clipboard text describe the
// same report. "Wortfeedback: Lektion" becomes "Wortfeedback%3a%20Lektion" in subject.
void FeedbackPopup::SetupMailContents(const QString& s, const QString& b)
{
    plainSubject = s;
    plainBody = b;
    subject = HyperlinkButtonMail::MyEscapeURL(s);
    body = HyperlinkButtonMail::MyEscapeURL(b);
}

QString FeedbackPopup::MailUrl() const
{
    // subject and body are already escaped; escaping them again would turn "%20" into "%2520". The
    // address is inserted as it is.
    return QStringLiteral("mailto:") + feedbackAddress + QStringLiteral("?subject=") + subject +
           QStringLiteral("&body=") + body;
}

bool FeedbackPopup::SendEmail()
{
    const QUrl url(MailUrl(), QUrl::StrictMode);
    // Success means the opener accepted the address, not that the learner sent the mail.
    if (UrlOpener::Get().Open(url)) {
        OnClickAudioForward();
        ShowPanel(ThanksPanel);
        return true;
    }
    // No mail program took it: the learner can still send it by hand.
    qCWarning(lcFeedback) << "No mail program opened the feedback mail";
    // Uses the plain texts, since the escaped ones would be unreadable when pasted. The recipient
    // and subject lines come first, then a blank line and the body.
    TextClipboard::Get().SetText(QStringLiteral("An: ") + feedbackAddress + QStringLiteral("\nBetreff: ") +
                                 plainSubject + QStringLiteral("\n\n") + plainBody);
    ShowPanel(FailedPanel);
    return false;
}

void FeedbackPopup::OnClickAudioForward()
{
    // Hooks are optional, and calling an empty std::function throws, so each one is tested before
    // use.
    if (hooks_.playSound)
        hooks_.playSound(a_OnClickForward);
}

void FeedbackPopup::OnClickAudioBack()
{
    if (hooks_.playSound)
        hooks_.playSound(a_OnClickBack);
}

// Leaves the panel as it is; OnShown resets it at the next opening.
void FeedbackPopup::DialogueClose()
{
    if (hooks_.close)
        hooks_.close();
}

// --- Link buttons ---------------------------------------------------------------------------------

HyperlinkButton::HyperlinkButton(QObject* parent, QString url)
    : GameObject(parent)
    , myURL(std::move(url))
{
}

bool HyperlinkButton::OpenURL() { return UrlOpener::Get().Open(QUrl(myURL)); }

HyperlinkButtonRate::HyperlinkButtonRate(QObject* parent)
    : GameObject(parent)
{
}

void HyperlinkButtonRate::OpenURL()
{
    // Looked up on each click, because the manager may come or go while this button exists.
    if (RateAppManager* rate = RateAppManager::Instance()) {
        rate->OpenProjectPage();
        return;
    }
    UrlOpener::Get().Open(QUrl(projectPageAddress));
}

} // namespace gv
