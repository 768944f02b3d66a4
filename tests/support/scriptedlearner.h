#pragma once
// A learner played by a seeded script over the app as composed for the window, headless on a
// stepped frame driver: past the terms gate to the menu, then rounds of random lessons. The
// harnesses that play the app for a long time (the long play and the crash player) share it; the
// source is compiled into each of them (no test framework needed).
//
//   gv::test::ScriptedLearner learner(screens, frames, seed);
//   if (!learner.ReachMenu()) return 1;                 // the terms accepted on a first start
//   GameController* game = learner.StartRandomRound();  // a random lesson of a random book
//   learner.AnswerRound(game, {
//       .pick = [&](const Word&, int buttons) { return int(learner.rng() % buttons); },
//       .framesAfterAnswer = [&] { return 1 + int(learner.rng() % 2); },
//       .framesAfterNext = [&] { return 1 + int(learner.rng() % 2); },
//   });
//   frames.StepSeconds(4.0);                            // the round-over screen
//   screens.LoadScreen(screens::menu);
//   learner.StepUntil([&] { return learner.AtMenu(); }, 600);
//
// The random numbers are drawn in the order the calls above name them, so a seed replays the
// same play.
#include "platform/engine.h"
#include "platform/screens.h"
#include "records/word.h"

#include <cstdint>
#include <functional>
#include <random>

namespace gv {
class GameController;
}

namespace gv::test {

class ScriptedLearner {
public:
    ScriptedLearner(ScreenManager& screens, SteppedDriver& frames, std::uint64_t seed);

    // How a round is answered.
    struct RoundScript {
        // The answer button (0 to buttons - 1) for the word shown; asked only when there are buttons.
        std::function<int(const Word& word, int buttons)> pick;
        // After a tap the round took (the answer is recorded by then).
        std::function<void(const Word& word)> answered;
        // Frames to step after each tap, and after each press of the next-word button.
        std::function<int()> framesAfterAnswer;
        std::function<int()> framesAfterNext;
    };

    // Steps frames until `done` holds, at most `maxFrames`; whether it holds.
    template <class Done>
    bool StepUntil(Done done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            frames.Step();
        }
        return done();
    }

    // Everything has loaded and the menu is the active screen.
    bool AtMenu() const;
    // Loads the first screen, accepts the terms when the gate asks, and steps until AtMenu.
    bool ReachMenu();
    // Sets up a random lesson of a random book (up to 20 tries, each waiting up to 120 frames for
    // the quiz) and steps one frame into the round; its controller, or nullptr.
    GameController* StartRandomRound();
    // Answers the round word by word (each word: a tap while it is asked, then the next-word
    // button) until it has ended, at most 400 words; whether it ended.
    bool AnswerRound(GameController* game, const RoundScript& script);

    ScreenManager& screens;
    SteppedDriver& frames;
    std::mt19937_64 rng;
};

} // namespace gv::test
