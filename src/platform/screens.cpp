// Screens: building, switching in single or additive mode, background loads.
#include "screens.h"

#include "engine.h"
#include "gameobject.h"
#include "log.h"

#include <QJSEngine>

#include <algorithm>
#include <unordered_set>

namespace gv {

namespace {

// Builds each registered screen under a root object of its own and switches to it, either inside
// the call or one build step per end-of-frame callback. Both paths end in Activate, which records
// the root, publishes the controllers and emits the signals. In Single mode DestroyOldScreens runs
// before that, sparing survivors and whatever the new screen has already built. pending_ holds the
// one background load, and pendingToken_ lets its queued callbacks recognise that they are out of
// date.
std::vector<ScreenManager*>& ManagerStack()
{
    static std::vector<ScreenManager*> stack;
    return stack;
}

} // namespace

void Screen::ExposeObject(const QString& name, QObject* controller)
{
    if (!controller)
        return;
    // A controller that already has a parent keeps it, so its lifetime follows that parent and not
    // necessarily this screen.
    if (!controller->parent() && root_)
        controller->setParent(root_);
    controllers_.insert(name, QVariant::fromValue(controller));
}

// Frees nothing itself: root_ is a raw pointer, so whoever drops a Built must first hand the root
// to roots_ or have it deleted.
struct ScreenManager::Built {
    Screen screen;
    Engine::HeldObjects held; // objects built in the background, started when the screen is switched to
};

struct ScreenManager::Pending {
    std::shared_ptr<ScreenLoad> load;
    Built built;
    // A copy, so registering the name again does not change a load under way.
    Definition def;
    LoadMode mode = LoadMode::Single;
    std::size_t next = 0;
};

ScreenManager::ScreenManager(QObject* parent) : QObject(parent)
{
    survivors_ = new QObject();
    survivors_->setObjectName(QStringLiteral("survivors"));
    ManagerStack().push_back(this);
}

ScreenManager::~ScreenManager()
{
    auto& stack = ManagerStack();
    // Erased by value, not popped, so managers may be destroyed in any order.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (pending_) {
        for (auto& p : pending_->built.held)
            delete p.data();
        delete pending_->built.screen.root_;
        pending_.reset();
    }
    for (auto& root : roots_)
        delete root.data();
    delete survivors_;
}

ScreenManager* ScreenManager::Instance()
{
    auto& stack = ManagerStack();
    return stack.empty() ? nullptr : stack.back();
}

ScreenManager* ScreenManager::create(QQmlEngine*, QJSEngine*)
{
    ScreenManager* m = Instance();
    if (!m)
        m = new ScreenManager(); // lives for the rest of the process
    // Without this the QML engine could take ownership of the singleton and delete it.
    QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
    return m;
}

void ScreenManager::Register(const QString& name, std::vector<ScreenStep> steps, const QUrl& view)
{
    screens_[name] = Definition{std::move(steps), view};
}

void ScreenManager::Register(const QString& name, ScreenStep build, const QUrl& view)
{
    std::vector<ScreenStep> steps;
    // An empty function gives a screen without steps, which still loads with a bare root and its
    // view.
    if (build)
        steps.push_back(std::move(build));
    Register(name, std::move(steps), view);
}

bool ScreenManager::IsRegistered(const QString& name) const { return screens_.count(name) > 0; }

double ScreenManager::LoadProgress() const
{
    return pending_ ? pending_->load->progress_ : 0.0;
}

QObject* ScreenManager::controller(const QString& name) const
{
    return controllers_.value(name).value<QObject*>();
}

