/*
 * Fills the quiz's word card with one word and, as a separate step, decides which of its rows can
 * be seen. ResetForRound hides the rows and the details area, Fill writes the texts without
 * revealing the rows, and DisplayDataPanels and SetScrollArea then reveal and open the card. A
 * rule hint or gender note has to be set after Fill, because Fill clears both. Translation rows
 * read their language's flag in Init, and the card passes over rows whose flag is off.
 */
#include "quiz/wordcard.h"

#include "platform/log.h"
#include "platform/system.h"

#include <QUrl>

namespace gv {

namespace {

QString OrDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

// Rows start inactive, so none shows its labels before DisplayDataPanels turns it on.
InteractionGroup* Row(QObject* parent)
{
    auto* row = new InteractionGroup(parent);
    row->SetActive(false);
    return row;
}

} // namespace

// --- WordPanelTranslation ---

WordPanelTranslation::WordPanelTranslation(QObject* parent, int myLanguage, std::function<bool(int)> languageEnabled)
    : GameObject(parent)
    , myText_(new TextElement(this))
    , myLanguage_(myLanguage)
    , languageEnabled_(std::move(languageEnabled))
{
    Init();
}

QString WordPanelTranslation::LanguageLabel() const
{
    // The order must match the language numbers, since myLanguage_ is the index: 0 gives
    // Katalanisch, 5 Englisch, 21 Türkisch. A number outside the table gives an empty label.
    static const char* const labels[kLanguageCount] = {
        "Katalanisch", "Kroatisch", "Tschechisch", "Dänisch", "Niederländisch", "Englisch",
        "Finnisch", "Französisch", "Ungarisch", "Isländisch", "Italienisch", "Latein",
        "Lettisch", "Norwegisch", "Polnisch", "Portugiesisch", "Rumänisch", "Slowakisch",
        "Slowenisch", "Spanisch", "Schwedisch", "Türkisch"};
    if (myLanguage_ < 0 || myLanguage_ >= kLanguageCount)
        return {};
    return QString::fromUtf8(labels[myLanguage_]);
}

// An out-of-range language is not passed to the callback, and a missing callback counts as "not
// chosen". Init can hide the row but does not show it: a row that becomes enabled waits for the
// next DisplayDataPanels(true).
void WordPanelTranslation::Init()
{
    const bool wasEnabled = isEnabled_;
    if (myLanguage_ < 0 || myLanguage_ >= kLanguageCount) {
        Log::Debug(QStringLiteral("NOTHING"));
        if (!isEnabled_)
            SetActive(false);
        return;
    }
    isEnabled_ = languageEnabled_ ? languageEnabled_(myLanguage_) : false;
    if (!isEnabled_)
        SetActive(false);
    if (wasEnabled != isEnabled_)
        emit enabledChanged();
}

void WordPanelTranslation::SetText(const Word& wordData)
{
    if (myLanguage_ < 0 || myLanguage_ >= kLanguageCount) {
        Log::Debug(QStringLiteral("NOTHING"));
        return;
    }
    myText_->SetText(CleanText(wordData.Translation(myLanguage_)));
}

// --- WiktionaryButton ---

WiktionaryButton::WiktionaryButton(QObject* parent)
    : GameObject(parent)
    , button_(new ButtonElement(this))
    , text_(new TextElement(this))
{
    connect(button_, &ButtonElement::clicked, this, [this] { OpenURL(); });
}

QString WiktionaryButton::ArticleUrl(const QString& articleBase, const QString& lemma)
{
    // Trimming comes first so that outer blanks do not turn into underscores, and the underscore
    // survives the encoding: " Rotes Meer " becomes Rotes_Meer, and Käse becomes K%C3%A4se.
    QString title = lemma.trimmed();
    title.replace(QLatin1Char(' '), QLatin1Char('_'));
    return articleBase + QString::fromLatin1(QUrl::toPercentEncoding(title));
}

void WiktionaryButton::SetURL(const QString& url)
{
    myURL_ = url;
    // The label shows the address readably (the lemma's letters, not their escapes).
    text_->SetText(QUrl::fromEncoded(url.toUtf8()).toDisplayString());
    emit urlChanged();
}

void WiktionaryButton::OpenURL()
{
    if (myURL_.isEmpty())
        return;
    // myURL_ is already percent-encoded, so it is parsed as such; strict parsing rejects a
    // malformed address instead of repairing it.
    UrlOpener::Get().Open(QUrl::fromEncoded(myURL_.toUtf8(), QUrl::StrictMode));
}

// --- WordCard ---

WordCard::WordCard(QObject* parent, std::function<bool(int)> languageEnabled)
    : GameObject(parent)
    , wordText_(new TextElement(this))
    , wordTextRect_(new RectElement(this))
    , wordCardRect_(new RectElement(this))
    , details_(new InteractionGroup(this))
    , scroll_(new ScrollViewElement(details_))
    , content_(new VerticalLayoutElement(details_))
    , rowArticleSingular_(Row(content_))
    , articleSingular_(new Article(rowArticleSingular_))
    , rowStats_(Row(this))
    , statsRight_(new TextElement(rowStats_))
    , statsWrong_(new TextElement(rowStats_))
    , rowIpa_(Row(content_))
    , ipa_(new TextElement(rowIpa_))
    , rowPlural_(Row(content_))
    , articlePlural_(new Article(rowPlural_))
    , plural_(new TextElement(rowPlural_))
    , rowMeaning_(Row(content_))
    , meaning_(new TextElement(rowMeaning_))
    , rowExample_(Row(content_))
    , example_(new TextElement(rowExample_))
    , rowWiktionary_(Row(content_))
    , wiktionary_(new WiktionaryButton(rowWiktionary_))
    , speak_(new SpeakControl(rowWiktionary_))
    , rowRuleHint_(Row(content_))
    , ruleHint_(new TextElement(rowRuleHint_))
    , cases_(new CaseForms(content_, [this] { RefreshLayout(); }))
    , senseHint_(new TextElement(this))
    , rowGenderNote_(Row(content_))
    , genderNote_(new TextElement(rowGenderNote_))
{
    // Rows are made in language order, so the index in translations_ equals the language number.
    // Each row gets its own copy of the callback.
    for (int language = 0; language < kLanguageCount; ++language)
        translations_.append(new WordPanelTranslation(content_, language, languageEnabled));
    wordTextRect_->SetAnchors(QPointF(0, 0), QPointF(0.72, 1));
    wordCardRect_->SetAnchors(QPointF(0, 0), QPointF(1, 1));
    wordCardRect_->SetSizeDelta(QSizeF(0, 0));
    details_->SetAlpha(0.0);
}

void WordCard::ResetForRound(bool wordStats)
{
    // Kept for the later DisplayDataPanels(true), which shows the statistics row only if this is
    // set.
    wordStats_ = wordStats;
    rowStats_->SetActive(false);
    if (!wordStats)
        wordTextRect_->SetAnchorMax(QPointF(1, 1));
    // The plural article does not depend on the word's genus, so it is set here and Fill leaves it
    // alone.
    articlePlural_->Setup(0, true);
    cases_->DisplayKasusPanels(false);
    DisplayDataPanels(false);
    SetScrollArea(false);
}

void WordCard::Fill(const Word& w)
{
    wordText_->SetText(w.nominativSingular);
    plural_->SetText(OrDash(w.nominativPlural));
    articleSingular_->Setup(w.genus, false);
    // This switches on the article chip only; its row keeps its state, so filling a card with
    // hidden rows does not reveal the answer.
    articleSingular_->SetActive(true);
    ipa_->SetText(w.ipa.isEmpty() ? QStringLiteral("[-]") : QStringLiteral("[") + w.ipa + QStringLiteral("]"));
    example_->SetText(OrDash(w.example));
    meaning_->SetText(OrDash(w.meaning));
    cases_->Fill(w);
    for (WordPanelTranslation* row : translations_) {
        if (row->IsEnabled())
            row->SetText(w);
    }
    wiktionary_->SetURL(WiktionaryButton::ArticleUrl(wiktionaryArticleBase, w.lemma));
    speak_->SetWord(w.genus, w.nominativSingular);
    // Drops the previous word's hint and notes; empty texts also hide their two rows, even on an
    // open card.
    SetRuleHint({});
    SetGenderNotes({}, {});
}

// Some rows need more than the requested visibility: statistics the round's setting, a translation
// its language flag, the gender note and the rule hint a text.
void WordCard::DisplayDataPanels(bool visibility)
{
    rowArticleSingular_->SetActive(visibility);
    rowStats_->SetActive(visibility && wordStats_);
    rowIpa_->SetActive(visibility);
    rowPlural_->SetActive(visibility);
    for (WordPanelTranslation* row : translations_)
        row->SetActive(visibility && row->IsEnabled());
    rowMeaning_->SetActive(visibility);
    rowExample_->SetActive(visibility);
    rowWiktionary_->SetActive(visibility);
    cases_->KasusButton()->SetActive(visibility);
    rowGenderNote_->SetActive(visibility && !genderNote_->Text().isEmpty());
    if (!visibility)
        rowRuleHint_->SetActive(false);
    else
        rowRuleHint_->SetActive(!ruleHint_->Text().isEmpty());
}

// CaseForms gets this as its callback and SetScrollArea calls it too, so both go through the same
// steps: refresh, layout off and on, refresh again.
void WordCard::RefreshLayout()
{
    content_->RefreshNow();
    content_->SetLayoutEnabled(false);
    content_->SetLayoutEnabled(true);
    content_->RefreshNow();
}

// The content is laid out before scrolling to the top, so the position is set against the current
// rows. Change the rows with DisplayDataPanels first, as ResetForRound does.
void WordCard::SetScrollArea(bool state)
{
    scroll_->SetScrollingEnabled(state);
    content_->RefreshNow();
    scroll_->ScrollToTop();
    RefreshLayout();
    details_->SetAlpha(state ? 1.0 : 0.0);
    // Nothing of the closed card takes a click (or its key).
    details_->SetInteractable(state);
}

void WordCard::ShowStatistics(int right, int wrong)
{
    statsRight_->SetText(QString::number(right));
    statsWrong_->SetText(QString::number(wrong));
}

void WordCard::SetGenderNotes(const QString& senseHint, const QString& note)
{
    senseHint_->SetText(senseHint);
    genderNote_->SetText(note);
    // The active singular-article row serves as the sign that the card is revealed. A note set
    // while the word is still being asked keeps its text but stays hidden until
    // DisplayDataPanels(true).
    rowGenderNote_->SetActive(!note.isEmpty() && rowArticleSingular_->IsActive());
}

void WordCard::SetRuleHint(const QString& text)
{
    ruleHint_->SetText(text);
    // Same test as for the gender note: on a revealed card the hint shows at once, otherwise it
    // waits.
    rowRuleHint_->SetActive(!text.isEmpty() && rowArticleSingular_->IsActive());
}

} // namespace gv
