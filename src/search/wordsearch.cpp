/*
 * Turns typed text into result rows and handles taps on them. A text change reaches
 * OnInputValueChanged, which reduces it to a phrase and lets Query ask the loaded index or the
 * database. WordSearchController then joins the found words with their statistics into items, and
 * the list's cells draw these through UpdateContent. The cells read mode, last clicked word and
 * lesson contents from the manager, so Init has to set these before rows are shown. Adding from a
 * row and adding from the card share AddWord.
 */
#include "wordsearch.h"

#include "content/databasemanager.h"
#include "ownlessons/usermanager.h"
#include "progress/statisticsmanager.h"
#include "quiz/audiomanager.h"
#include "records/genderrules.h"
#include "searchlog.h"
#include "settings/playerprefsservice.h"
#include "wordsearchindex.h"

#include <QHash>

Q_LOGGING_CATEGORY(lcSearch, "genuvo.search")

namespace gv {

// --- WordSearchResult_reuse_item ---

namespace {
// Starts at the object itself and climbs its parents to the nearest manager; null if there is
// none. It serves cells that are created without being handed a manager.
WordSearchManager_reuse* ManagerAbove(QObject* o)
{
    for (; o; o = o->parent())
        if (auto* m = qobject_cast<WordSearchManager_reuse*>(o))
            return m;
    return nullptr;
}
} // namespace

// A manager must be passed or sit above the parent, since UpdateContent uses it unchecked.
// manager_ also has to be initialised before myParent_, which receives it.
WordSearchResult_reuse_item::WordSearchResult_reuse_item(QObject* parent, WordSearchManager_reuse* manager)
    : GameObject(parent)
    , manager_(manager ? manager : ManagerAbove(parent))
    , article_(new Article(this))
    , wordText_(new TextElement(this))
    , statsRight_(new TextElement(this))
    , statsWrong_(new TextElement(this))
    , myParent_(new WordSearchResult_reuse(this, manager_, this))
{
}

// A cell is filled again for other words and by RefreshCells, so the article, text and row state
// are rewritten on each call. With statistics off the old counts stay in their texts, but Setup
// hides them.
void WordSearchResult_reuse_item::UpdateContent(const WordItem& word)
{
    myWord = word.wordData;
    article_->Setup(myWord.genus, false);
    wordText_->SetText(Utility::HighlightWordSuffix(myWord.lemma, myWord.genus));
    if (manager_->StatsOn()) {
        statsRight_->SetText(QString::number(word.right));
        statsWrong_->SetText(QString::number(word.wrong));
    }
    myParent_->Setup(myWord);
    emit contentChanged();
}

QString WordSearchResult_reuse_item::AccessibleName() const
{
    QString name = article_->ArticleWord() + QLatin1Char(' ') + myWord.lemma;
    if (manager_->StatsOn())
        name += QStringLiteral(", %1 richtig, %2 falsch").arg(statsRight_->Text(), statsWrong_->Text());
    return name;
}

// --- WordSearchResult_reuse ---

WordSearchResult_reuse::WordSearchResult_reuse(QObject* parent, WordSearchManager_reuse* manager,
                                               WordSearchResult_reuse_item* item)
    : GameObject(parent, QStringLiteral("WordSearchResult"))
    , manager_(manager)
    , item_(item)
    , selected_(new GameObject(this))
    , wordStats_(new GameObject(this))
    , wordStatsRect_(new RectElement(wordStats_))
    , wordTextRect_(new RectElement(this))
    , button_(new ButtonElement(this))
    , userButtonAdd_(new ButtonElement(this))
{
    selected_->SetActive(false);
    userButtonAdd_->SetActive(false);
    connect(button_, &ButtonElement::clicked, this, [this] { OnClick(); });
    connect(userButtonAdd_, &ButtonElement::clicked, this, [this] { OnClickAdd(); });
}

void WordSearchResult_reuse::Setup(const WordSimple& input)
{
    myWord = input;
    // The mark belongs to the word, not to the cell: a cell filled with the last clicked word is
    // marked again, and one filled with another word loses its mark.
    if (input.index == manager_->lastClickWordIndex)
        SetResultSelected();
    else
        selected_->SetActive(false);
    wordSearchMode = manager_->wordSearchMode;
    userButtonAdd_->SetActive(wordSearchMode == 1);
    if (wordSearchMode == 1) {
        userButtonAdd_->SetInteractable(manager_->CanAddWord(input.index));
        userButtonAdd_->SetLabel(manager_->AddRefusal(input.index).isEmpty() ? QStringLiteral("Hinzufügen")
                                                                             : manager_->AddRefusal(input.index));
    }
    const bool search = wordSearchMode != 0;
    wordStatsRect_->SetAnchorMin(QPointF(search ? statsAnchorSearchMin.x() : statsAnchorNormalMin.x(), 0));
    wordStatsRect_->SetAnchorMax(QPointF(search ? statsAnchorSearchMax.x() : statsAnchorNormalMax.x(), 1));
    QPointF text;
    if (manager_->StatsOn()) {
        wordStats_->SetActive(true);
        text = search ? textAnchorSearch : textAnchorNormal;
    } else {
        wordStats_->SetActive(false);
        text = textAnchorNormalNoStats; // both modes
    }
    // The chosen point holds two horizontal positions, not a position in the plane: x is the left
    // edge and y the right. A point (0.2, 0.8) would span the text from 20% to 80% of the width,
    // at full height.
    wordTextRect_->SetAnchorMin(QPointF(text.x(), 0));
    wordTextRect_->SetAnchorMax(QPointF(text.y(), 1));
    emit layoutChanged();
}

void WordSearchResult_reuse::OnClick()
{
    myWord = item_->MyWord();
    SetResultSelected();
    StartRoutine(WordInfoRoutine());
}

void WordSearchResult_reuse::OnClickAdd()
{
    manager_->UserLessonAddWordToLesson(myWord);
}

// ResultClicked removes the mark from the existing cells, this one included, so the own mark is
// set after it. An already marked row returns early and sends no second selection signal.
void WordSearchResult_reuse::SetResultSelected()
{
    if (selected_->IsActive())
        return;
    manager_->ResultClicked(myWord.index);
    selected_->SetActive(true);
}

// Changes just the mark and leaves lastClickWordIndex alone, so ResultClicked can call it on the
// cells without calling itself again.
void WordSearchResult_reuse::SetSelected(bool state)
{
    selected_->SetActive(state);
}

Routine WordSearchResult_reuse::WordInfoRoutine()
{
    // The card host opens the card, fetches the full word and fills it a frame later.
    if (manager_->c_.openWordCard)
        manager_->c_.openWordCard(myWord, wordSearchMode);
    co_return;
}

// The manager still remembers the clicked word, so Setup can restore the mark when the word is
// shown again.
void WordSearchResult_reuse::OnDisable()
{
    selected_->SetActive(false);
}

// --- WordSearchController ---

WordSearchController::WordSearchController(QObject* parent, WordSearchManager_reuse* manager)
    : GameObject(parent)
    , manager_(manager)
    , list_(new WordSearchResultList(this, [manager](QObject* p) { return new WordSearchResult_reuse_item(p, manager); }))
{
}

void WordSearchController::UpdateList()
{
    // The pointers refer into the manager's statsList, which must not change while this map is in
    // use. For several records of one word the first wins: 3 right and 1 wrong followed by 5 right
    // and 2 wrong gives 3 and 1. A word without a record keeps the default counts of WordItem.
    QHash<int32_t, const StatisticsWord*> firstStats;
    for (const StatisticsWord& s : manager_->statsList)
        if (!firstStats.contains(s.word_id))
            firstStats.insert(s.word_id, &s);
    QList<WordItem> items;
    items.reserve(manager_->foundWords.size());
    for (const WordSimple& w : manager_->foundWords) {
        WordItem item;
        item.wordData = w;
        if (const StatisticsWord* s = firstStats.value(w.index, nullptr)) {
            item.right = s->right;
            item.wrong = s->wrong;
        }
        items.append(std::move(item));
    }
    list_->SetItems(std::move(items));
}

void WordSearchController::ClearAll()
{
    // An already empty list is left alone, which spares it a pointless reset on each keystroke
    // without results.
    if (!list_->Items().isEmpty())
        list_->SetItems({});
}

// --- WordSearchManager_reuse ---

WordSearchManager_reuse::WordSearchManager_reuse(QObject* parent, WordSearchCollaborators collaborators)
    : GameObject(parent)
    , c_(std::move(collaborators))
    , scrollController(new WordSearchController(this, this))
    , inputField_(new InputElement(this))
    , resultText_(new TextElement(this))
    , lessonHintText_(new TextElement(this))
    , searchButton_(new ButtonElement(this))
{
    inputField_->SetHintText(QStringLiteral("Wort suchen"));
    resultText_->SetText(resultTextEmpty);
    lessonHintText_->SetActive(false);
    connect(inputField_, &InputElement::valueChanged, this, [this](const QString& t) { OnInputValueChanged(t); });
    connect(searchButton_, &ButtonElement::clicked, this, [this] { ClickSearchButton(); });
}

WordSearchManager_reuse::~WordSearchManager_reuse()
{
    // The future is valid while a load was started and its result not yet fetched. Waiting here
    // means destruction can take as long as the rest of that load.
    if (indexLoad_.valid())
        indexLoad_.wait();
}

const QRegularExpression& WordSearchManager_reuse::InputFilter()
{
    // Compiled once, at the first call. Inside the class ",-." is a range, and it covers exactly
    // the comma, the hyphen and the full stop.
    static const QRegularExpression filter(
        QStringLiteral("([A-Za-z0-9äöüÄÖÜβßéÉèÈêÊàÀáÁâÂçÇíÍōŌãÃóÓûÛôÔåÅœŒñαīîč@ūē&ïÎłſγ,-.’' ]+)"));
    return filter;
}

// Takes the first run of permitted characters and drops the rest: "(Haus)" gives "Haus",
// "Haus*tür" gives "Haus", and "***" gives an empty phrase. Spaces are permitted, so they are not
// trimmed.
QString WordSearchManager_reuse::PhraseOf(const QString& text)
{
    const QRegularExpressionMatch m = InputFilter().match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Mode and lesson come first because ReadLessonWords depends on both, and the found words are
// emptied before UpdateList copies them. The text in the input field is left as it is; ResetSearch
// clears that.
void WordSearchManager_reuse::Init(int mode, int32_t targetLesson)
{
    wordSearchMode = mode;
    lessonId = mode == 1 ? targetLesson : -1;
    foundWords.clear();
    statsList.clear();
    cutAtLimit_ = false;
    ReadLessonWords();
    scrollController->ClearAll();
    scrollController->UpdateList();
    lastClickWordIndex = -1;
    myWordSearchResults.clear();
    emit modeChanged();
    emit selectionChanged();
    emit resultsChanged();
}

void WordSearchManager_reuse::ReadLessonWords()
{
    lessonWordIds_.clear();
    lessonWordCount_ = 0;
    if (wordSearchMode != 1 || !c_.userLessons)
        return;
    const UserLesson lesson = c_.userLessons->GetUserLessonFromId(lessonId);
    // An id of -1 is an unused slot. Repeated ids count towards the limit but are held once for
    // the lookup: 5, 5, -1, 8 gives the ids 5 and 8 and a count of 3.
    for (const int32_t id : lesson.lessonWords)
        if (id != -1) {
            lessonWordIds_.insert(id);
            ++lessonWordCount_;
        }
    const bool full = lessonWordCount_ >= maxLessonWords;
    lessonHintText_->SetActive(full);
    lessonHintText_->SetText(full ? QStringLiteral("Die Lektion ist voll: %1 Wörter").arg(maxLessonWords) : QString());
}

// Clears the results itself instead of relying on the field's change event. Mode, lesson and last
// clicked word are kept, unlike in Init.
void WordSearchManager_reuse::ResetSearch()
{
    inputField_->SetText(QString());
    foundWords.clear();
    statsList.clear();
    cutAtLimit_ = false;
    scrollController->ClearAll();
    scrollController->UpdateList();
    resultText_->SetText(resultTextEmpty);
    emit resultsChanged();
}

// Testing the folded phrase catches both spellings: "Fuß" and "Fuss" give true, "Haus" gives
// false.
bool WordSearchManager_reuse::OnlyTheIndexAnswers(const QString& phrase)
{
    // The index reads "ß" as "ss"; the database's LIKE does not.
    return WordSearchIndex::Fold(phrase).find("ss") != std::string::npos;
}

QList<WordSimple> WordSearchManager_reuse::Query(const QString& phrase, int limit)
{
    // Until the index is there the database answers, with the same words in the same order,
    // except for a phrase with "ß" or "ss": that one waits for the index (it is being loaded
    // since the search opened, or is loaded now), so a result never depends on the timing.
    if (!IndexReady() && c_.db && OnlyTheIndexAnswers(phrase))
        LoadIndexNow();
    // Asked again because LoadIndexNow may just have supplied the index. If it brought no valid
    // one, the database answers even these phrases.
    if (IndexReady())
        return index_->Search(phrase, limit);
    if (!c_.db)
        return {};
    return c_.db->WordSearchByPhrase(phrase, limit);
}

void WordSearchManager_reuse::OnInputValueChanged(const QString& newText)
{
    scrollController->ClearAll();
    const QString phrase = PhraseOf(newText);
    // Read at each change of the text, so a switched setting takes effect with the next input.
    statsOn_ = c_.prefs && c_.prefs->GetWordStats();
    foundWords.clear();
    statsList.clear();
    cutAtLimit_ = false;
    if (phrase.isEmpty()) {
        resultText_->SetText(resultTextEmpty);
        emit resultsChanged();
        return;
    }
    // One more than shown: whether the list was cut at the limit.
    foundWords = Query(phrase, maxResults + 1);
    // With a limit of 50, 51 words are asked for. If 51 come back, 50 are kept and the text reads
    // "50+ Ergebnisse"; if exactly 50 come back, it reads "50 Ergebnisse".
    if (foundWords.size() > maxResults) {
        foundWords.resize(maxResults);
        cutAtLimit_ = true;
    }
    // The rows were already emptied at the top, so no UpdateList is needed here.
    if (foundWords.isEmpty()) {
        resultText_->SetText(noResultText);
        emit resultsChanged();
        return;
    }
    // One request covers the shown words. It comes after the cut, so the surplus word is not
    // looked up.
    if (statsOn_ && c_.stats) {
        QList<int32_t> ids;
        ids.reserve(foundWords.size());
        for (const WordSimple& w : foundWords)
            ids.append(w.index);
        statsList = c_.stats->StatsWordQueryByWordId(ids);
    }
    scrollController->UpdateList();
    const auto n = foundWords.size();
    if (cutAtLimit_)
        resultText_->SetText(QStringLiteral("%1+ Ergebnisse").arg(n));
    else
        resultText_->SetText(n == 1 ? QStringLiteral("1 Ergebnis") : QStringLiteral("%1 Ergebnisse").arg(n));
    emit resultsChanged();
}

void WordSearchManager_reuse::FocusInputField()
{
    inputField_->ActivateInputField();
}

// False means that typing is not accepted at the moment and the text was dropped.
bool WordSearchManager_reuse::TypeFromUser(const QString& text)
{
    if (!acceptsTyping_)
        return false;
    inputField_->SetText(text); // the change event runs the search
    return true;
}

void WordSearchManager_reuse::SetAcceptsTyping(bool accepts)
{
    if (acceptsTyping_ == accepts)
        return;
    acceptsTyping_ = accepts;
    emit acceptsTypingChanged();
}

// Plays just the sound, as the search has already run on the text change.
void WordSearchManager_reuse::ClickSearchButton()
{
    if (c_.audio)
        c_.audio->PlaySingle(a_ClickSearchButton);
}

// Collects the rows afresh from the cells that exist now. No row is marked afterwards; the caller
// marks its own.
void WordSearchManager_reuse::ResultClicked(int index)
{
    myWordSearchResults.clear();
    for (QObject* cell : ResultList()->Cells())
        if (auto* item = qobject_cast<WordSearchResult_reuse_item*>(cell)) {
            myWordSearchResults.append(item->MyParent());
            item->MyParent()->SetSelected(false);
        }
    lastClickWordIndex = index;
    emit selectionChanged();
}

bool WordSearchManager_reuse::CanAddWord(int32_t wordId) const
{
    return AddRefusal(wordId).isEmpty() && wordSearchMode == 1;
}

// The order decides which reason is shown. The mode comes first, since the lesson's words are read
// in mode 1 alone; a word already in a full lesson is reported as present, not as refused for lack
// of room.
QString WordSearchManager_reuse::AddRefusal(int32_t wordId) const
{
    if (wordSearchMode != 1)
        return QStringLiteral("Nur in einer eigenen Lektion");
    if (lessonWordIds_.contains(wordId))
        return QStringLiteral("Schon in der Lektion");
    if (lessonWordCount_ >= maxLessonWords)
        return QStringLiteral("Lektion voll");
    return {};
}

bool WordSearchManager_reuse::AddWord(const WordSimple& word)
{
    if (!CanAddWord(word.index)) {
        qCInfo(lcSearch) << "word" << word.index << "not added:" << AddRefusal(word.index);
        return false;
    }
    // The callback replaces the whole branch below, so storing, sound and closing are then its
    // task.
    if (c_.addWordToLesson) {
        c_.addWordToLesson(word);
    } else {
        if (c_.userLessons)
            c_.userLessons->UserLessonUpdateAddWord(lessonId, word.index);
        if (c_.audio)
            c_.audio->PlaySingle(QStringLiteral("add"));
        if (c_.closeSearch)
            c_.closeSearch();
    }
    // The lesson as stored now (the add controls of the rows follow it).
    ReadLessonWords();
    RefreshCells();
    return true;
}

bool WordSearchManager_reuse::UserLessonAddWordToLesson(const WordSimple& word)
{
    return AddWord(word);
}

// A refused word leaves the card open; the card closes after a successful add.
bool WordSearchManager_reuse::UserLessonAddWordToLessonFromWordInfo(const WordSimple& word)
{
    if (!AddWord(word))
        return false;
    if (c_.closeWordCard)
        c_.closeWordCard();
    return true;
}

void WordSearchManager_reuse::RefreshCells()
{
    WordSearchResultList* list = ResultList();
    for (QObject* cell : list->Cells()) {
        // Skips cells bound to no row or to a row beyond the current items. The cast relies on the
        // list's factory, which creates this cell type.
        const int row = list->BoundRow(cell);
        if (row >= 0 && row < list->Items().size())
            static_cast<WordSearchResult_reuse_item*>(cell)->UpdateContent(list->Items().at(row));
    }
}

void WordSearchManager_reuse::LoadIndexInBackground()
{
    // Does nothing when an index is held or a load is still to be fetched, so repeated calls start
    // no second load.
    if (index_ || indexLoad_.valid() || !c_.db)
        return;
    // The worker gets its own copy of the string and so touches neither the manager nor the
    // database object.
    const QString cs = c_.db->connectionString;
    if ((index_ = WordSearchIndex::Cached(cs)))
        return;
    indexLoad_ = std::async(std::launch::async, [cs] {
        auto index = WordSearchIndex::Load(cs);
        WordSearchIndex::Remember(cs, index);
        return index;
    });
}

// Tries the sources in order: a load already started, the cache, then a load on the calling
// thread. The caller is blocked until this is done. get() also makes the future invalid, so its
// result is fetched once.
void WordSearchManager_reuse::LoadIndexNow()
{
    if (indexLoad_.valid())
        index_ = indexLoad_.get();
    if (!index_ && c_.db)
        index_ = WordSearchIndex::Cached(c_.db->connectionString);
    if (!index_ && c_.db) {
        index_ = WordSearchIndex::Load(c_.db->connectionString);
        WordSearchIndex::Remember(c_.db->connectionString, index_);
    }
}

bool WordSearchManager_reuse::IndexReady()
{
    // Waiting zero seconds polls without blocking. A finished load is taken over here, which is
    // why the method is not const.
    if (!index_ && indexLoad_.valid() && indexLoad_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        index_ = indexLoad_.get();
    // A loaded but invalid index counts as not ready, which sends Query to the database.
    return index_ && index_->Valid();
}

} // namespace gv