bool ScreenManager::LoadScreen(const QString& name, LoadMode mode)
{
    auto it = screens_.find(name);
    if (it == screens_.end()) {
        Log::Debug(QStringLiteral("Screen not found: ") + name);
        return false;
    }
    // Comes after the name check, so a request for an unknown name leaves the load under way
    // alone.
    if (pending_)
        CancelPending(name);
    const Definition def = it->second; // a step may register screens anew
    // Nothing is built yet, so an empty Built is passed and only survivors are spared.
    if (mode == LoadMode::Single)
        DestroyOldScreens(Built{});
    Built built;
    built.screen.name_ = name;
    built.screen.root_ = new QObject();
    built.screen.root_->setObjectName(QStringLiteral("screen ") + name);
    for (const ScreenStep& step : def.steps) {
        if (step)
            step(built.screen);
    }
    Activate(built, name, mode, def.view);
    return true;
}

std::shared_ptr<const ScreenLoad> ScreenManager::LoadScreenAsync(const QString& name, LoadMode mode)
{
    auto load = std::make_shared<ScreenLoad>();
    load->name_ = name;
    auto it = screens_.find(name);
    if (it == screens_.end()) {
        Log::Debug(QStringLiteral("Screen not found: ") + name);
        // The caller gets a failed load, not null. IsDone() stays false on it, so a waiting loop
        // must test Failed() too.
        load->failed_ = true;
        return load;
    }
    if (pending_)
        CancelPending(name);
    pending_ = std::make_unique<Pending>();
    pending_->load = load;
    pending_->def = it->second;
    pending_->mode = mode;
    pending_->built.screen.name_ = name;
    pending_->built.screen.root_ = new QObject();
    pending_->built.screen.root_->setObjectName(QStringLiteral("screen ") + name);
    ++pendingToken_;
    ScheduleNextStep();
    emit loadProgressChanged();
    return load;
}

void ScreenManager::ScheduleNextStep()
{
    // The manager may be deleted before the callback runs; the QPointer then reads null.
    QPointer<ScreenManager> self(this);
    const std::uint64_t token = pendingToken_;
    Engine::Current().AtEndOfFrame([self, token] {
        if (self)
            self->RunPendingStep(token);
    });
}

void ScreenManager::RunPendingStep(std::uint64_t token)
{
    // Drops callbacks of a cancelled load. For example, the first load queues token 1, cancelling
    // it makes the token 2 and the next load makes it 3, so the old callback finds 1 != 3 and
    // returns.
    if (!pending_ || token != pendingToken_)
        return;
    Pending& p = *pending_;
    Engine& engine = Engine::Current();
    const std::size_t total = p.def.steps.size();
    // A screen with no steps skips this block, and with it the division by total, and is switched
    // to in its first callback.
    if (p.next < total) {
        engine.BeginHold(&p.built.held);
        if (p.def.steps[p.next])
            p.def.steps[p.next](p.built.screen);
        engine.EndHold();
        ++p.next;
        if (!pending_ || token != pendingToken_)
            return; // the step itself started another load
        // With four steps this gives 0.25, 0.5, 0.75 and 1.0; done_ is set only at the switch
        // below.
        p.load->progress_ = double(p.next) / double(total);
        if (p.next < total) {
            emit loadProgressChanged();
            ScheduleNextStep();
            return;
        }
    }
    // Moved out before any signal of the switch, so a handler that starts another load does not
    // find this finished one and cancel it.
    std::unique_ptr<Pending> done = std::move(pending_);
    // Must precede Activate: it schedules every root in roots_ for deletion, and the new root is
    // not in that list yet.
    if (done->mode == LoadMode::Single)
        DestroyOldScreens(done->built);
    engine.ReleaseHeld(done->built.held);
    done->load->progress_ = 1.0;
    // Set before Activate so that screenLoaded handlers already see IsDone() true.
    done->load->done_ = true;
    Activate(done->built, done->built.screen.name_, done->mode, done->def.view);
    emit loadProgressChanged();
}

