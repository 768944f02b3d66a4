#pragma once
// The menu over the fixture content (or the shipped one): the long-lived managers on a temporary
// data folder with the real statistics file, a recorded sound output, a dimmer and an effect
// container, and the menu's controller driven frame by frame. Taps go through the elements'
// Click(), as the view's do.
#include "content/content_fixture.h"
#include "content/test_datacontroller_support.h"

#include "effects/vfx_container.h"
#include "menu/fullscreenfaderhelper.h"
#include "menu/menuscreencontroller.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "progress/achievementmanager.h"
#include "progress/statisticsexperiencehelper.h"
#include "quiz/audiomanager.h"
#include "records/article.h"

#include <gtest/gtest.h>
#include <memory>

namespace gv::test {

class MenuFixture {
public:
    explicit MenuFixture(const QString& contentDb = FixtureContentDb())
    {
        m = std::make_unique<Managers>(contentDb);
        m->InitStores();
        m->LoadCurriculum();
        m->prefs->SetTutorialGameDone(true);
        experience = new StatisticsExperienceHelper();
        experience->DontDestroyOnLoad();
        achievements = new AchievementManager();
        articles = new ArticleHandler();
        articles->DontDestroyOnLoad();
        audio = new AudioManager(nullptr, m->prefs);
        m->screens.Register(QStringLiteral("MenuScreen"), [](Screen&) {});
        m->frames.Step();
    }

    // The menu screen's objects and its first frame (the controller starts; with start false the
    // frame is left to the caller, as when the view draws before the first frame).
    MenuScreenController* Open(bool start = true)
    {
        if (menu)
            Close();
        fader = new FullscreenFaderHelper();
        vfx = new VFX_Container();
        MenuCollaborators c;
        c.dataController = m->dc;
        c.prefs = m->prefs;
        c.statistics = m->stats;
        c.experience = experience;
        c.achievements = achievements;
        c.audio = audio;
        c.userLessons = m->userLessons;
        c.fader = fader;
        c.vfx = vfx;
        c.screens = &m->screens;
        menu = new MenuScreenController(nullptr, c);
        if (start)
            m->frames.Step();
        return menu;
    }

    // The screen goes (as on a screen change).
    void Close()
    {
        for (GameObject* o : std::initializer_list<GameObject*>{menu, fader, vfx})
            if (o)
                o->Destroy();
        menu = nullptr;
        fader = nullptr;
        vfx = nullptr;
        m->frames.Step();
    }

    // Frames of 1/60 s for this many seconds.
    void RunFor(double seconds)
    {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i)
            m->frames.Step();
    }

    int BookIndex(int32_t number) const { return m->BookIndex(number); }
    int ChapterIndex(int book, int32_t id) const { return m->ChapterIndex(book, id); }
    // Position of a lesson id in the shown lesson list.
    int ShownLessonIndex(int32_t lessonId) const
    {
        const QList<Lesson>* shown = menu->ShownLessons();
        for (int i = 0; shown && i < shown->size(); ++i)
            if ((*shown)[i].id == lessonId)
                return i;
        return -1;
    }
    Menu_Button* BookButton(int i) const { return menu->BookButtons().value(i); }
    Menu_Button* ChapterButton(int i) const { return menu->ChapterButtons().value(i); }
    Menu_Button* LessonButton(int i) const { return menu->LessonButtons().value(i); }

    // Opens book and chapter with taps and lets the level animation end.
    void GoTo(int32_t bookNumber, int32_t chapterId)
    {
        const int b = BookIndex(bookNumber);
        ASSERT_GE(b, 0);
        ASSERT_TRUE(BookButton(b)->ButtonMain()->Click());
        RunFor(0.3);
        const int c = ChapterIndex(b, chapterId);
        ASSERT_GE(c, 0);
        ASSERT_TRUE(ChapterButton(c)->ButtonMain()->Click());
        RunFor(0.3);
    }

    RecordingAudio sound;
    ScopedAudio useSound{&sound};
    std::unique_ptr<Managers> m;
    StatisticsExperienceHelper* experience = nullptr;
    AchievementManager* achievements = nullptr;
    ArticleHandler* articles = nullptr;
    AudioManager* audio = nullptr;
    FullscreenFaderHelper* fader = nullptr;
    VFX_Container* vfx = nullptr;
    MenuScreenController* menu = nullptr;
};

} // namespace gv::test
