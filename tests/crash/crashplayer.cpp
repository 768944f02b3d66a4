// The app headless, as composed for the window, driven by a seeded script of a learner's play:
// rounds with answers, the round-over screen with its bar and crowns, own lessons, preference
// saves. tests/crash/run.py kills it at random moments and checks what it left behind.
//
//   genuvo_crash_player --data DIR --packaged DIR [--seed N] [--check]
//
// Prints one line per event once the call that made it durable has returned:
//   MENU                          the menu is reached (after the content copy on a first start)
//   ANSWER <word> <right> <wrong> an answer is recorded: the word's counts as the store reads them
//   CROWN <lesson> <b> <s> <g>    a round's crown is recorded: the lesson's crowns
//   OWNLESSON <id>                an own lesson is stored
//   OWNLESSONDELETE <id>          an own lesson is about to be deleted
//   PREF <n>                      the preference "crashHarnessCounter" is saved with value n
//   PHASE <name>                  what it does next (answer, roundover, ownlesson, prefs)
// --check: start, reach the menu, print MENU and exit 0 (the next start after a kill).
#include "app/composition.h"
#include "content/datacontroller.h"
#include "ownlessons/usermanager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/preferencestore.h"
#include "platform/screens.h"
#include "progress/statisticsmanager.h"
#include "quiz/gamecontroller.h"
#include "scriptedlearner.h"
#include "settings/playerprefsservice.h"

#include <QGuiApplication>

#include <cstdio>
#include <random>

using namespace gv;

namespace {

void Say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The scripted learner whose answers are right four times in five, reporting every recorded
// answer and crown; between rounds it stores own lessons and saves preferences.
struct Player {
    ScreenManager& screens;
    SteppedDriver& frames;
    test::ScriptedLearner learner;
    std::mt19937_64& rng;

    Player(ScreenManager& s, SteppedDriver& f, std::uint64_t seed)
        : screens(s), frames(f), learner(s, f, seed), rng(learner.rng)
    {
    }

    bool ReachMenu() { return learner.ReachMenu(); }

    bool PlayRound()
    {
        GameController* game = learner.StartRandomRound();
        if (!game)
            return false;
        DataController* dc = DataController::Instance();
        const int32_t lessonId = dc->round.lesson_id;
        StatisticsManager* stats = StatisticsManager::Instance();
        Say(QStringLiteral("PHASE answer"));
        learner.AnswerRound(game, {
            .pick = [this](const Word& word, int) {
                const bool right = rng() % 5 != 0;
                return right ? word.genus : (word.genus + 1) % 3;
            },
            .answered = [stats](const Word& word) {
                const StatisticsWord s = stats->StatsWordQueryByWordId(word.index);
                Say(QStringLiteral("ANSWER %1 %2 %3").arg(word.index).arg(s.right).arg(s.wrong));
            },
            .framesAfterAnswer = [this] { return int(rng() % 3); },
            .framesAfterNext = [this] { return 1 + int(rng() % 3); },
        });
        // The round-over screen: its bar fills, the crown is written.
        Say(QStringLiteral("PHASE roundover"));
        frames.Step(240);
        const StatisticsLesson l = stats->StatsLessonQueryByLessonId(lessonId);
        if (l.lesson_id >= 0)
            Say(QStringLiteral("CROWN %1 %2 %3 %4").arg(lessonId).arg(l.crowns.bronze).arg(l.crowns.silver).arg(l.crowns.gold));
        screens.LoadScreen(screens::menu);
        return learner.StepUntil([this] { return screens.ActiveScreenName() == screens::menu; }, 600);
    }

    void OwnLesson()
    {
        UserLessonManager* users = UserLessonManager::Instance();
        if (!users)
            return;
        if (users->GetUserLessonCount() >= users->maxUserLessons) {
            const QList<UserLesson> all = users->GetAllUserLessons();
            if (!all.isEmpty()) {
                Say(QStringLiteral("OWNLESSONDELETE %1").arg(all.first().id));
                users->UserLessonDelete(all.first().id);
            }
        }
        Say(QStringLiteral("PHASE ownlesson"));
        QList<int32_t> words;
        for (int i = 0; i < 1 + int(rng() % 20); ++i)
            words.append(int32_t(rng() % 1000));
        users->StartRoutine(users->UserLessonInsert(UserLesson(-1, QStringLiteral("Absturz %1").arg(rng() % 1000), words)));
        frames.Step(2);
        if (users->newestCreatedLessonId >= 0
            && users->GetUserLessonFromId(users->newestCreatedLessonId).id == users->newestCreatedLessonId)
            Say(QStringLiteral("OWNLESSON %1").arg(users->newestCreatedLessonId));
    }

    void Preferences()
    {
        Say(QStringLiteral("PHASE prefs"));
        PreferenceStore& store = PreferenceStore::Get();
        const int n = store.GetInt(QStringLiteral("crashHarnessCounter"), 0) + 1;
        store.SetInt(QStringLiteral("crashHarnessCounter"), n);
        if (auto* prefs = PlayerPrefsService::Instance())
            prefs->SetVolume(float(rng() % 101) / 100.0f); // a save of its own
        if (store.Save())
            Say(QStringLiteral("PREF %1").arg(n));
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString data, packaged;
    unsigned long long seed = 1;
    bool check = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data") && i + 1 < args.size())
            data = args[++i];
        else if (args[i] == QLatin1String("--packaged") && i + 1 < args.size())
            packaged = args[++i];
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toULongLong();
        else if (args[i] == QLatin1String("--check"))
            check = true;
    }
    if (data.isEmpty() || packaged.isEmpty()) {
        std::fprintf(stderr, "usage: genuvo_crash_player --data DIR --packaged DIR [--seed N] [--check]\n");
        return 2;
    }
    Log::SetStderrEnabled(false);
    Files::SetDataPath(data);
    Files::SetPackagedDataPath(packaged);
    RecordingAudio sound; // no sound device needed
    ScopedAudio useSound(&sound);

    Engine engine;
    SteppedDriver frames(engine, 1.0 / 60.0);
    ScreenManager screens;
    RegisterScreens(screens);
    Player player(screens, frames, seed);
    if (!player.ReachMenu()) {
        std::fprintf(stderr, "the menu was not reached\n");
        return 1;
    }
    Say(QStringLiteral("MENU"));
    if (check)
        return 0;
    for (int step = 0; step < 1000; ++step) {
        switch (player.rng() % 4) {
        case 0:
        case 1:
            if (!player.PlayRound()) {
                std::fprintf(stderr, "a round could not be played\n");
                return 1;
            }
            break;
        case 2:
            player.OwnLesson();
            break;
        default:
            player.Preferences();
            break;
        }
    }
    return 0;
}
