/*
 * Fills the lesson panel and links its recycled word rows to one manager. Words and statistics are
 * merged into items, the list binds cells to them, and a tap travels back from the cell to the
 * manager as a position, which is checked before the word's card is requested. The selection lives
 * in the manager and is only mirrored in the cells. Order matters when filling: clear the list,
 * set the lesson kind, add the words, then write the texts, because the later steps read the kind
 * and the word count.
 */
#include "lessoninfo.h"

#include "records/genderrules.h"

#include <QHash>

namespace gv {

// --- LessonInfoWord -----------------------------------------------------------------------------

LessonInfoWord::LessonInfoWord(QObject* parent, LessonInfoManager* manager)
    : GameObject(parent),
      manager_(manager),
      article_(new Article(this)),
      myText_(new TextElement(this)),
      wordStats_(new GameObject(this)),
      statsRight_(new TextElement(wordStats_)),
      statsWrong_(new TextElement(wordStats_)),
      button_(new ButtonElement(this)),
      delete_(new ButtonElement(this))
{
    delete_->SetActive(false);
    // The position is read at the time of the click, because a recycled cell stands for different
    // words over time.
    connect(button_, &ButtonElement::clicked, this, [this] {
        if (manager_)
            manager_->RowClicked(wordLessonIndex);
    });
    // Only asks for the deletion; the row stays until a receiver of the signal changes the list.
    // The checks keep a click on an outdated row from naming a position that does not exist.
    connect(delete_, &ButtonElement::clicked, this, [this] {
        if (manager_ && manager_->ListInteractive() && manager_->ItemAt(wordLessonIndex))
            emit manager_->wordDeleteRequested(wordLessonIndex);
    });
}

void LessonInfoWord::UpdateContent(const LessonWordItem& item)
{
    SetupWord(item.word, item.right, item.wrong, item.userWord, item.wordLessonIndex, item.stats);
    // A reused cell still carries the mark of its former row, so the selection is set again on
    // each binding.
    SetSelected(manager_ && manager_->SelectedIndex() == item.wordLessonIndex);
}

void LessonInfoWord::SetupWord(const Word& word, int right, int wrong, bool userWord, int i, bool statsOn)
{
    isUserWord = userWord;
    wordLessonIndex = i;
    myWord = word;
    delete_->SetActive(isUserWord);
    wordStats_->SetActive(statsOn);
    statsRight_->SetText(QString::number(right));
    statsWrong_->SetText(QString::number(wrong));
    myText_->SetText(Utility::HighlightWordSuffix(word.nominativSingular, word.genus));
    article_->Setup(word.genus, false);
    // Emitted last: accessibleName is announced by this signal and is put together from the
    // article, word and counts set above.
    emit contentChanged();
}

void LessonInfoWord::SetSelected(bool state)
{
    if (selected_ == state)
        return;
    selected_ = state;
    emit selectedChanged();
}

// With the article word "der", the noun "Hund" and counts of 3 and 1 this gives "der Hund, 3
// richtig, 1 falsch"; the counts are left out while the statistics are hidden.
QString LessonInfoWord::AccessibleName() const
{
    QString name = article_->ArticleWord() + QLatin1Char(' ') + myWord.nominativSingular;
    if (wordStats_->IsActive())
        name += QStringLiteral(", %1 richtig, %2 falsch").arg(statsRight_->Text(), statsWrong_->Text());
    return name;
}

// --- LessonInfoManager --------------------------------------------------------------------------

LessonInfoManager::LessonInfoManager(QObject* parent)
    : GameObject(parent),
      panel_(new InteractionGroup(this)),
      popupAnimator_(nullptr),
      lessonInfoText_(new TextElement(panel_)),
      bookNameText_(new TextElement(panel_)),
      chapterNameText_(new TextElement(panel_)),
      lessonNameText_(new TextElement(panel_)),
      wordCountText_(new TextElement(panel_)),
      minimumWordText_(new TextElement(panel_)),
      crownPanel_(new GameObject(panel_)),
      startButton_(new ButtonElement(panel_)),
      closeButton_(new ButtonElement(panel_)),
      randomGroup_(new InteractionGroup(panel_)),
      randomButton_(new ButtonElement(randomGroup_)),
      shareButton_(new ButtonElement(panel_)),
      addButton_(new ButtonElement(panel_)),
      scrollRect_(new ScrollViewElement(panel_)),
      words_(new LessonWordList(this, [this](QObject* parent) { return new LessonInfoWord(parent, this); }))
{
    // Index 0 is bronze, 1 silver and 2 gold, the order SetupCrowns() writes.
    for (auto& t : smallCrowns_)
        t = new TextElement(crownPanel_);
    startButton_->SetLabel(QStringLiteral("Starten"));
    randomButton_->SetLabel(QStringLiteral("Neue Wörter"));
    closeButton_->SetLabel(QStringLiteral("Schließen"));
    shareButton_->SetLabel(QStringLiteral("Teilen"));
    addButton_->SetLabel(QStringLiteral("Wort hinzufügen"));
    // These three belong to own lessons and stay hidden until SetAsUserLesson(true) shows them.
    minimumWordText_->SetActive(false);
    shareButton_->SetActive(false);
    addButton_->SetActive(false);
    panel_->SetActive(false);

    // The value "open" runs from 0 to 1 in the state "Open" and back to 0 in "Close", each over
    // 0.25; "Closed" holds it at 0.
    AnimationTimeline t;
    t.initial = QStringLiteral("Closed");
    const auto curve = [](double from, double to, double length) {
        return std::vector<AnimationCurve>{{QStringLiteral("open"), {{0.0, from}, {length, to}}, Interpolation::Smooth}};
    };
    t.states = {
        {QStringLiteral("Closed"), 0.0, false, {}, curve(0, 0, 0), {}},
        {QStringLiteral("Open"), 0.25, false, {}, curve(0, 1, 0.25), {}},
        {QStringLiteral("Close"), 0.25, false, {}, curve(1, 0, 0.25), QStringLiteral("Closed")},
    };
    t.transitions = {{QStringLiteral("Open"), QStringLiteral("Open"), {}, false, true},
                     {QStringLiteral("Close"), QStringLiteral("Close"), {}, false, false}};
    popupAnimator_ = new Animator(this, t, this);
}

// Every change of the rows in this class goes through here, so wordCount, which is announced by
// listChanged, follows the list.
void LessonInfoManager::SetItems(QList<LessonWordItem> items)
{
    words_->SetItems(std::move(items));
    emit listChanged();
}

// Appends to the rows already there, so a fresh list needs ClearWordList() first. The statistics
// are put in a hash by word id, which spares a search through all records for each word. A word
// without a record keeps 0 and 0.
void LessonInfoManager::InstantiateWords(const QList<Word>& words, const QList<StatisticsWord>& stats, bool statsOn)
{
    QHash<int32_t, StatisticsWord> byId;
    if (statsOn) {
        for (const StatisticsWord& s : stats)
            if (!byId.contains(s.word_id))   // the first record of a word counts
                byId.insert(s.word_id, s);
    }
    QList<LessonWordItem> items = words_->Items();
    for (const Word& w : words) {
        LessonWordItem item;
        item.word = w;
        item.stats = statsOn;
        if (statsOn) {
            const auto it = byId.constFind(w.index);
            if (it != byId.constEnd()) {
                item.right = it->right;
                item.wrong = it->wrong;
            }
        }
        // Taken from the manager's current lesson kind, so SetAsUserLesson() has to run before the
        // rows are built.
        item.userWord = isUserLesson;
        // The size before appending is the new row's position: with 3 rows present, the next one
        // gets 3. Selection and taps rely on this match.
        item.wordLessonIndex = int(items.size());
        items.append(item);
    }
    SetItems(std::move(items));
    addButton_->SetInteractable(WordCount() < maxWords);
}

void LessonInfoManager::ClearWordList()
{
    // Reset before the list is emptied, so nothing that reacts to the change reads a selection
    // from the old rows.
    selectedIndex_ = -1;
    SetItems({});
    emit selectionChanged();
}

// With 4 words the text asks for 2 "Wörter", with 5 for 1 "Wort"; from 6 on it is hidden.
void LessonInfoManager::SetUserLessonHelpText(int wordCount)
{
    if (wordCount < minPlayable) {
        const int missing = minPlayable - wordCount;
        minimumWordText_->SetText(QStringLiteral("Bitte füge mindestens ") + QString::number(missing)
                                  + (missing == 1 ? QStringLiteral(" Wort hinzu") : QStringLiteral(" Wörter hinzu")));
        minimumWordText_->SetActive(true);
    } else {
        minimumWordText_->SetActive(false);
    }
}

// The group stays active and is only made transparent and unusable. This also reactivates a group
// that SetAsUserLesson(true) has switched off, so for an own lesson a later call here would undo
// that.
void LessonInfoManager::SetRandomizeButtonVisibility(bool visibility)
{
    randomGroup_->SetActive(true);
    randomGroup_->SetInteractable(visibility);
    randomGroup_->SetAlpha(visibility ? 1.0 : 0.0);
}

// Going back to a normal lesson does not bring the random group back;
// SetRandomizeButtonVisibility() does. listChanged is emitted because isUserLesson is announced by
// it.
void LessonInfoManager::SetAsUserLesson(bool visibility)
{
    // An own lesson: the add row and the share control (usable from 6 words).
    addButton_->SetActive(visibility);
    shareButton_->SetActive(visibility);
    if (visibility) {
        randomGroup_->SetActive(false);
        minimumWordText_->SetActive(true);
        isUserLesson = true;
    } else {
        minimumWordText_->SetActive(false);
        crownPanel_->SetActive(true);
        isUserLesson = false;
    }
    emit listChanged();
}

// Counts the rows now in the list, so it must follow InstantiateWords(). For 5 words an own lesson
// shows "5 / 20 Wörter", another one "5 Wörter". The 20 is written out in both texts and has to
// follow maxWords.
void LessonInfoManager::SetupLessonInfoText(const QString& bookName, int /*chapterNumber*/, const QString& chapterName,
                                            const QString& lessonName)
{
    const int n = WordCount();
    QString text = bookName + QLatin1Char('\n') + chapterName + QLatin1Char('\n') + lessonName;
    if (isUserLesson)
        text += QLatin1Char('\n') + QString::number(n) + QStringLiteral(" / 20");
    lessonInfoText_->SetText(text);
    bookNameText_->SetText(bookName);
    chapterNameText_->SetText(chapterName);
    lessonNameText_->SetText(lessonName);
    wordCountText_->SetText(isUserLesson ? QString::number(n) + QStringLiteral(" / 20 Wörter")
                                         : QString::number(n) + (n == 1 ? QStringLiteral(" Wort") : QStringLiteral(" Wörter")));
    // Both buttons need 6 words, so they are enabled or disabled again only when this method runs,
    // not when the list changes.
    startButton_->SetInteractable(n >= minPlayable);
    shareButton_->SetInteractable(n >= minPlayable);
}

void LessonInfoManager::SetupCrowns(const StatisticsLessonCrowns& crowns)
{
    smallCrowns_[0]->SetText(QString::number(crowns.bronze));
    smallCrowns_[1]->SetText(QString::number(crowns.silver));
    smallCrowns_[2]->SetText(QString::number(crowns.gold));
    // The highest kind earned wins, whatever the counts: 5 bronze, 2 silver and 0 gold give 2. The
    // signal covers only this value and is sent only when it changes.
    int best = 0;
    if (crowns.gold > 0)
        best = 3;
    else if (crowns.silver > 0)
        best = 2;
    else if (crowns.bronze > 0)
        best = 1;
    if (best != bigCrown_) {
        bigCrown_ = best;
        emit crownsChanged();
    }
}

void LessonInfoManager::SetListInteractive(bool interactive)
{
    if (listInteractive_ == interactive)
        return;
    listInteractive_ = interactive;
    emit listChanged();
}

// The pointer leads into the list's own storage and holds only until the rows change. Positions
// outside the list, -1 included, give null.
const LessonWordItem* LessonInfoManager::ItemAt(int index) const
{
    const auto& items = words_->Items();
    if (index < 0 || index >= items.size())
        return nullptr;
    return &items[index];
}

void LessonInfoManager::RefreshCells()
{
    // A cell not bound to a row may still hold an old position, so BoundRow() is asked too before
    // it is marked.
    for (QObject* c : words_->Cells())
        if (auto* cell = qobject_cast<LessonInfoWord*>(c))
            cell->SetSelected(words_->BoundRow(cell) >= 0 && cell->wordLessonIndex == selectedIndex_);
}

// A position outside the list clears the selection. The new index is stored before RefreshCells(),
// which compares the cells with it.
void LessonInfoManager::WordSelectSet(int wordLessonIndex)
{
    const int next = ItemAt(wordLessonIndex) ? wordLessonIndex : -1;
    if (next == selectedIndex_)
        return;
    selectedIndex_ = next;
    RefreshCells();
    emit selectionChanged();
}

void LessonInfoManager::WordSelectLastWord()
{
    if (WordCount() > 0)
        WordSelectSet(WordCount() - 1);
}

void LessonInfoManager::WordDeselect() { WordSelectSet(-1); }

// Without a selection, a negative step starts at the last row and any other at the first.
// Otherwise the result stops at the ends: in 10 rows, row 8 plus 5 gives row 9.
void LessonInfoManager::MoveSelection(int step)
{
    if (WordCount() == 0)
        return;
    if (selectedIndex_ < 0) {
        WordSelectSet(step < 0 ? WordCount() - 1 : 0);
        return;
    }
    WordSelectSet(std::clamp(selectedIndex_ + step, 0, WordCount() - 1));
}

// Returns false without changing anything if the list is locked, the position is outdated or the
// panel takes no input. A tap on the row already selected still asks for its card.
bool LessonInfoManager::RowClicked(int wordLessonIndex)
{
    const LessonWordItem* item = ItemAt(wordLessonIndex);
    if (!listInteractive_ || !item || !panel_->AcceptsInput())
        return false;
    WordSelectSet(wordLessonIndex);
    // item points into the list, so a receiver of selectionChanged, which WordSelectSet() may have
    // just emitted, must not change the rows before this word is sent.
    emit wordOpenRequested(item->word);
    return true;
}

} // namespace gv
