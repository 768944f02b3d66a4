#pragma once
// WordSearchDialogues: the menu's two dialogues of the dictionary, the word search and the word
// card, with their opening and closing (fades over 0.25 s). The menu owns one and forwards to it:
//
//   dialogues->ToggleWordSearchDialogue(0);            // the look-up (Ctrl+F, the search button)
//   dialogues->ToggleWordSearchDialogue(1, lessonId);  // add words to this own lesson
//   dialogues->OpenWordCard(word);                     // a word of the lesson information's list
//   dialogues->CloseTopmost();                         // Escape: the card, else the search
//
//   // QML: SearchDialoguesView { dialogues: menu.searchDialogues } over the menu
//
// The card opens first and is filled one frame later (the tapped word's full record is read in
// between). A card or search that is opened again while it fades out stays open: the pending end
// of the hide is dropped.
#include "platform/gameobject.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "records/word.h"
#include "wordinfo.h"
#include "wordsearch.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace gv {

struct WordSearchDialoguesCollaborators {
    DatabaseManager* db = nullptr;
    StatisticsManager* stats = nullptr;
    PlayerPrefsService* prefs = nullptr;
    UserLessonManager* userLessons = nullptr;
    AudioManager* audio = nullptr;
    // The menu's UserLessonAddWord (stores the word, plays its sound, rebuilds the lesson's list
    // and closes the search through ToggleWordSearchDialogue(0)). Unset: the search stores it
    // itself and closes.
    std::function<void(const WordSimple& word)> addWordToLesson;
    // Made interactive again when the card has closed (the lesson information), may be null.
    InteractionGroup* lessonInfoCanvasGroup = nullptr;
    // Load the search index in the background when the search first opens (false: the search
    // asks the database, except for the phrases only the index answers, see Query).
    bool loadSearchIndex = true;
};

class WordSearchDialogues : public GameObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dictionary dialogues belong to the menu")
    Q_PROPERTY(gv::WordSearchManager_reuse* search READ Search CONSTANT)
    Q_PROPERTY(gv::WordInfoManager* wordInfo READ WordInfo CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordSearchCanvasGroup READ WordSearchCanvasGroup CONSTANT)
    Q_PROPERTY(gv::InteractionGroup* WordInfoPanelCanvasGroup READ WordInfoPanelCanvasGroup CONSTANT)
    Q_PROPERTY(gv::ScrollViewElement* WordInfoPanelScrollRect READ WordInfoPanelScrollRect CONSTANT)
    Q_PROPERTY(gv::ButtonElement* closeSearchButton READ CloseSearchButton CONSTANT)
    Q_PROPERTY(gv::ButtonElement* closeCardButton READ CloseCardButton CONSTANT)
    Q_PROPERTY(bool wordSearchOpen READ WordSearchOpen NOTIFY stateChanged)
    Q_PROPERTY(bool wordInfoOpen READ WordInfoOpen NOTIFY stateChanged)

public:
    WordSearchDialogues(QObject* parent, WordSearchDialoguesCollaborators collaborators);

    double fadeDuration = 0.25;
    QString a_ButtonForward = QStringLiteral("forward");
    QString a_ButtonBackward = QStringLiteral("backward");

    // Opens the search in `mode` (1: adding to the own lesson `lessonId`), or closes it if open.
    Q_INVOKABLE void ToggleWordSearchDialogue(int mode, int lessonId = -1);
    // Ctrl+F: opens the look-up when the search is closed (or closing); else puts the cursor back
    // into the field.
    Q_INVOKABLE void OpenSearch();
    // Opens the card in `mode` (1: with the add control), or closes it if open.
    Q_INVOKABLE void ToggleWordInfoDialogue(int mode);
    void SetupWordInfoDialogue(const Word& word);
    // The card of a word the caller holds in full: toggle, then fill a frame later.
    void OpenWordCard(const Word& word, int mode = 0);
    // The card of a dictionary id (a search result): toggle, read the word, fill a frame later.
    void OpenWordCardById(int32_t wordId, int mode);
    // Escape: closes the card if open, else the search; false when neither was open.
    Q_INVOKABLE bool CloseTopmost();

    Routine AnimateWordSearchDialogue(double duration, bool toVisible);
    Routine AnimateWordsInfoDialogue(double duration, bool toVisible);
    Routine ToggleWordsInfoDialogueReset(double waitTime);

    WordSearchManager_reuse* Search() const { return search_; }
    WordInfoManager* WordInfo() const { return wordInfo_; }
    InteractionGroup* WordSearchCanvasGroup() const { return searchGroup_; }
    InteractionGroup* WordInfoPanelCanvasGroup() const { return infoGroup_; }
    ScrollViewElement* WordInfoPanelScrollRect() const { return infoScroll_; }
    ButtonElement* CloseSearchButton() const { return closeSearch_; }
    ButtonElement* CloseCardButton() const { return closeCard_; }
    bool WordSearchOpen() const { return wordSearchOpen; }
    bool WordInfoOpen() const { return wordInfoOpen; }

    bool wordSearchOpen = false;
    bool wordInfoOpen = false;

signals:
    void stateChanged();

private:
    Routine FillCardLater(Word word);
    void EndOfCardHide();
    void Play(const QString& clip);

    WordSearchDialoguesCollaborators c_;
    WordSearchManager_reuse* search_;
    WordInfoManager* wordInfo_;
    InteractionGroup* searchGroup_;
    InteractionGroup* infoGroup_;
    ScrollViewElement* infoScroll_;
    ButtonElement* closeSearch_;
    ButtonElement* closeCard_;
    RoutineHandle fill_;
};

} // namespace gv
