// Cost of one frame with 1,000 live routines and 1,000 objects doing per-frame work (target:
// under 0.2 ms per frame). Also the same with mixed waits, and with 5,000 objects that do no
// per-frame work (interface elements), which must cost next to nothing.
//
// The floor (FloorBareLoop): the same work without the engine, 1,000 virtual per-frame calls on
// objects in an array and 1,000 resumes of bare coroutines that suspend again at once.
// With --table: a frame with 1,000 routines and 1,000 objects and the floor in turn (one row for
// scripts/bench).
#include "platform/engine.h"
#include "platform/gameobject.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "../pairs.h"

#include <coroutine>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class Mover : public gv::GameObject {
public:
    using GameObject::GameObject;
    void Update() override { position += speed * gv::Engine::FrameTime(); }
    double position = 0.0;
    double speed = 1.0;
};

class Element : public gv::GameObject {
public:
    using GameObject::GameObject;
};

gv::Routine EveryFrame(long* counter)
{
    for (;;) {
        ++*counter;
        co_await gv::NextFrame{};
    }
}

bool g_flag = false;

gv::Routine Mixed(int kind, long* counter)
{
    for (;;) {
        ++*counter;
        switch (kind % 4) {
        case 0: co_await gv::NextFrame{}; break;
        case 1: co_await gv::WaitSeconds{0.05}; break;
        case 2: co_await gv::WaitUntil{[] { return !g_flag; }}; break;
        default: co_await gv::EndOfFrame{}; co_await gv::NextFrame{}; break;
        }
    }
}

void Populate(gv::Engine& engine, int objects, int routines, bool mixed, int quietElements)
{
    static long counter = 0;
    for (int i = 0; i < objects; ++i)
        new Mover();
    // Routines spread over 100 hosts, as screens and managers would hold them.
    std::vector<gv::GameObject*> hosts;
    for (int i = 0; i < 100; ++i)
        hosts.push_back(new Element());
    for (int i = 0; i < routines; ++i)
        hosts[i % hosts.size()]->StartRoutine(mixed ? Mixed(i, &counter) : EveryFrame(&counter));
    for (int i = 0; i < quietElements; ++i)
        new Element();
    engine.Tick(1.0 / 60.0); // start everything
    engine.Tick(1.0 / 60.0);
}

void BM_Frame(benchmark::State& state)
{
    gv::Engine engine;
    Populate(engine, int(state.range(0)), int(state.range(1)), state.range(2) != 0, int(state.range(3)));
    for (auto _ : state)
        engine.Tick(1.0 / 60.0);
    state.counters["updating"] = double(engine.UpdatingObjectCount());
    state.counters["waiting"] = double(engine.WaitingRoutineCount());
}

// --- The floor ---

struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareEveryFrame(long* counter)
{
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(double dt) = 0;
};
struct PlainMover : PlainBase {
    void Update(double dt) override { position += speed * dt; }
    double position = 0.0;
    double speed = 1.0;
};

struct BareLoop {
    explicit BareLoop(int n)
    {
        for (int i = 0; i < n; ++i) {
            objects.push_back(std::make_unique<PlainMover>());
            routines.push_back(BareEveryFrame(&counter).handle);
        }
    }
    ~BareLoop()
    {
        for (auto h : routines)
            h.destroy();
    }
    void Frame()
    {
        for (auto& o : objects)
            o->Update(1.0 / 60.0);
        for (auto h : routines)
            h.resume();
    }
    long counter = 0;
    std::vector<std::unique_ptr<PlainBase>> objects;
    std::vector<std::coroutine_handle<>> routines;
};

void BM_FloorBareLoop(benchmark::State& state)
{
    BareLoop loop(1000);
    for (auto _ : state)
        loop.Frame();
    benchmark::DoNotOptimize(loop.counter);
}
BENCHMARK(BM_FloorBareLoop)->Unit(benchmark::kMicrosecond);

int Table()
{
    gv::Engine engine;
    Populate(engine, 1000, 1000, false, 0);
    BareLoop loop(1000);
    // 100 frames per sample: one frame is a few microseconds, below the clock's useful resolution.
    const gv::bench::Pair p = gv::bench::MeasurePairs(
        300, [&] { for (int i = 0; i < 100; ++i) engine.Tick(1.0 / 60.0); },
        [&] { for (int i = 0; i < 100; ++i) loop.Frame(); });
    gv::bench::Pair perFrame = p;
    perFrame.ms /= 100.0;
    perFrame.floorMs /= 100.0;
    gv::bench::PrintRow("frame with 1,000 routines and 1,000 objects", perFrame,
                        "bare loop (1,000 virtual calls + 1,000 coroutine resumes)", "<= 0.2 ms");
    return 0;
}

BENCHMARK(BM_Frame)
    ->ArgNames({"objects", "routines", "mixed", "quiet"})
    ->Args({1000, 1000, 0, 0})
    ->Args({1000, 1000, 1, 0})
    ->Args({0, 0, 0, 5000})
    ->Args({1000, 1000, 0, 5000})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--table") == 0)
            return Table();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
