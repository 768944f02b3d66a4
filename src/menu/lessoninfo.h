#pragma once
// The lesson information: a panel over the lesson level with the lesson's book, chapter and name,
// its word count and crowns, the word list (each word with its article and gender-coloured suffix
// and, with "wordStats" on, how often it was answered right and wrong), the start button, and in
// the random lesson "Neue Wörter". LessonInfoManager holds the panel; MenuScreenController fills it
// (BuildLessonWordsDialogue) and animates it.
//
//   info->ClearWordList();
//   info->SetAsUserLesson(false);
//   info->InstantiateWords(words, stats, statsOn);   // one set of rows; the list's view recycles
//   info->SetupLessonInfoText(book, 0, chapter, lesson);
//   info->SetupCrowns(lesson.crowns);
//
//   // QML: a ListView with reuseItems over info.words (see uilists.h); each cell is a
//   // LessonInfoWord: cell.article.text / .color, cell.myText.styledText, cell.wordStats.shown,
//   // cell.statsRightText.text, cell.statsWrongText.text, cell.selected; a tap: cell.button.Click().
//
// Rows take taps only while the list is interactive: it is not while it is being rebuilt or
// hidden, so a tap on a row of an old list never reaches a position of the new one; a row's
// position is checked against the list before it is used.
#include "platform/animator.h"
#include "platform/gameobject.h"
#include "platform/ui.h"
#include "platform/uilists.h"
#include "records/article.h"
#include "records/statisticsrecords.h"
#include "records/word.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>

namespace gv {

class LessonInfoManager;

// One word of the list (the data behind a row).
struct LessonWordItem {
    Word word;
    int right = 0;
    int wrong = 0;
    bool stats = false;
    bool userWord = false;
    int wordLessonIndex = 0;
};

// A row cell of the recycling list, bound to one LessonWordItem at a time.
class LessonInfoWord : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Word rows belong to the lesson information")
    Q_PROPERTY(gv::Article* article READ ArticleRef CONSTANT)
    Q_PROPERTY(gv::TextElement* myText READ MyText CONSTANT)
    Q_PROPERTY(gv::GameObject* wordStats READ WordStats CONSTANT)
    Q_PROPERTY(gv::TextElement* statsRightText READ StatsRightText CONSTANT)
    Q_PROPERTY(gv::TextElement* statsWrongText READ StatsWrongText CONSTANT)
    Q_PROPERTY(gv::ButtonElement* button READ Button CONSTANT)
    Q_PROPERTY(gv::ButtonElement* userButtonDelete READ UserButtonDelete CONSTANT)
    Q_PROPERTY(int wordLessonIndex READ WordLessonIndex NOTIFY contentChanged)
    Q_PROPERTY(bool selected READ Selected NOTIFY selectedChanged)
    Q_PROPERTY(QString accessibleName READ AccessibleName NOTIFY contentChanged)

public:
    explicit LessonInfoWord(QObject* parent, LessonInfoManager* manager = nullptr);

    // Binds the cell to one word of the list.
    void UpdateContent(const LessonWordItem& item);
    void SetupWord(const Word& word, int right, int wrong, bool userWord, int i, bool statsOn);
    void SetSelected(bool state);

    Article* ArticleRef() const { return article_; }
    TextElement* MyText() const { return myText_; }
    GameObject* WordStats() const { return wordStats_; }
    TextElement* StatsRightText() const { return statsRight_; }
    TextElement* StatsWrongText() const { return statsWrong_; }
    ButtonElement* Button() const { return button_; }
    ButtonElement* UserButtonDelete() const { return delete_; }
    int WordLessonIndex() const { return wordLessonIndex; }
    bool Selected() const { return selected_; }
    QString AccessibleName() const;
    const Word& MyWord() const { return myWord; }

    int wordLessonIndex = -1;
    Word myWord;
    bool isUserWord = false;

signals:
    void contentChanged();
    void selectedChanged();

private:
    LessonInfoManager* manager_;
    Article* article_;
    TextElement* myText_;
    GameObject* wordStats_;
    TextElement* statsRight_;
    TextElement* statsWrong_;
    ButtonElement* button_;
    ButtonElement* delete_;
    bool selected_ = false;
};

using LessonWordList = RecyclingList<LessonWordItem, LessonInfoWord>;

class LessonInfoManager : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lesson information belongs to the menu")
    Q_PROPERTY(gv::InteractionGroup* panel READ Panel CONSTANT)
    Q_PROPERTY(gv::Animator* popupAnimator READ PopupAnimator CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonInfoText READ LessonInfoText CONSTANT)
    Q_PROPERTY(gv::TextElement* bookNameText READ BookNameText CONSTANT)
    Q_PROPERTY(gv::TextElement* chapterNameText READ ChapterNameText CONSTANT)
    Q_PROPERTY(gv::TextElement* lessonNameText READ LessonNameText CONSTANT)
    Q_PROPERTY(gv::TextElement* wordCountText READ WordCountText CONSTANT)
    Q_PROPERTY(gv::TextElement* minimumWordText READ MinimumWordText CONSTANT)
    Q_PROPERTY(gv::GameObject* crownPanel READ CrownPanel CONSTANT)
    Q_PROPERTY(int bigCrown READ BigCrown NOTIFY crownsChanged)
    Q_PROPERTY(QList<gv::TextElement*> smallCrowns READ SmallCrownsList CONSTANT)
    Q_PROPERTY(gv::ButtonElement* startButton READ StartButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* closeButton READ CloseButton CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* randomButton READ RandomGroup CONSTANT)
    Q_PROPERTY(gv::ButtonElement* randomButtonButton READ RandomButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* shareButton READ ShareButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* addButton READ AddButton CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* scrollRect READ ScrollRect CONSTANT)
    Q_PROPERTY(QAbstractListModel* words READ Words CONSTANT)
    Q_PROPERTY(int wordCount READ WordCount NOTIFY listChanged)
    Q_PROPERTY(bool listInteractive READ ListInteractive NOTIFY listChanged)
    Q_PROPERTY(int selectedIndex READ SelectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool isUserLesson READ IsUserLesson NOTIFY listChanged)

