#pragma once
// Freed heap memory given back to the system.
//
// The C library's allocator keeps the memory the app frees (a screen's objects and views after a
// screen change, the temporaries of a large load) for later requests. Where live blocks sit
// between the freed ones, that kept memory cannot shrink the heap; over long play such holes
// add up and the resident memory grows although the memory in use stays flat. Handing the free
// pages back at the quiet moments, a screen change, keeps the resident memory near what is used.
//
//   gv::HeapRelease::Get().Release();                   // now (glibc: malloc_trim; else nothing)
//   auto* r = new gv::HeapReleaseAtScreenChange(parent, &screens);
//   r->DontDestroyOnLoad();                             // one release 0.5 s after each screen load
//
// Tests install a counting double:
//   gv::CountingHeapRelease counting;
//   gv::ScopedHeapRelease use(&counting);
//   ...; EXPECT_EQ(counting.Count(), 1);
#include "gameobject.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

namespace gv {

class ScreenManager;

class HeapRelease {
public:
    virtual ~HeapRelease() = default;
    // Gives the allocator's free pages back to the system (the blocks in use stay where they are).
    virtual void Release() = 0;

    // The app's: SystemHeapRelease unless replaced. Replace(nullptr) goes back to it; it returns
    // the replacement installed before (nullptr for the default).
    static HeapRelease& Get();
    static HeapRelease* Replace(HeapRelease* release);
};

// glibc's malloc_trim(0) over every arena; nothing with another C library or under a sanitizer's
// allocator.
class SystemHeapRelease : public HeapRelease {
public:
    void Release() override;
    // Whether Release() can give anything back here.
    static bool Supported();
};

class CountingHeapRelease : public HeapRelease {
public:
    void Release() override { ++count_; }
    int Count() const { return count_; }

private:
    int count_ = 0;
};

class ScopedHeapRelease {
public:
    explicit ScopedHeapRelease(HeapRelease* release) : previous_(HeapRelease::Replace(release)) {}
    ~ScopedHeapRelease() { HeapRelease::Replace(previous_); }
    ScopedHeapRelease(const ScopedHeapRelease&) = delete;
    ScopedHeapRelease& operator=(const ScopedHeapRelease&) = delete;

private:
    HeapRelease* previous_;
};

// After each screen load, one release once `delaySeconds` of frame time have passed: by then the
// old screen's objects (freed at the end of the frame of the switch) and its view (replaced when
// the new one is drawn) are gone. A load during the wait starts it again, so quick changes give
// one release. Mark it DontDestroyOnLoad: it serves every later screen.
class HeapReleaseAtScreenChange : public GameObject {
    Q_OBJECT

public:
    HeapReleaseAtScreenChange(QObject* parent, ScreenManager* screens, double delaySeconds = 0.5);
    ~HeapReleaseAtScreenChange() override;

    double DelaySeconds() const { return delay_; }

private:
    Routine ReleaseAfterDelay();

    QPointer<ScreenManager> screens_;
    QMetaObject::Connection connection_;
    RoutineHandle waiting_;
    double delay_;
};

} // namespace gv
