// Live objects: registration with the frame loop, active state, routines and destruction.
#include "gameobject.h"

#include "log.h"
#include "routine_ops.h"

#include <QChildEvent>
#include <QEvent>

namespace gv {

GameObject::GameObject(QObject* parent, QString tag) : QObject(parent), tag_(std::move(tag))
{
    // Joining the engine comes first because each later branch uses it. A held object goes to the
    // hold list instead of the start queue, and one created under a hidden parent goes to neither:
    // ApplyShown queues it once it becomes shown.
    engine_ = &Engine::Current();
    engine_->Link(this);
    // The parent's ChildAdded event cannot set this: it is sent from the QObject constructor, when
    // the cast to GameObject still fails.
    shown_ = ParentShown();
    if (engine_->hold_) {
        held_ = true;
        engine_->hold_->emplace_back(this);
    } else if (shown_) {
        engine_->AddPendingStart(this);
    }
}

GameObject::~GameObject()
{
    // Deleted without Destroy() (or by the flush after it): end routines and leave the engine's lists.
    destroyed_ = true;
    StopAllRoutines();
    if (engine_) {
        engine_->RemoveFromLists(this);
        engine_->Unlink(this);
    }
}

void GameObject::Update()
{
    wantsUpdate_ = false;
}

// The nearest GameObject above is enough, since its shown_ already takes in everything above it.
// Plain QObjects in between are skipped, and with no GameObject above the answer is true.
bool GameObject::ParentShown() const
{
    for (QObject* p = parent(); p; p = p->parent()) {
        if (auto* g = qobject_cast<GameObject*>(p))
            return g->shown_;
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (active_ == active || destroyed_)
        return;
    active_ = active;
    emit activeChanged();
    ApplyShown(ParentShown());
}

void GameObject::ApplyShown(bool parentShown)
{
    const bool shown = active_ && parentShown && !destroyed_;
    // An unchanged state ends the walk here, so the subtree is not visited. If a hidden parent is
    // shown again while this object is inactive, shown stays false and nothing below it changes.
    if (shown == shown_)
        return;
    shown_ = shown;
    // Held objects still track shown_ and pass it down, but get no hooks.
    if (HooksLive()) {
        if (shown) {
            if (!started_) {
                engine_->AddPendingStart(this); // OnEnable comes just before Start
            } else {
                if (!enabledSent_) {
                    enabledSent_ = true;
                    OnEnable();
                }
                if (updateSlot_ >= 0)
                    engine_->NoteWork();
            }
        } else if (enabledSent_) {
            // Cleared before the hook runs, so an OnDisable that calls SetActive(true) finds a
            // consistent state and gets its matching OnEnable.
            enabledSent_ = false;
            OnDisable();
        }
    }
    emit shownChanged();
    // The hooks above may have changed the state again; pass down what holds now.
    ApplyShownBelow(this, shown_);
}

// A plain QObject has no shown state, so the walk goes through it to the GameObjects below.
void GameObject::ApplyShownBelow(QObject* node, bool shown)
{
    const QObjectList children = node->children();
    for (QObject* c : children) {
        if (auto* g = qobject_cast<GameObject*>(c))
            g->ApplyShown(shown);
        else
            ApplyShownBelow(c, shown);
    }
}

bool GameObject::event(QEvent* e)
{
    if (e->type() == QEvent::ChildAdded) {
        // A child moved under this object takes over its shown state.
        auto* ce = static_cast<QChildEvent*>(e);
        if (auto* g = qobject_cast<GameObject*>(ce->child())) {
            g->ApplyShown(shown_);
            NotifyAncestorsChanged(g);
        }
    }
    return QObject::event(e);
}

void GameObject::NotifyAncestorsChanged(QObject* node)
{
    if (auto* g = qobject_cast<GameObject*>(node); g && !g->destroyed_)
        g->OnAncestorsChanged();
    const QObjectList children = node->children();
    for (QObject* c : children)
        NotifyAncestorsChanged(c);
}

void GameObject::SetUpdateEnabled(bool enabled)
{
    if (updateEnabled_ == enabled)
        return;
    updateEnabled_ = enabled;
    if (!engine_ || destroyed_)
        return;
    if (enabled)
        engine_->AddUpdater(this);
    else
        engine_->RemoveUpdater(this);
}

void GameObject::DontDestroyOnLoad()
{
    survives_ = true;
}

RoutineHandle GameObject::StartRoutine(Routine routine)
{
    if (!engine_) {
        Log::Debug(QStringLiteral("Routine not started: its object has no frame loop"));
        return {};
    }
    return RoutineOps::Start(*this, std::move(routine));
}

void GameObject::StopAllRoutines()
{
    // Works from the back, because Stop shortens the vector. The shared_ptr copy keeps the state
    // alive during Stop, and the pop guarantees progress should the entry still be there
    // afterwards.
    while (!routines_.empty()) {
        std::shared_ptr<Routine::State> s = routines_.back();
        RoutineOps::Stop(*s); // detaches it from routines_
        if (!routines_.empty() && routines_.back() == s)
            routines_.pop_back();
    }
}

// The order matters: destroyed_ is set and the engine's lists are left before any hook runs, so a
// hook that calls Destroy or SetActive on this object returns at once and tag lookups no longer
// find it.
void GameObject::MarkDestroyed()
{
    if (destroyed_)
        return;
    // Read before enabledSent_ is cleared, so OnDisable goes only to an object whose OnEnable was
    // delivered.
    const bool wasEnabled = enabledSent_ && !held_;
    enabledSent_ = false;
    destroyed_ = true;
    if (engine_) {
        engine_->RemoveFromLists(this);
        engine_->Unlink(this);
    }
    StopAllRoutines();
    if (wasEnabled)
        OnDisable();
    OnDestroy();
    StopAllRoutines(); // anything the hooks started
}

namespace {

void CollectBelow(QObject* node, std::vector<QPointer<GameObject>>& out)
{
    for (QObject* c : node->children()) {
        if (auto* g = qobject_cast<GameObject*>(c))
            out.emplace_back(g);
        CollectBelow(c, out);
    }
}

} // namespace

void GameObject::Destroy()
{
    if (destroyed_)
        return;
    // The whole subtree is collected, parents before children, before any hook runs. A hook may
    // delete an object further down the list; its QPointer then turns null and is skipped.
    std::vector<QPointer<GameObject>> all;
    all.emplace_back(this);
    CollectBelow(this, all);
    for (auto& p : all) {
        if (GameObject* g = p.data())
            g->MarkDestroyed();
    }
    // Only the top object is queued, as deleting it deletes its QObject children too.
    if (engine_)
        engine_->QueueDestroy(this); // freed at the end of the frame, or by FlushDestroyed
}

GameObject* GameObject::FindWithTag(const QString& tag)
{
    GameObject* hidden = nullptr;
    for (GameObject* o = Engine::Current().first_; o; o = o->next_) {
        if (o->tag_ != tag)
            continue;
        if (o->shown_)
            return o;
        // Remembers the first hidden match as a fallback: with a hidden A ahead of a shown B under
        // the same tag, B is returned.
        if (!hidden)
            hidden = o;
    }
    return hidden;
}

std::vector<GameObject*> GameObject::FindAllWithTag(const QString& tag)
{
    std::vector<GameObject*> out;
    for (GameObject* o = Engine::Current().first_; o; o = o->next_) {
        if (o->tag_ == tag)
            out.push_back(o);
    }
    return out;
}

} // namespace gv
