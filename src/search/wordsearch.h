#pragma once
// The dictionary search of the menu: an input field, the result line above the list, and a
// recycling list of results (each with its article, the gender-coloured suffix and, with
// "wordStats" on, the learner's right and wrong counts). Mode 0 is the plain look-up; mode 1 is
// opened from an own lesson's word list and gives every row an add control for that lesson.
//
//   WordSearchManager_reuse  the dialogue's controller: Init(mode), the search on every change of
//                            the input (OnInputValueChanged), the result line, the selection, adding
//   WordSearchController     the list's item data (UpdateList from the found words and statistics)
//   WordSearchResult_reuse_item  one cell of the list, bound to a WordItem (UpdateContent)
//   WordSearchResult_reuse   the cell's row logic: selection marker, add control, layout, tap
//
//   manager->Init(0);
//   manager->inputField()->SetTextFromUser("zeit");   // "50+ Ergebnisse": Zeit, Zeitung, ...
//   manager->ResultClicked(...)                        // via a row's OnClick()
//
//   // QML (see SearchPanel.qml): a TextField bound to manager.inputField, a Text bound to
//   // manager.resultText, and a ListView with reuseItems over manager.results; each delegate
//   // binds its cell (a WordSearchResult_reuse_item): cell.article, cell.wordText.styledText,
//   // cell.wordStatsTextRight/Wrong, cell.myParent.selected.shown, cell.myParent.userButtonAdd,
//   // a tap: cell.myParent.OnClick().
//
// The search: the phrase is the first run of the input that the input filter admits (the input
// keeps what was typed); the dictionary gives the words that begin with it, then those that contain
// it (DatabaseManager::WordSearchByPhrase, or the same answer from WordSearchIndex once that has
// been loaded in the background). One word more than maxResults is asked for, so the line says
// "50+ Ergebnisse" exactly when more words match than the list shows.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "platform/uilists.h"
#include "records/article.h"
#include "records/statisticsrecords.h"
#include "records/word.h"

#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <future>
#include <memory>

namespace gv {

class DatabaseManager;
class StatisticsManager;
class PlayerPrefsService;
class UserLessonManager;
class AudioManager;
class WordSearchIndex;
class WordSearchManager_reuse;
class WordSearchResult_reuse;

// The data of one result row.
struct WordItem {
    WordSimple wordData;
    int right = 0;
    int wrong = 0;
    int mode = 0; // always 0
};

// One cell of the result list: the bound word's article, text and statistics texts.
class WordSearchResult_reuse_item : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Result cells belong to the word search")
    Q_PROPERTY(gv::Article* article READ ArticleRef CONSTANT)
    Q_PROPERTY(gv::TextElement* wordText READ WordText CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextRight READ WordStatsTextRight CONSTANT)
    Q_PROPERTY(gv::TextElement* wordStatsTextWrong READ WordStatsTextWrong CONSTANT)
    Q_PROPERTY(gv::WordSearchResult_reuse* myParent READ MyParent CONSTANT)
    Q_PROPERTY(gv::WordSimple myWord READ MyWordValue NOTIFY contentChanged)
    Q_PROPERTY(QString accessibleName READ AccessibleName NOTIFY contentChanged)

public:
    // The manager is the nearest one above `parent` when none is given (the list makes cells so).
    explicit WordSearchResult_reuse_item(QObject* parent, WordSearchManager_reuse* manager = nullptr);

    // Called by the list whenever the cell is bound to an item.
    void UpdateContent(const WordItem& word);

    Article* ArticleRef() const { return article_; }
    TextElement* WordText() const { return wordText_; }
    TextElement* WordStatsTextRight() const { return statsRight_; }
    TextElement* WordStatsTextWrong() const { return statsWrong_; }
    WordSearchResult_reuse* MyParent() const { return myParent_; }
    const WordSimple& MyWord() const { return myWord; }
    WordSimple MyWordValue() const { return myWord; }
    QString AccessibleName() const;

    WordSimple myWord;

signals:
    void contentChanged();

private:
    WordSearchManager_reuse* manager_;
    Article* article_;
    TextElement* wordText_;
    TextElement* statsRight_;
    TextElement* statsWrong_;
    WordSearchResult_reuse* myParent_;
};

// The row logic of a cell: selection marker, statistics box, add control, the tap.
class WordSearchResult_reuse : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Result rows belong to the word search")
    Q_PROPERTY(gv::GameObject* selected READ Selected CONSTANT)
    Q_PROPERTY(gv::GameObject* wordStats READ WordStats CONSTANT)
    Q_PROPERTY(gv::RectElement* wordStatsRect READ WordStatsRect CONSTANT)
    Q_PROPERTY(gv::RectElement* wordTextRect READ WordTextRect CONSTANT)
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)
    Q_PROPERTY(gv::ButtonElement* userButtonAdd READ UserButtonAdd CONSTANT)
    Q_PROPERTY(int wordSearchMode READ WordSearchMode NOTIFY layoutChanged)

