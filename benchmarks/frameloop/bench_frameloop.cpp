// Cost of one frame with 1,000 live routines and 1,000 objects doing per-frame work (target:
// under 0.2 ms per frame). Also the same with mixed waits, and with 5,000 objects that do no
// per-frame work (interface elements), which must cost next to nothing.
#include "platform/engine.h"
#include "platform/gameobject.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
