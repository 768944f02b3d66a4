#pragma once
// The word card of the quiz: while a word is asked only the noun shows; after the right answer the
// card opens below it with the singular article, the learner's statistics for the word (with
// "wordStats"), the pronunciation, the plural, one row per chosen translation language, the German
// explanation, an example, the Wiktionary link, the gender rule the noun follows (after a wrong
// pick) and, on request, the accusative, dative and genitive forms with their articles.
//
//   card->Fill(word);                 // every text of the card for this word (rows stay as they are)
//   card->DisplayDataPanels(true);    // reveal the rows (after the right answer)
//   card->SetScrollArea(true);        // details area scrollable and opaque, scrolled to the top
//   card->Cases()->DisplayKasusPanels(true);   // the case forms (CaseForms), "Kasus verstecken"
//
// View: every row is an InteractionGroup drawn while `shown`; texts are TextElements
// (styledText for Text.StyledText); article chips are a TextElement (word) + ImageElement (colour).
#include "quiz/wordspeaker.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "records/article.h"
#include "records/caseforms.h"
#include "records/word.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace gv {

// One translation row; `myLanguage` is a `languages` value (0 catalan .. 21 turkish).
class WordPanelTranslation : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Translation rows belong to the word card")
    Q_PROPERTY(gv::TextElement* myText READ MyText CONSTANT)
    Q_PROPERTY(int myLanguage READ MyLanguage CONSTANT)
    Q_PROPERTY(QString languageLabel READ LanguageLabel CONSTANT)   // "Englisch"
    Q_PROPERTY(bool isEnabled READ IsEnabled NOTIFY enabledChanged)

public:
    // `languageEnabled` answers the preference flag of a language (the preference service's
    // handler in the app).
    WordPanelTranslation(QObject* parent, int myLanguage, std::function<bool(int)> languageEnabled);
    TextElement* MyText() const { return myText_; }
    int MyLanguage() const { return myLanguage_; }
    QString LanguageLabel() const;
    bool IsEnabled() const { return isEnabled_; }

    // Reads the language's flag; a row of a language not chosen hides itself.
    void Init();
    void SetText(const Word& wordData);
    static QString CleanText(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

signals:
    void enabledChanged();

private:
    TextElement* myText_;
    int myLanguage_;
    bool isEnabled_ = false;
    std::function<bool(int)> languageEnabled_;
};

// The link to the word's German Wiktionary article.
class WiktionaryButton : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Wiktionary button belongs to the word card")
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)
    Q_PROPERTY(gv::TextElement* wiktionaryButtonText READ ButtonText CONSTANT)
    Q_PROPERTY(QString myURL READ MyURL NOTIFY urlChanged)

public:
    explicit WiktionaryButton(QObject* parent);
    ButtonElement* Button() const { return button_; }
    TextElement* ButtonText() const { return text_; }
    const QString& MyURL() const { return myURL_; }

    // The article address of `lemma` under `articleBase` (ending in "/wiki/"): blanks become "_",
    // then the UTF-8 lemma is percent-encoded.
    static QString ArticleUrl(const QString& articleBase, const QString& lemma);
    void SetURL(const QString& url);
    // Hands myURL to the system's browser (UrlOpener). The button's click calls it.
    Q_INVOKABLE void OpenURL();

signals:
    void urlChanged();

private:
    ButtonElement* button_;
    TextElement* text_;
    QString myURL_;
};

