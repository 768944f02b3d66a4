#pragma once
// Live objects of the frame loop: created -> started (once, before the first frame update) ->
// updated each frame -> destroyed. Shown/hidden hooks follow the active state. An object either
// belongs to the current screen (destroyed with it) or is marked to survive screen changes.
//
//   class Fader : public gv::GameObject {
//       void Start() override { ... }                   // once, before the first Update
//       void Update() override { t += gv::Engine::FrameTime(); }
//       void OnEnable() override { ... }                // became shown (active in its hierarchy)
//       void OnDisable() override { ... }               // became hidden
//       void OnDestroy() override { ... }               // Destroy() was called
//   };
//   auto* f = new Fader(parent, "Tutorial");            // always on the heap
//   f->SetActive(false);                                 // OnDisable (if it was shown)
//   f->StartRoutine(FadeOut());                          // first step runs now
//   f->Destroy();                                        // hooks now, memory freed at frame end
//
// Rules worth knowing:
// - Only objects that override Update cost anything per frame; an object whose class does not
//   override Update leaves the per-frame list after its first frame. Do not call
//   GameObject::Update() from an override. SetUpdateEnabled(false) pauses per-frame work.
// - Active state is hierarchical: an object is shown (IsActiveInHierarchy) when it and every
//   GameObject above it (QObject parents) are active. Update runs and Start happens only while
//   shown; OnEnable/OnDisable fire when that shown state changes, including the first OnEnable,
//   which is delivered just before Start.
// - A screen change in single mode destroys every object that is not marked to survive (and not
//   under a survivor), so screen objects must be heap objects. Deleting an object directly also
//   works (its routines end), but only Destroy() calls OnDisable/OnDestroy; never delete the host
//   of the routine that is running right now, use Destroy().
// - Routines started on an object end (without resuming) when the object is destroyed.
#include "engine.h"
#include "routine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace gv {

class GameObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ IsActive WRITE SetActive NOTIFY activeChanged)
    Q_PROPERTY(bool shown READ IsActiveInHierarchy NOTIFY shownChanged)
    Q_PROPERTY(QString tag READ Tag CONSTANT)

public:
    explicit GameObject(QObject* parent = nullptr, QString tag = {});
    ~GameObject() override;

    bool IsActive() const { return active_; }
    void SetActive(bool active);               // calls OnEnable/OnDisable on change
    bool IsActiveInHierarchy() const { return shown_; }
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    // Survive every later screen change (the long-lived managers).
    void DontDestroyOnLoad();
    bool SurvivesScreenChanges() const { return survives_; }

    // Starts a routine owned by this object; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return routines_.size(); }

    // Ends this object and everything under it: OnDisable (if shown), OnDestroy, routines end at
    // once; lookups no longer find it. The memory is freed at the end of the frame (or at once
    // with Engine::FlushDestroyed between frames).
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    bool IsStarted() const { return started_; }

    // First live object with this tag (active ones before hidden ones), or nullptr.
    static GameObject* FindWithTag(const QString& tag);
    static std::vector<GameObject*> FindAllWithTag(const QString& tag);

    Engine* OwningEngine() const { return engine_; }

signals:
    void activeChanged();
    void shownChanged();

protected:
    virtual void Start() {}
    virtual void Update();                     // the base version takes the object off the per-frame list
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // This object, or one above it, was just moved under another GameObject (setParent); called
    // for the moved object and every GameObject below it, after their shown state was updated.
    virtual void OnAncestorsChanged() {}

    // Pause (false) or resume (true) per-frame Update without hiding the object.
    void SetUpdateEnabled(bool enabled);
    bool UpdateEnabled() const { return updateEnabled_; }

    bool event(QEvent* e) override;

private:
    friend class Engine;
    friend struct RoutineOps;
    friend class ScreenManager;

    bool ParentShown() const;
    void ApplyShown(bool parentShown);
    static void ApplyShownBelow(QObject* node, bool shown);
    static void NotifyAncestorsChanged(QObject* node);
    void MarkDestroyed();
    bool HooksLive() const { return !held_ && !destroyed_; }

    Engine* engine_ = nullptr;
    GameObject* prev_ = nullptr;               // engine's list of live objects
    GameObject* next_ = nullptr;
    int updateSlot_ = -1;                      // index in the engine's per-frame list, or -1
    int pendingSlot_ = -1;                     // index in the engine's to-start list, or -1
    bool active_ = true;
    bool shown_ = true;
    bool started_ = false;
    bool survives_ = false;
    bool destroyed_ = false;
    bool linked_ = false;
    bool held_ = false;                        // built by a background screen load, not started yet
    bool enabledSent_ = false;                 // OnEnable delivered and not yet undone by OnDisable
    bool wantsUpdate_ = true;                  // false once the base Update ran: class has no Update
    bool updateEnabled_ = true;
    QString tag_;
    std::vector<std::shared_ptr<Routine::State>> routines_;
};

// Destroys `object` if it is not null (see GameObject::Destroy).
inline void Destroy(GameObject* object)
{
    if (object)
        object->Destroy();
}

// The single-instance pattern: `X::Instance()` finds the live object of type X (kept in a static
// field once found) and returns nullptr after it is gone.
//   class DataController : public gv::GameObject, public gv::SingleInstance<DataController> { ... };
//   if (auto* dc = DataController::Instance()) dc->LoadBooks();
template <class T>
class SingleInstance {
public:
    static T* Instance()
    {
        static QPointer<T> cached;
        Engine& engine = Engine::Current();
        if (T* t = cached.data()) {
            if (!t->IsDestroyed() && t->OwningEngine() == &engine)
                return t;
        }
        cached = nullptr;
        T* found = nullptr;
        engine.ForEachObject([&](GameObject* o) {
            if (!found)
                found = dynamic_cast<T*>(o);
        });
        cached = found;
        return found;
    }
};

} // namespace gv
