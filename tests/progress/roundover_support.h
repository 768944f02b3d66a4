#pragma once
// A round over the fixture content that ends on the round-over screen: the quiz round's fixture
// (real statistics file, recorded sound, scripted shuffle) plus the experience store, the
// achievements, the round's hearts and the round-over manager of the Game screen.
#include "quiz/quiz_support.h"

#include "platform/clock.h"
#include "progress/achievementmanager.h"
#include "progress/hearts.h"
#include "progress/roundovermanager.h"
#include "progress/statisticsexperiencehelper.h"

namespace gv::test {

class RoundOverRound : public QuizRound {
protected:
    void SetUp() override
    {
        QuizRound::SetUp();
        xp = new StatisticsExperienceHelper();
        xp->DontDestroyOnLoad();
        xp->experiencePerLevel = 100;
        xp->InitExperience();
        achievements = new AchievementManager();
        achievements->SetCollaborators(m->stats, xp, m->prefs);
        achievements->UpdateCrownStats();
        // Thresholds far away unless a test sets its own: achievements only where a test wants them.
        const QList<int> far{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
        achievements->levelRange = achievements->crownRange = achievements->lessonRange = achievements->wordRange = far;
    }

    void TearDown() override
    {
        roundOver = nullptr;
        hearts = nullptr;
        QuizRound::TearDown();
    }

    // The Game screen's objects: the controller, its hearts and the round-over manager.
    GameController* StartRound()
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
        hearts = new RoundHearts(game, {m->prefs, audio, fader});
        roundOver = new RoundOverManager(nullptr, {game, xp, achievements, m->prefs, audio, m->dc, fader});
        m->frames.Step();
        return game;
    }

    // Ten words of the fixture dictionary.
    void SetupTenWords()
    {
        QList<int32_t> ids;
        for (int i = 0; i < 10; ++i)
            ids.append(i);
        SetupWords(ids, 4343);
    }

    // Plays the round to its end with `wrong` wrong taps on the first words.
    void PlayWithWrong(int wrong)
    {
        for (int guard = 0; guard < 400 && !game->isRoundEnded; ++guard) {
            if (!game->isPausedBetweenWords) {
                if (wrong > 0) {
                    TapWrong();
                    --wrong;
                }
                TapRight();
            }
            Next();
        }
    }

    // Runs frames until the "EndRound" timeline has played to its end (or the guard is reached).
    void RunScreen(double frameTime = 1.0 / 60.0, int guard = 2000)
    {
        for (int i = 0; i < guard; ++i) {
            Animator* a = roundOver->RoundOverAnimator();
            if (a->CurrentState() == "EndRound" && a->AtEnd())
                return;
            m->frames.Step(1, frameTime);
        }
    }

    StatisticsExperienceHelper* xp = nullptr;
    AchievementManager* achievements = nullptr;
    RoundHearts* hearts = nullptr;
    RoundOverManager* roundOver = nullptr;
};

} // namespace gv::test