void ScreenManager::CancelPending(const QString& byName)
{
    std::unique_ptr<Pending> p = std::move(pending_);
    ++pendingToken_;
    Log::Debug(QStringLiteral("Screen load of ") + p->built.screen.name_ + QStringLiteral(" cancelled by load of ")
               + byName);
    p->load->failed_ = true;
    Engine& engine = Engine::Current();
    for (auto& h : p->built.held) {
        if (GameObject* o = h.data()) {
            o->held_ = false;
            o->Destroy();
        }
    }
    engine.DeleteLater(p->built.screen.root_);
    emit loadProgressChanged();
}

void ScreenManager::Activate(Built& built, const QString& name, LoadMode mode, const QUrl& view)
{
    // Additive roots join the same list, so the next Single load removes them as well.
    roots_.emplace_back(built.screen.root_);
    if (mode == LoadMode::Single) {
        active_ = name;
        viewUrl_ = view;
        controllers_ = built.screen.controllers_;
    } else {
        // A controller exposed under a name already in use replaces the earlier entry; active_ and
        // viewUrl_ stay as they were.
        for (auto it = built.screen.controllers_.cbegin(); it != built.screen.controllers_.cend(); ++it)
            controllers_.insert(it.key(), it.value());
    }
    emit activeScreenChanged();
    emit screenLoaded(name, mode);
}

void ScreenManager::DestroyOldScreens(const Built& keep)
{
    Engine& engine = Engine::Current();
    std::unordered_set<const QObject*> oldRoots;
    for (auto& r : roots_) {
        if (r)
            oldRoots.insert(r.data());
    }
    std::unordered_set<const QObject*> keepHeld;
    for (auto& h : keep.held) {
        if (h)
            keepHeld.insert(h.data());
    }
    const QObject* keepRoot = keep.screen.root_;

    // Sort every live object: part of the new screen, survivor, or doomed.
    std::vector<QPointer<GameObject>> doomed;
    std::unordered_set<const QObject*> doomedSet;
    std::vector<GameObject*> topSurvivors;
    engine.ForEachObject([&](GameObject* o) {
        bool isNew = keepHeld.count(o) > 0;
        bool survives = false;
        bool topSurvivor = o->survives_;
        // Walks up through all ancestors, plain QObjects included. Being new wins over being a
        // survivor. If A and B are marked and B sits under A, both survive but only A is a top
        // survivor; B moves along as its descendant.
        for (const QObject* p = o; p && !isNew; p = p->parent()) {
            if (p == keepRoot && keepRoot)
                isNew = true;
            else if (auto* g = qobject_cast<const GameObject*>(p); g && g->survives_) {
                survives = true;
                if (g != o)
                    topSurvivor = false;
            }
        }
        if (isNew)
            return;
        if (survives) {
            if (topSurvivor)
                topSurvivors.push_back(o);
            return;
        }
        // Only collected here: the set must be complete before the survivors' ancestors are
        // checked against it.
        doomed.emplace_back(o);
        doomedSet.insert(o);
    });

    // A survivor under something that goes away is moved to the top level first.
    for (GameObject* s : topSurvivors) {
        bool underDoomed = false;
        for (const QObject* p = s->parent(); p; p = p->parent()) {
            if (doomedSet.count(p) || oldRoots.count(p)) {
                underDoomed = true;
                break;
            }
        }
        if (underDoomed) {
            // Deleting a QObject deletes its children, so a survivor left in place would go with
            // the old screen. Its shown state is then applied again under the new parent.
            s->setParent(survivors_);
            s->ApplyShown(s->ParentShown());
        }
    }

    for (auto& d : doomed) {
        // Skips entries that were deleted or destroyed since they were collected.
        if (GameObject* o = d.data(); o && !o->destroyed_)
            o->Destroy();
    }
    for (auto& r : roots_) {
        if (r)
            engine.DeleteLater(r.data());
    }
    roots_.clear();
    // Memory is freed at the end of the frame, never here: the caller may be a method of an
    // object that was just destroyed (a button handler that changes the screen).
}

} // namespace gv
