#pragma once
// Internal operations on routine records, shared by routine.cpp, engine.cpp and gameobject.cpp.
#include "routine.h"

namespace gv {

class GameObject;

struct RoutineOps {
    static RoutineHandle Start(GameObject& host, Routine routine);
    static void Resume(Routine::State& s);
    static void Stop(Routine::State& s);
    static void Finish(Routine::State& s);
    static void DestroyFrame(Routine::State& s);
    static void Detach(Routine::State& s);
    static void NotifyWaiters(Routine::State& s);
};

} // namespace gv
