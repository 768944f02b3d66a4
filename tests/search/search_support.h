#pragma once
// The dictionary dialogues over a live set of managers: the content reader on a copy of the
// fixture or the shipped dictionary, the real statistics and own-lesson stores, preferences in
// memory, sounds recorded. Frames are stepped by hand.
#include "content/test_datacontroller_support.h"

#include "platform/audio.h"
#include "quiz/audiomanager.h"
#include "records/article.h"
#include "search/searchdialogues.h"
#include "search/wordsearch.h"
#include "search/wordsearchindex.h"

#include <gtest/gtest.h>
#include <memory>

namespace gv::test {

class SearchFixture {
public:
    explicit SearchFixture(const QString& contentDb) : m(std::make_unique<Managers>(contentDb))
    {
        m->InitStores();
        articles = new ArticleHandler();
        articles->DontDestroyOnLoad();
        audio = new AudioManager(nullptr, m->prefs);
    }

    WordSearchDialogues* MakeDialogues(std::function<void(const WordSimple&)> addWord = {})
    {
        WordSearchDialoguesCollaborators c;
        c.db = m->db;
        c.stats = m->stats;
        c.prefs = m->prefs;
        c.userLessons = m->userLessons;
        c.audio = audio;
        c.addWordToLesson = std::move(addWord);
        c.loadSearchIndex = loadSearchIndex;
        dialogues = new WordSearchDialogues(nullptr, c);
        search = dialogues->Search();
        m->frames.Step();
        return dialogues;
    }

    // Types `text` into the field as the learner does.
    void Type(const QString& text) { search->InputField()->SetTextFromUser(text); }

    QStringList Lemmas() const
    {
        QStringList out;
        for (const WordItem& i : search->Items())
            out << i.wordData.lemma;
        return out;
    }

    // A cell of the list bound to `row`, as the view's delegate does it.
    WordSearchResult_reuse_item* Cell(int row)
    {
        auto* list = search->ResultList();
        QObject* cell = list->AcquireCell();
        list->BindCell(cell, row);
        return qobject_cast<WordSearchResult_reuse_item*>(cell);
    }

    // For the next MakeDialogues: whether opening the search loads the index in the background.
    bool loadSearchIndex = true;
    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    std::unique_ptr<Managers> m;
    ArticleHandler* articles = nullptr;
    AudioManager* audio = nullptr;
    WordSearchDialogues* dialogues = nullptr;
    WordSearchManager_reuse* search = nullptr;
};

} // namespace gv::test