class WordCard : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The word card belongs to the quiz")
    // The noun and its rectangles (the card rectangle wobbles and shakes).
    Q_PROPERTY(gv::TextElement* wordText READ WordText CONSTANT)
    Q_PROPERTY(gv::RectElement* wordTextRect READ WordTextRect CONSTANT)
    Q_PROPERTY(gv::RectElement* wordCardRect READ WordCardRect CONSTANT)
    // Rows, in their order on the card.
    Q_PROPERTY(gv::InteractionGroup* WordArticleSingular READ WordArticleSingular CONSTANT)
    Q_PROPERTY(gv::Article* articleSingular READ ArticleSingular CONSTANT)
    Q_PROPERTY(gv::TextElement* articleSingularText READ ArticleSingularText CONSTANT)
    Q_PROPERTY(gv::ImageElement* articleSingularImage READ ArticleSingularImage CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordStatsPanel READ WordStatsPanel CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextRight READ WordStatsTextRight CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextWrong READ WordStatsTextWrong CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordSingularIpa READ WordSingularIpa CONSTANT)
    Q_PROPERTY(gv::TextElement* wordTextIpa READ WordTextIpa CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordPanelPlural READ WordPanelPlural CONSTANT)
    Q_PROPERTY(gv::Article* articlePlural READ ArticlePlural CONSTANT)
    Q_PROPERTY(gv::TextElement* articlePluralText READ ArticlePluralText CONSTANT)
    Q_PROPERTY(gv::ImageElement* articlePluralImage READ ArticlePluralImage CONSTANT)
    Q_PROPERTY(gv::TextElement* wordTextPlural READ WordTextPlural CONSTANT)
    Q_PROPERTY(QList<gv::WordPanelTranslation*> TranslationsPanels READ TranslationsPanelsList CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordPanelMeaning READ WordPanelMeaning CONSTANT)
    Q_PROPERTY(gv::TextElement* wordTextMeaning READ WordTextMeaning CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordPanelExample READ WordPanelExample CONSTANT)
    Q_PROPERTY(gv::TextElement* wordTextExample READ WordTextExample CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordPanelWiktionaryLink READ WordPanelWiktionaryLink CONSTANT)
    Q_PROPERTY(gv::WiktionaryButton* wordTextWiktionaryLink READ WiktionaryLink CONSTANT)
    // Says the noun with its article (key P).
    Q_PROPERTY(gv::SpeakControl* speak READ Speak CONSTANT)
    // The teaching line after a wrong pick ("Nomen auf -ung sind feminin: die Zeitung").
    Q_PROPERTY(gv::InteractionGroup* WordPanelRuleHint READ WordPanelRuleHint CONSTANT)
    Q_PROPERTY(gv::TextElement* ruleHintText READ RuleHintText CONSTANT)
    // Lemmas with two genders: the short meaning of a homograph under the noun while it is asked
    // ("Binnengewässer"; empty: none), and the card's line about the other gender ("auch: das
    // Joghurt", "nicht verwechseln: die See – Meer").
    Q_PROPERTY(gv::TextElement* senseHintText READ SenseHintText CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordPanelGenderNote READ WordPanelGenderNote CONSTANT)
    Q_PROPERTY(gv::TextElement* genderNoteText READ GenderNoteText CONSTANT)
    // The case button and the three case panels with their six rows.
    Q_PROPERTY(gv::CaseForms* caseForms READ Cases CONSTANT)
    // The scrollable details area (opacity = its alpha) and its vertical layout.
    Q_PROPERTY(gv::InteractionGroup* detailsArea READ DetailsArea CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* wordDisplayScrollRect READ WordDisplayScrollRect CONSTANT)
    Q_PROPERTY(gv::VerticalLayoutElement* wordDisplayScrollContent READ WordDisplayScrollContent CONSTANT)