public:
    WordSearchResult_reuse(QObject* parent, WordSearchManager_reuse* manager, WordSearchResult_reuse_item* item);

    // Anchor pairs of the layout (min.x, max.x of the text's / the statistics box's rectangle).
    QPointF textAnchorNormal{0.0, 0.78};
    QPointF textAnchorNormalNoStats{0.0, 1.0};
    QPointF statsAnchorNormalMin{0.78, 0.0};
    QPointF statsAnchorNormalMax{1.0, 1.0};
    QPointF textAnchorSearch{0.0, 0.62};
    QPointF textAnchorSearchNoStats{0.0, 0.84};
    QPointF statsAnchorSearchMin{0.62, 0.0};
    QPointF statsAnchorSearchMax{0.84, 1.0};

    void Setup(const WordSimple& input);
    // A tap on the row: marks it and opens the word's card.
    Q_INVOKABLE void OnClick();
    // The add control (mode 1): the word goes into the own lesson.
    Q_INVOKABLE void OnClickAdd();
    void SetResultSelected();
    void SetSelected(bool state);
    Routine WordInfoRoutine();

    GameObject* Selected() const { return selected_; }
    GameObject* WordStats() const { return wordStats_; }
    RectElement* WordStatsRect() const { return wordStatsRect_; }
    RectElement* WordTextRect() const { return wordTextRect_; }
    ButtonElement* Button() const { return button_; }
    ButtonElement* UserButtonAdd() const { return userButtonAdd_; }
    int WordSearchMode() const { return wordSearchMode; }
    WordSearchResult_reuse_item* Item() const { return item_; }

    WordSimple myWord;
    int wordSearchMode = 0;

signals:
    void layoutChanged();

protected:
    void OnDisable() override;

private:
    WordSearchManager_reuse* manager_;
    WordSearchResult_reuse_item* item_;
    GameObject* selected_;
    GameObject* wordStats_;
    RectElement* wordStatsRect_;
    RectElement* wordTextRect_;
    ButtonElement* button_;
    ButtonElement* userButtonAdd_;
};

using WordSearchResultList = RecyclingList<WordItem, WordSearchResult_reuse_item>;

// The list's item data.
class WordSearchController : public GameObject {
    Q_OBJECT

public:
    WordSearchController(QObject* parent, WordSearchManager_reuse* manager);

    // One WordItem per found word, in order, with its statistics (0 and 0 when it has none).
    void UpdateList();
    void ClearAll();

    WordSearchResultList* List() const { return list_; }

protected:
    void Start() override { UpdateList(); }

private:
    WordSearchManager_reuse* manager_;
    WordSearchResultList* list_;
};

// What the search needs from the rest of the app (wired in one place by its owner).
struct WordSearchCollaborators {
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    PlayerPrefsService* prefs = nullptr;
    UserLessonManager* userLessons = nullptr;
    AudioManager* audio = nullptr;
    // Opens the card of a tapped result (the dialogues' ToggleWordInfoDialogue + SetupWord).
    std::function<void(const WordSimple& word, int mode)> openWordCard;
    // Mode 1: the word goes into the own lesson (the menu's UserLessonAddWord: store, sound, the
    // lesson's list rebuilt, the search closed). Unset: the search stores the word itself.
    std::function<void(const WordSimple& word)> addWordToLesson;
    // Closes the card (after an add from the card) and the search (after any add).
    std::function<void()> closeWordCard;
    std::function<void()> closeSearch;
};

class WordSearchManager_reuse : public GameObject, public SingleInstance<WordSearchManager_reuse> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The word search belongs to the menu")
    Q_PROPERTY(gv::InputElement* inputField READ InputField CONSTANT)
    Q_PROPERTY(gv::TextElement* resultText READ ResultText CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonHintText READ LessonHintText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* searchButton READ SearchButton CONSTANT)
    Q_PROPERTY(QAbstractListModel* results READ Results CONSTANT)
    Q_PROPERTY(int resultCount READ ResultCount NOTIFY resultsChanged)
    Q_PROPERTY(int wordSearchMode READ WordSearchMode NOTIFY modeChanged)
    Q_PROPERTY(int lastClickWordIndex READ LastClickWordIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool statsOn READ StatsOn NOTIFY resultsChanged)
    // The field takes typing: the search is open or opening (also while it fades in, so that
    // nothing typed right after Ctrl+F is lost); not while it closes.
    Q_PROPERTY(bool acceptsTyping READ AcceptsTyping NOTIFY acceptsTypingChanged)

