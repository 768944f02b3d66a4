// Freed heap memory given back to the system: the release itself on a fragmented heap, and the
// release after screen changes (once, after the old screen is gone, also across later screens).
#include "platform/engine.h"
#include "platform/gameobject.h"
#include "platform/heaprelease.h"
#include "platform/screens.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using gv::HeapRelease;
using gv::ScreenManager;

long StatusKib(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

TEST(SystemHeapRelease, GivesBackTheFreePagesBetweenLiveBlocks)
{
    if (!gv::SystemHeapRelease::Supported())
        GTEST_SKIP() << "no releasable allocator here (another C library or a sanitizer's)";
    if (StatusKib("RssAnon:") < 0)
        GTEST_SKIP() << "no /proc/self/status";
    // 64 MiB in 1 KiB blocks (below the size the allocator maps on its own), written so they are
    // resident; then every block but one in 64 freed: the live ones pin the heap's end and keep
    // the holes between them from going back by themselves.
    constexpr std::size_t kBlock = 1024, kBlocks = 64 * 1024;
    std::vector<char*> blocks(kBlocks);
    for (char*& b : blocks) {
        b = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(b, nullptr);
        std::memset(b, 0x5a, kBlock);
    }
    for (std::size_t i = 0; i < kBlocks; ++i)
        if (i % 64 != 63) {
            std::free(blocks[i]);
            blocks[i] = nullptr;
        }
    const long before = StatusKib("RssAnon:");
    HeapRelease::Get().Release();
    const long after = StatusKib("RssAnon:");
    // About 63 MiB were freed; at least half of it must leave the resident memory.
    EXPECT_GE(before - after, 32 * 1024) << "resident anonymous memory " << before << " KiB -> " << after << " KiB";
    // The live blocks are untouched.
    for (char* b : blocks)
        if (b) {
            EXPECT_EQ(b[0], 0x5a);
            EXPECT_EQ(b[kBlock - 1], 0x5a);
            std::free(b);
        }
}

// Records each release, with whether the given check held at that moment.
class CheckingRelease : public HeapRelease {
public:
    void Release() override { checks.push_back(check ? check() : true); }
    std::function<bool()> check;
    std::vector<bool> checks;
};

class HeapReleaseAtScreenChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screens.Register("Persistant", [this](gv::Screen& s) {
            auto* r = new gv::HeapReleaseAtScreenChange(s.Root(), &screens);
            r->DontDestroyOnLoad();
            releaser = r;
        });
        screens.Register("MenuScreen", [this](gv::Screen& s) { menuObject = new gv::GameObject(s.Root()); });
        screens.Register("Game", [this](gv::Screen& s) { gameObject = new gv::GameObject(s.Root()); });
    }

    gv::Engine engine;
    gv::SteppedDriver frames{engine, 0.1};
    ScreenManager screens;
    CheckingRelease release;
    gv::ScopedHeapRelease use{&release};
    QPointer<gv::HeapReleaseAtScreenChange> releaser;
    QPointer<gv::GameObject> menuObject, gameObject;
};

TEST_F(HeapReleaseAtScreenChangeTest, OneReleaseHalfASecondAfterEachScreenOnceTheOldOneIsGone)
{
    ASSERT_TRUE(screens.LoadScreen("Persistant"));
    frames.StepSeconds(1.0);
    EXPECT_EQ(release.checks.size(), 1u) << "the screen that made it counts too";

    ASSERT_TRUE(screens.LoadScreen("MenuScreen"));
    frames.StepSeconds(1.0);
    ASSERT_EQ(release.checks.size(), 2u);
    ASSERT_FALSE(menuObject.isNull());

    // Into a round: the release comes after the menu's objects are freed, not before 0.5 s.
    release.check = [this] { return menuObject.isNull(); };
    ASSERT_TRUE(screens.LoadScreen("Game"));
    frames.StepSeconds(0.4);
    EXPECT_EQ(release.checks.size(), 2u) << "released before the wait was over";
    frames.StepSeconds(0.2);
    ASSERT_EQ(release.checks.size(), 3u);
    EXPECT_TRUE(release.checks.back()) << "released while the old screen's objects were still there";
    EXPECT_FALSE(releaser.isNull()) << "the releaser must survive screen changes";
}

TEST_F(HeapReleaseAtScreenChangeTest, QuickChangesGiveOneReleaseAndNothingWithoutChanges)
{
    ASSERT_TRUE(screens.LoadScreen("Persistant"));
    frames.StepSeconds(1.0);
    release.checks.clear();

    for (const char* name : {"MenuScreen", "Game", "MenuScreen"}) {
        ASSERT_TRUE(screens.LoadScreen(QString::fromLatin1(name)));
        frames.StepSeconds(0.3);
    }
    EXPECT_TRUE(release.checks.empty()) << "each load starts the wait again";
    frames.StepSeconds(0.3);
    EXPECT_EQ(release.checks.size(), 1u);
    frames.StepSeconds(10.0);
    EXPECT_EQ(release.checks.size(), 1u) << "no release without a screen change";

    // Background loads count when their switch is made.
    auto load = screens.LoadScreenAsync("Game");
    while (!load->IsDone())
        frames.Step();
    frames.StepSeconds(0.6);
    EXPECT_EQ(release.checks.size(), 2u);
}

} // namespace
