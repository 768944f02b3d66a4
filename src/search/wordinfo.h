#pragma once
// WordInfoManager: the menu's full card of one dictionary noun: article and singular with the
// gender-coloured suffix, the plural, the pronunciation, meaning and example, one translation row
// per chosen language, the accusative, dative and genitive forms on request, the learner's counts
// (with "wordStats" on), the German Wiktionary link, and in add mode the control that puts the
// word into the current own lesson. The rows and the Wiktionary link are the quiz card's
// (WordPanelTranslation, WiktionaryButton in quiz/wordcard.h); the case forms are the shared
// CaseForms (records/caseforms.h).
//
//   info->SetMode(1);               // with the add control
//   info->SetupWord(word);          // fills every row; the case panels start hidden
//   info->ToggleKasusPanels();      // "Kasus anzeigen" <-> "Kasus verstecken"
//
// Missing fields show "-" (the pronunciation "[-]"); a word the dictionary lacks (the empty Word)
// shows empty texts and dashes.
#include "quiz/wordspeaker.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "quiz/wordcard.h"
#include "records/article.h"
#include "records/caseforms.h"
#include "records/word.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace gv {

class StatisticsManager;
class PlayerPrefsService;
class AudioManager;
class WordSearchManager_reuse;

class WordInfoManager : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The word card belongs to the menu")
    Q_PROPERTY(gv::Article* articleSingular READ ArticleSingular CONSTANT)
    Q_PROPERTY(gv::Article* articlePlural READ ArticlePlural CONSTANT)
    Q_PROPERTY(gv::TextElement* singularText READ SingularText CONSTANT)
    Q_PROPERTY(gv::RectElement* singularTextRect READ SingularTextRect CONSTANT)
    Q_PROPERTY(gv::TextElement* pluralText READ PluralText CONSTANT)
    Q_PROPERTY(gv::GameObject* wordStats READ WordStats CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextRight READ WordStatsTextRight CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextWrong READ WordStatsTextWrong CONSTANT)
    Q_PROPERTY(gv::TextElement* ipaText READ IpaText CONSTANT)
    Q_PROPERTY(gv::TextElement* wordMeaning READ WordMeaning CONSTANT)
    Q_PROPERTY(gv::TextElement* wordExample READ WordExample CONSTANT)
    Q_PROPERTY(QList<gv::WordPanelTranslation*> myWordPanels READ MyWordPanelsList CONSTANT)
    // The case button and the three case panels with their six rows.
    Q_PROPERTY(gv::CaseForms* caseForms READ Cases CONSTANT)
    Q_PROPERTY(gv::WiktionaryButton* wordWiktionaryLink READ WordWiktionaryLink CONSTANT)
    // Says the noun with its article (key P).
    Q_PROPERTY(gv::SpeakControl* speak READ Speak CONSTANT)
    Q_PROPERTY(gv::ButtonElement* addButton READ AddButton CONSTANT)
    Q_PROPERTY(gv::TextElement* addButtonText READ AddButtonText CONSTANT)
    Q_PROPERTY(gv::VerticalLayoutElement* scrollContent READ ScrollContent CONSTANT)
    Q_PROPERTY(gv::Word myWord READ MyWordValue NOTIFY wordChanged)
    Q_PROPERTY(int mode READ Mode NOTIFY wordChanged)

public:
    WordInfoManager(QObject* parent, StatisticsManager* stats, PlayerPrefsService* prefs, AudioManager* audio,
                    WordSearchManager_reuse* search);

    // Settings of the layout.
    QString wiktionaryArticleBase = QStringLiteral("https://de.wiktionary.org/wiki/");
    QString a_CasusButtonShow = QStringLiteral("toggle-on");
    QString a_CasusButtonHide = QStringLiteral("toggle-off");

    // 1: with the add control; 0 without.
    void SetMode(int mode);
    void SetupWord(const Word& word);
    // The case button: its sound, then the case panels shown or hidden.
    Q_INVOKABLE void ToggleKasusPanels();
    // The add control: the word into the current own lesson (refused when full or already there).
    Q_INVOKABLE bool UserLessonAddWordToLesson();

    Article* ArticleSingular() const { return articleSingular_; }
    Article* ArticlePlural() const { return articlePlural_; }
    TextElement* SingularText() const { return singularText_; }
    RectElement* SingularTextRect() const { return singularTextRect_; }
    TextElement* PluralText() const { return pluralText_; }
    GameObject* WordStats() const { return wordStats_; }
    TextElement* WordStatsTextRight() const { return statsRight_; }
    TextElement* WordStatsTextWrong() const { return statsWrong_; }
    TextElement* IpaText() const { return ipaText_; }
    TextElement* WordMeaning() const { return meaning_; }
    TextElement* WordExample() const { return example_; }
    const QList<WordPanelTranslation*>& MyWordPanels() const { return myWordPanels_; }
    QList<WordPanelTranslation*> MyWordPanelsList() const { return myWordPanels_; }
    CaseForms* Cases() const { return cases_; }
    WiktionaryButton* WordWiktionaryLink() const { return wiktionary_; }
    SpeakControl* Speak() const { return speak_; }
    ButtonElement* AddButton() const { return addButton_; }
    TextElement* AddButtonText() const { return addButtonText_; }
    VerticalLayoutElement* ScrollContent() const { return scrollContent_; }
    Word MyWordValue() const { return myWord; }
    int Mode() const { return mode_; }

    Word myWord;
    WordSimple myWordSimple;

signals:
    void wordChanged();

protected:
    void Start() override;

private:
    void Relayout();
    void UpdateAddButton();

    StatisticsManager* stats_;
    PlayerPrefsService* prefs_;
    AudioManager* audio_;
    WordSearchManager_reuse* search_;
    int mode_ = 0;
    VerticalLayoutElement* scrollContent_;
    Article* articleSingular_;
    Article* articlePlural_;
    TextElement* singularText_;
    RectElement* singularTextRect_;
    TextElement* pluralText_;
    GameObject* wordStats_;
    TextElement* statsRight_;
    TextElement* statsWrong_;
    TextElement* ipaText_;
    TextElement* meaning_;
    TextElement* example_;
    QList<WordPanelTranslation*> myWordPanels_;
    CaseForms* cases_;
    WiktionaryButton* wiktionary_;
    SpeakControl* speak_;
    ButtonElement* addButton_;
    TextElement* addButtonText_;
};

} // namespace gv