public:
    WordSearchManager_reuse(QObject* parent, WordSearchCollaborators collaborators);
    ~WordSearchManager_reuse() override;

    // Layout settings.
    int maxResults = 50;
    // An own lesson holds at most this many words.
    int maxLessonWords = 20;
    QString resultTextEmpty = QStringLiteral("Tippe ein Wort oder einen Teil davon");
    QString noResultText = QStringLiteral("kein Ergebnis");
    QString a_ClickSearchButton = QStringLiteral("click");

    // The input filter: the characters a phrase may consist of.
    static const QRegularExpression& InputFilter();
    // The phrase of an input: its first run of admitted characters (empty when none).
    static QString PhraseOf(const QString& text);

    // mode 0: look-up; mode 1: add to the own lesson `lessonId` (its words are read now).
    void Init(int mode, int32_t lessonId = -1);
    void ResetSearch();
    void OnInputValueChanged(const QString& newText);
    void FocusInputField();
    // The view reports the field's text as typed (see acceptsTyping); false when refused.
    Q_INVOKABLE bool TypeFromUser(const QString& text);
    bool AcceptsTyping() const { return acceptsTyping_; }
    void SetAcceptsTyping(bool accepts);
    Q_INVOKABLE void ClickSearchButton();
    void ResultClicked(int index);
    // Mode 1, from a row: false (nothing stored) when the lesson is full or holds the word.
    bool UserLessonAddWordToLesson(const WordSimple& word);
    // Mode 1, from the card's add control: as above, then the card closes.
    bool UserLessonAddWordToLessonFromWordInfo(const WordSimple& word);
    // Whether the add control of this word can be used now (mode 1, lesson not full, word not in it).
    bool CanAddWord(int32_t wordId) const;
    // Why a word cannot be added ("" when it can).
    QString AddRefusal(int32_t wordId) const;

    // Loads the search index on another thread (the search uses the database until it is ready;
    // the dialogues start it when the search first opens, so the menu alone never holds it).
    void LoadIndexInBackground();
    // Loads it now (tests, benchmarks).
    void LoadIndexNow();
    bool IndexReady();
    // Whether the index is loaded or being loaded.
    bool IndexRequested() const { return index_ || indexLoad_.valid(); }

    InputElement* InputField() const { return inputField_; }
    TextElement* ResultText() const { return resultText_; }
    TextElement* LessonHintText() const { return lessonHintText_; }
    ButtonElement* SearchButton() const { return searchButton_; }
    WordSearchController* ScrollController() const { return scrollController; }
    WordSearchResultList* ResultList() const { return scrollController->List(); }
    QAbstractListModel* Results() const { return scrollController->List(); }
    int ResultCount() const { return int(foundWords.size()); }
    int WordSearchMode() const { return wordSearchMode; }
    int LastClickWordIndex() const { return lastClickWordIndex; }
    bool StatsOn() const { return statsOn_; }
    const QList<WordItem>& Items() const { return scrollController->List()->Items(); }
    // The search stopped at maxResults: more words match.
    bool CutAtLimit() const { return cutAtLimit_; }
    const WordSearchCollaborators& Collaborators() const { return c_; }

    int wordSearchMode = 0;
    int32_t lessonId = -1;
    int lastClickWordIndex = -1;
    QList<WordSimple> foundWords;
    QList<StatisticsWord> statsList;
    // The cells the selection was last cleared on.
    QList<QPointer<WordSearchResult_reuse>> myWordSearchResults;

signals:
    void resultsChanged();
    void acceptsTypingChanged();
    void modeChanged();
    void selectionChanged();

private:
    friend class WordSearchResult_reuse;
    QList<WordSimple> Query(const QString& phrase, int limit);
    // Phrases whose answer only the index gives ("ß" and "ss" match each other there).
    static bool OnlyTheIndexAnswers(const QString& phrase);
    void ReadLessonWords();
    void RefreshCells();
    bool AddWord(const WordSimple& word);

    WordSearchCollaborators c_;
    WordSearchController* scrollController;
    InputElement* inputField_;
    TextElement* resultText_;
    TextElement* lessonHintText_;
    ButtonElement* searchButton_;
    bool statsOn_ = false;
    bool cutAtLimit_ = false;
    bool acceptsTyping_ = true;
    QSet<int32_t> lessonWordIds_;
    int lessonWordCount_ = 0;
    std::shared_ptr<const WordSearchIndex> index_;
    std::future<std::shared_ptr<const WordSearchIndex>> indexLoad_;
};

} // namespace gv
