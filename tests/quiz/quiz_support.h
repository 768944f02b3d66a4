#pragma once
// A quiz round over the fixture content: the long-lived managers on a temporary data folder (the
// real statistics file my_stats.sqlite), a lesson set up by the curriculum holder, a recorded
// sound output, a scripted shuffle, and the round's controller driven frame by frame. Taps go
// through the buttons' Click(), as the view's do.
#include "content/content_fixture.h"
#include "content/test_datacontroller_support.h"

#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "platform/audio.h"
#include "platform/chance.h"
#include "quiz/audiomanager.h"
#include "quiz/gamecontroller.h"
#include "records/article.h"

#include <gtest/gtest.h>
#include <memory>

namespace gv::test {

// Shuffles nothing: every draw answers the lowest value, so the pool keeps lesson order.
class KeepOrderChance : public Chance {
public:
    int Range(int minInclusive, int /*maxExclusive*/) override { return minInclusive; }
};

class QuizRound : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = std::make_unique<Managers>(FixtureContentDb());
        m->InitStores();
        m->LoadCurriculum();
        m->prefs->SetTutorialGameDone(true);
        articles = new ArticleHandler();
        articles->DontDestroyOnLoad();
        audio = new AudioManager(nullptr, m->prefs);
        m->screens.Register(QStringLiteral("MenuScreen"), [](Screen&) {});
    }

    void TearDown() override { game = nullptr; }

    // Sets the lesson with this id up as the curriculum holder does for the menu's play button.
    bool SetupLesson(int32_t lessonId)
    {
        for (int b = 0; b < m->dc->allBooks.size(); ++b) {
            const Book& book = m->dc->allBooks[b];
            for (int c = 0; c < book.chapters.size(); ++c) {
                m->dc->SetupCurrentChapterData(book.chapters[c].id, false);
                const QList<Lesson>& lessons = m->dc->currentChapterData.lessons;
                for (int l = 0; l < lessons.size(); ++l) {
                    if (lessons[l].id == lessonId) {
                        m->dc->SetupNewGame(b, c, l);
                        return m->dc->round.lesson_id == lessonId;
                    }
                }
            }
        }
        return false;
    }

    // A round of the given dictionary ids (for rounds the fixture has no lesson for).
    void SetupWords(const QList<int32_t>& ids, int32_t lessonId = 4242)
    {
        ASSERT_TRUE(m->dc->SetupRoundData(QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("L"), lessonId, ids));
    }

    // The quiz screen's objects and the first frame (the round starts and shows its first word).
    GameController* Start()
    {
        fader = new FullscreenFaderHelper();
        vfx = new VFX_Container();
        GameCollaborators c;
        c.dataController = m->dc;
        c.statistics = m->stats;
        c.prefs = m->prefs;
        c.audio = audio;
        c.fader = fader;
        c.vfx = vfx;
        game = new GameController(nullptr, c);
        m->frames.Step();
        return game;
    }

    GameController* Play(int32_t lessonId)
    {
        EXPECT_TRUE(SetupLesson(lessonId));
        return Start();
    }

    int RightButton() const { return game->currentWord.genus; }
    int WrongButton() const { return (game->currentWord.genus + 1) % 3; }
    bool Tap(int button) { return game->articleButtons[button]->ButtonReference()->Click(); }
    bool TapRight() { return Tap(RightButton()); }
    bool TapWrong() { return Tap(WrongButton()); }
    bool Next() { return game->ShowNextWordButton()->Click(); }

    // Answers every word right at its first tap until the round has ended.
    void PlayToEnd()
    {
        for (int guard = 0; guard < 200 && !game->isRoundEnded; ++guard) {
            if (!game->isPausedBetweenWords)
                TapRight();
            Next();
        }
    }

    // The stats_words row of a word: right, wrong, score (empty when there is none).
    QStringList WordRow(int32_t wordId) const
    {
        const auto rows = Rows(m->statsPath, QStringLiteral("SELECT right, wrong, score FROM stats_words WHERE word_id = %1").arg(wordId));
        return rows.empty() ? QStringList() : rows.front();
    }
    std::vector<QStringList> LessonRows(int32_t lessonId) const
    {
        return Rows(m->statsPath, QStringLiteral("SELECT bronze, silver, gold FROM stats_lessons WHERE lesson_id = %1").arg(lessonId));
    }

    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    KeepOrderChance keepOrder;
    ScopedChance useChance{&keepOrder};
    std::unique_ptr<Managers> m;
    ArticleHandler* articles = nullptr;
    AudioManager* audio = nullptr;
    FullscreenFaderHelper* fader = nullptr;
    VFX_Container* vfx = nullptr;
    GameController* game = nullptr;
};

} // namespace gv::test