public:
    WordCard(QObject* parent, std::function<bool(int)> languageEnabled);

    // Settings of the layout.
    QString wiktionaryArticleBase = QStringLiteral("https://de.wiktionary.org/wiki/");

    // Round start: statistics row follows "wordStats" (off: hidden, the noun takes the full
    // width), case panels hidden, details hidden, the plural article set to the plural "die".
    void ResetForRound(bool wordStats);
    // Every text of the card for `w`.
    void Fill(const Word& w);
    void DisplayDataPanels(bool visibility);
    void SetScrollArea(bool state);
    void ShowStatistics(int right, int wrong);
    // The teaching line: shown with `text`, or hidden when `text` is empty.
    void SetRuleHint(const QString& text);
    // The homograph's meaning under the noun and the line about the other gender (empty: hidden;
    // the line shows with the other rows after the right answer). Fill clears both.
    void SetGenderNotes(const QString& senseHint, const QString& note);

    TextElement* WordText() const { return wordText_; }
    RectElement* WordTextRect() const { return wordTextRect_; }
    RectElement* WordCardRect() const { return wordCardRect_; }
    InteractionGroup* WordArticleSingular() const { return rowArticleSingular_; }
    Article* ArticleSingular() const { return articleSingular_; }
    TextElement* ArticleSingularText() const { return articleSingular_->Text(); }
    ImageElement* ArticleSingularImage() const { return articleSingular_->Image(); }
    InteractionGroup* WordStatsPanel() const { return rowStats_; }
    TextElement* WordStatsTextRight() const { return statsRight_; }
    TextElement* WordStatsTextWrong() const { return statsWrong_; }
    InteractionGroup* WordSingularIpa() const { return rowIpa_; }
    TextElement* WordTextIpa() const { return ipa_; }
    InteractionGroup* WordPanelPlural() const { return rowPlural_; }
    Article* ArticlePlural() const { return articlePlural_; }
    TextElement* ArticlePluralText() const { return articlePlural_->Text(); }
    ImageElement* ArticlePluralImage() const { return articlePlural_->Image(); }
    TextElement* WordTextPlural() const { return plural_; }
    const QList<WordPanelTranslation*>& TranslationsPanels() const { return translations_; }
    QList<WordPanelTranslation*> TranslationsPanelsList() const { return translations_; }
    InteractionGroup* WordPanelMeaning() const { return rowMeaning_; }
    TextElement* WordTextMeaning() const { return meaning_; }
    InteractionGroup* WordPanelExample() const { return rowExample_; }
    TextElement* WordTextExample() const { return example_; }
    InteractionGroup* WordPanelWiktionaryLink() const { return rowWiktionary_; }
    WiktionaryButton* WiktionaryLink() const { return wiktionary_; }
    SpeakControl* Speak() const { return speak_; }
    InteractionGroup* WordPanelRuleHint() const { return rowRuleHint_; }
    TextElement* RuleHintText() const { return ruleHint_; }
    TextElement* SenseHintText() const { return senseHint_; }
    InteractionGroup* WordPanelGenderNote() const { return rowGenderNote_; }
    TextElement* GenderNoteText() const { return genderNote_; }
    // A click on its button asks the controller, which plays the sound and toggles.
    CaseForms* Cases() const { return cases_; }
    InteractionGroup* DetailsArea() const { return details_; }
    ScrollViewElement* WordDisplayScrollRect() const { return scroll_; }
    VerticalLayoutElement* WordDisplayScrollContent() const { return content_; }

private:
    void RefreshLayout();

    bool wordStats_ = false;
    TextElement* wordText_;
    RectElement* wordTextRect_;
    RectElement* wordCardRect_;
    InteractionGroup* details_;
    ScrollViewElement* scroll_;
    VerticalLayoutElement* content_;
    InteractionGroup* rowArticleSingular_;
    Article* articleSingular_;
    InteractionGroup* rowStats_;
    TextElement* statsRight_;
    TextElement* statsWrong_;
    InteractionGroup* rowIpa_;
    TextElement* ipa_;
    InteractionGroup* rowPlural_;
    Article* articlePlural_;
    TextElement* plural_;
    QList<WordPanelTranslation*> translations_;
    InteractionGroup* rowMeaning_;
    TextElement* meaning_;
    InteractionGroup* rowExample_;
    TextElement* example_;
    InteractionGroup* rowWiktionary_;
    WiktionaryButton* wiktionary_;
    SpeakControl* speak_;
    InteractionGroup* rowRuleHint_;
    TextElement* ruleHint_;
    CaseForms* cases_;
    TextElement* senseHint_;
    InteractionGroup* rowGenderNote_;
    TextElement* genderNote_;
};

} // namespace gv
