/*
 * Hands free heap pages back to the system, at once or some time after a screen load. Callers
 * reach the current implementation through one replaceable pointer, falling back to the system one
 * when it is null. The screen-change object runs the delay as a routine of its own, so destroying
 * it also ends a pending wait.
 */
#include "heaprelease.h"

#include "screens.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gv {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

HeapRelease*& Replacement()
{
    static HeapRelease* replacement = nullptr;
    return replacement;
}

} // namespace

HeapRelease& HeapRelease::Get()
{
    static SystemHeapRelease system;
    HeapRelease* r = Replacement();
    return r ? *r : system;
}

HeapRelease* HeapRelease::Replace(HeapRelease* release)
{
    HeapRelease* previous = Replacement();
    Replacement() = release;
    return previous;
}

bool SystemHeapRelease::Supported()
{
#if defined(__GLIBC__)
    return !kSanitizerAllocator;
#else
    return false;
#endif
}

void SystemHeapRelease::Release()
{
#if defined(__GLIBC__)
    if (Supported())
        malloc_trim(0);
#endif
}

HeapReleaseAtScreenChange::HeapReleaseAtScreenChange(QObject* parent, ScreenManager* screens, double delaySeconds)
    : GameObject(parent)
    , screens_(screens)
    , delay_(delaySeconds)
{
    if (screens) {
        connection_ = connect(screens, &ScreenManager::screenLoaded, this, [this] {
            // Ends the earlier wait first: with a 0.5 s delay, loads at 0 s and 0.3 s give a
            // single release at about 0.8 s.
            waiting_.Stop();
            waiting_ = StartRoutine(ReleaseAfterDelay());
        });
    }
}

HeapReleaseAtScreenChange::~HeapReleaseAtScreenChange() { disconnect(connection_); }

Routine HeapReleaseAtScreenChange::ReleaseAfterDelay()
{
    // The implementation is looked up after the wait, so a replacement installed meanwhile is
    // used.
    co_await WaitSeconds{delay_};
    HeapRelease::Get().Release();
}

} // namespace gv
