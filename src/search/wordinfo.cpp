/*
 * Fills the card of one noun and keeps its add control in step with the lesson. SetupWord writes a
 * word into the elements the constructor built, and SetMode shows or hides the add control. Both
 * end in UpdateAddButton, which asks the search manager about the current word, so the two can be
 * called in either order. Taps on the case button and the add button arrive through connections
 * made in the constructor. The preferences, statistics, audio and search pointers may be null; the
 * card then leaves out or defaults what they would supply.
 */
#include "wordinfo.h"

#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"
#include "records/genderrules.h"
#include "settings/playerprefsservice.h"
#include "wordsearch.h"

namespace gv {
namespace {
QString OrDash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }
} // namespace

// Members initialise in the header's declaration order, so singularText_ must stay declared before
// singularTextRect_, wordStats_ before its two texts, and addButton_ before addButtonText_.
WordInfoManager::WordInfoManager(QObject* parent, StatisticsManager* stats, PlayerPrefsService* prefs,
                                 AudioManager* audio, WordSearchManager_reuse* search)
    : GameObject(parent)
    , stats_(stats)
    , prefs_(prefs)
    , audio_(audio)
    , search_(search)
    , scrollContent_(new VerticalLayoutElement(this))
    , articleSingular_(new Article(this))
    , articlePlural_(new Article(this))
    , singularText_(new TextElement(this))
    , singularTextRect_(new RectElement(singularText_))
    , pluralText_(new TextElement(this))
    , wordStats_(new GameObject(this))
    , statsRight_(new TextElement(wordStats_))
    , statsWrong_(new TextElement(wordStats_))
    , ipaText_(new TextElement(this))
    , meaning_(new TextElement(this))
    , example_(new TextElement(this))
    , cases_(new CaseForms(this, [this] { Relayout(); }))
    , wiktionary_(new WiktionaryButton(this))
    , speak_(new SpeakControl(this))
    , addButton_(new ButtonElement(this))
    , addButtonText_(new TextElement(addButton_))
{
    // Asks the preferences at call time instead of capturing a value, so a language switched later
    // is seen at the next call. Without preferences the answer is false.
    auto languageEnabled = [this](int language) {
        return prefs_ && prefs_->prefs && prefs_->prefs->GetLanguage(language);
    };
    for (int l = 0; l < kLanguageCount; ++l)
        myWordPanels_.append(new WordPanelTranslation(this, l, languageEnabled));
    addButton_->SetActive(false);
    addButtonText_->SetText(QStringLiteral("Zur Lektion hinzufügen"));
    addButton_->SetLabel(addButtonText_->Text());
    // SetupWord leaves the plural article alone because it does not depend on the word; it is set
    // here and again in Start.
    articlePlural_->Setup(0, true);
    connect(cases_->KasusButton(), &ButtonElement::clicked, this, [this] { ToggleKasusPanels(); });
    connect(addButton_, &ButtonElement::clicked, this, [this] { UserLessonAddWordToLesson(); });
}

void WordInfoManager::Start()
{
    articlePlural_->Setup(0, true);
}

void WordInfoManager::SetMode(int mode)
{
    mode_ = mode;
    addButton_->SetActive(mode == 1);
    UpdateAddButton();
    emit wordChanged();
}

void WordInfoManager::UpdateAddButton()
{
    if (mode_ != 1 || !search_)
        return;
    // A refusal doubles as the button's label: for a word already in the lesson the button is
    // disabled and reads "Schon in der Lektion". An empty refusal brings back the wording kept in
    // addButtonText_.
    const QString refusal = search_->AddRefusal(myWordSimple.index);
    addButton_->SetInteractable(refusal.isEmpty());
    addButton_->SetLabel(refusal.isEmpty() ? addButtonText_->Text() : refusal);
}

void WordInfoManager::SetupWord(const Word& word)
{
    cases_->DisplayKasusPanels(false);
    myWord = word;
    // Must be set before UpdateAddButton below, which looks the word up by this index.
    myWordSimple.Setup(word.index, word.genus, word.lemma);
    articleSingular_->Setup(word.genus, false);
    singularText_->SetText(Utility::HighlightWordSuffix(word.nominativSingular, word.genus));
    pluralText_->SetText(OrDash(word.nominativPlural));
    if (prefs_ && prefs_->GetWordStats()) {
        wordStats_->SetActive(true);
        // Ends the singular at nine tenths of the width while the counts show; without them it
        // takes the full width.
        singularTextRect_->SetAnchorMax(QPointF(0.9, 1));
        const StatisticsWord s = stats_ ? stats_->StatsWordQueryByWordId(word.index) : StatisticsWord();
        statsRight_->SetText(QString::number(s.right));
        statsWrong_->SetText(QString::number(s.wrong));
    } else {
        wordStats_->SetActive(false);
        singularTextRect_->SetAnchorMax(QPointF(1, 1));
    }
    ipaText_->SetText(word.ipa.isEmpty() ? QStringLiteral("[-]") : QStringLiteral("[") + word.ipa + QStringLiteral("]"));
    example_->SetText(OrDash(word.example));
    meaning_->SetText(OrDash(word.meaning));
    for (WordPanelTranslation* panel : myWordPanels_) {
        panel->SetActive(true);
        panel->Init();
        if (panel->IsEnabled())
            panel->SetText(word);
    }
    cases_->Fill(word);
    const QString url = WiktionaryButton::ArticleUrl(wiktionaryArticleBase, word.lemma);
    wiktionary_->SetURL(url);
    speak_->SetWord(word.genus, word.nominativSingular);
    UpdateAddButton();
    Relayout();
    emit wordChanged();
}

void WordInfoManager::ToggleKasusPanels()
{
    const bool visible = cases_->KasusPanelsVisible();
    // The sound follows the state being left: panels still visible play the hide clip.
    if (audio_)
        audio_->PlaySingle(visible ? a_CasusButtonHide : a_CasusButtonShow);
    cases_->DisplayKasusPanels(!visible);
}

bool WordInfoManager::UserLessonAddWordToLesson()
{
    if (mode_ != 1 || !search_)
        return false;
    const bool added = search_->UserLessonAddWordToLessonFromWordInfo(myWordSimple);
    UpdateAddButton();
    return added;
}

// Also the callback given to CaseForms. Switching the layout off and on makes the content lay
// itself out anew, between two refreshes of the elements.
void WordInfoManager::Relayout()
{
    LayoutElement::RefreshAll();
    scrollContent_->SetLayoutEnabled(false);
    scrollContent_->SetLayoutEnabled(true);
    LayoutElement::RefreshAll();
}

} // namespace gv