public:
    static constexpr int maxWords = 20;     // an own lesson
    static constexpr int minPlayable = 6;   // fewer can be neither started nor shared

    explicit LessonInfoManager(QObject* parent = nullptr);

    // --- Filling ---
    // All rows at once (one reset of the list's view): statistics matched to the words in memory.
    void InstantiateWords(const QList<Word>& words, const QList<StatisticsWord>& stats, bool statsOn);
    void ClearWordList();
    void SetUserLessonHelpText(int wordCount);
    void SetRandomizeButtonVisibility(bool visibility);
    void SetAsUserLesson(bool visibility);
    void SetupLessonInfoText(const QString& bookName, int chapterNumber, const QString& chapterName,
                             const QString& lessonName);
    void SetupCrowns(const StatisticsLessonCrowns& crowns);
    // Rows take taps (false while the list is rebuilt or hidden).
    void SetListInteractive(bool interactive);

    // --- Selection ---
    void WordSelectSet(int wordLessonIndex);
    void WordSelectLastWord();
    void WordDeselect();
    // The selection moved by `step` rows (keys); the first row when none is selected.
    void MoveSelection(int step);
    // A row was tapped (its position as shown); refused for stale positions and while the list is
    // not interactive. Selects it and asks for its card (wordOpenRequested).
    bool RowClicked(int wordLessonIndex);

    const QList<LessonWordItem>& Items() const { return words_->Items(); }
    const LessonWordItem* ItemAt(int index) const;

    InteractionGroup* Panel() const { return panel_; }
    Animator* PopupAnimator() const { return popupAnimator_; }
    TextElement* LessonInfoText() const { return lessonInfoText_; }
    TextElement* BookNameText() const { return bookNameText_; }
    TextElement* ChapterNameText() const { return chapterNameText_; }
    TextElement* LessonNameText() const { return lessonNameText_; }
    TextElement* WordCountText() const { return wordCountText_; }
    TextElement* MinimumWordText() const { return minimumWordText_; }
    GameObject* CrownPanel() const { return crownPanel_; }
    int BigCrown() const { return bigCrown_; }
    const std::array<TextElement*, 3>& SmallCrowns() const { return smallCrowns_; }
    QList<TextElement*> SmallCrownsList() const { return {smallCrowns_[0], smallCrowns_[1], smallCrowns_[2]}; }
    ButtonElement* StartButton() const { return startButton_; }
    ButtonElement* CloseButton() const { return closeButton_; }
    InteractionGroup* RandomGroup() const { return randomGroup_; }
    ButtonElement* RandomButton() const { return randomButton_; }
    ButtonElement* ShareButton() const { return shareButton_; }
    ButtonElement* AddButton() const { return addButton_; }
    ScrollViewElement* ScrollRect() const { return scrollRect_; }
    LessonWordList* WordList() const { return words_; }
    QAbstractListModel* Words() const { return words_; }
    int WordCount() const { return int(words_->Items().size()); }
    bool ListInteractive() const { return listInteractive_; }
    int SelectedIndex() const { return selectedIndex_; }
    bool IsUserLesson() const { return isUserLesson; }

    bool isUserLesson = false;

signals:
    void listChanged();
    void selectionChanged();
    void crownsChanged();
    // A row asks for its word's card.
    void wordOpenRequested(const gv::Word& word);
    void wordDeleteRequested(int wordLessonIndex);

private:
    friend class LessonInfoWord;
    void RefreshCells();
    void SetItems(QList<LessonWordItem> items);

    InteractionGroup* panel_;
    Animator* popupAnimator_;
    TextElement* lessonInfoText_;
    TextElement* bookNameText_;
    TextElement* chapterNameText_;
    TextElement* lessonNameText_;
    TextElement* wordCountText_;
    TextElement* minimumWordText_;
    GameObject* crownPanel_;
    std::array<TextElement*, 3> smallCrowns_{};
    ButtonElement* startButton_;
    ButtonElement* closeButton_;
    InteractionGroup* randomGroup_;
    ButtonElement* randomButton_;
    ButtonElement* shareButton_;
    ButtonElement* addButton_;
    ScrollViewElement* scrollRect_;
    LessonWordList* words_;
    int bigCrown_ = 0;
    int selectedIndex_ = -1;
    bool listInteractive_ = false;
};

} // namespace gv
