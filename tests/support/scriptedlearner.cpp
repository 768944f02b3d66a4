/*
 * Plays the app from a script, calling its controllers and buttons and stepping frames in between.
 * ReachMenu comes first, then StartRandomRound, whose controller goes to AnswerRound. Book,
 * chapter and lesson are drawn from the same public rng that a caller's script may use, so an
 * extra draw changes the play that follows.
 */
#include "scriptedlearner.h"

#include "app/composition.h"
#include "content/databasemanager.h"
#include "content/datacontroller.h"
#include "content/termsgate.h"
#include "quiz/answerbutton.h"
#include "quiz/gamecontroller.h"

namespace gv::test {

ScriptedLearner::ScriptedLearner(ScreenManager& screens_, SteppedDriver& frames_, std::uint64_t seed)
    : screens(screens_), frames(frames_), rng(seed)
{
}

bool ScriptedLearner::AtMenu() const
{
    return DatabaseManager::Instance() && DatabaseManager::Instance()->everythingLoaded
           && screens.ActiveScreenName() == screens::menu;
}

bool ScriptedLearner::ReachMenu()
{
    LoadFirstScreen(screens);
    frames.Step(2);
    if (screens.ActiveScreenName() == screens::start) {
        auto* gate = qobject_cast<AppTrackingTransparencyManager*>(
            screens.controller(QStringLiteral("AppTrackingTransparencyManager")));
        // The gate is answered only when its popup is showing; otherwise the stepping below has to
        // reach the menu without it.
        if (gate && gate->agbPopup && gate->agbPopup->IsActiveInHierarchy()) {
            gate->agbPopup->privacyToggle->SetIsOnFromUser(true);
            gate->agbPopup->agbToggle->SetIsOnFromUser(true);
            gate->agbPopup->proceedButton->Click();
        }
    }
    return StepUntil([this] { return AtMenu(); }, 20000);
}

GameController* ScriptedLearner::StartRandomRound()
{
    DataController* dc = DataController::Instance();
    if (!dc || dc->allBooks.isEmpty())
        return nullptr;
    bool started = false;
    // A try that meets an empty book or chapter stops drawing early, so how many numbers are used
    // depends on the content as well as the seed.
    for (int attempt = 0; attempt < 20 && !started; ++attempt) {
        const int b = int(rng() % size_t(dc->allBooks.size()));
        const Book& book = dc->allBooks[b];
        if (book.chapters.isEmpty())
            continue;
        const int c = int(rng() % size_t(book.chapters.size()));
        // Has to come before the lessons are read, since they are taken from currentChapterData.
        dc->SetupCurrentChapterData(book.chapters[c].id, false);
        const QList<Lesson>& lessons = dc->currentChapterData.lessons;
        if (lessons.isEmpty())
            continue;
        dc->SetupNewGame(b, c, int(rng() % size_t(lessons.size())));
        started = StepUntil([this] { return screens.ActiveScreenName() == screens::game; }, 120);
    }
    auto* game = qobject_cast<GameController*>(screens.controller(QStringLiteral("GameController")));
    if (!started || !game)
        return nullptr;
    frames.Step();
    return game;
}

bool ScriptedLearner::AnswerRound(GameController* game, const RoundScript& script)
{
    if (!game)
        return false;
    for (int guard = 0; guard < 400 && !game->IsRoundEnded(); ++guard) {
        if (!game->IsPausedBetweenWords()) {
            // A copy taken before the click, so answered() receives the word that was asked.
            const Word word = game->CurrentWord();
            const QList<AnswerButton*> buttons = game->AnswerButtonsList();
            if (!buttons.isEmpty()) {
                // A pick out of range, such as -1, taps nothing, yet the frames still run and the
                // next-word button is still pressed.
                const int button = script.pick(word, int(buttons.size()));
                if (button >= 0 && button < buttons.size() && buttons[button]->ButtonReference()->Click()
                    && script.answered)
                    script.answered(word);
            }
            frames.Step(script.framesAfterAnswer());
        }
        game->ShowNextWordButton()->Click();
        frames.Step(script.framesAfterNext());
    }
    return game->IsRoundEnded();
}

} // namespace gv::test
