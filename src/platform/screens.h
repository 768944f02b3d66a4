#pragma once
// Screens: registered by name with the steps that build their C++ controllers (and, in the app,
// the URL of their QML view); loaded by name.
//
//   gv::ScreenManager screens;                               // one per app (or per test)
//   screens.Register("Game", {
//       [](gv::Screen& s) { s.Expose("GameController", new GameController(s.Root())); },
//       [](gv::Screen& s) { s.Expose("RoundOverManager", new RoundOverManager(s.Root())); },
//   }, QUrl("qrc:/Genuvo/quiz/GameView.qml"));
//
//   screens.LoadScreen("Game");                              // synchronous, single mode
//   auto load = screens.LoadScreenAsync("MenuScreen");       // one build step per frame
//   while (!load->IsDone()) { progress = load->Progress(); co_await gv::NextFrame{}; }
//   QObject::connect(&screens, &gv::ScreenManager::screenLoaded,
//                    [](const QString& name, gv::ScreenManager::LoadMode mode) { ... });
//   screens.ActiveScreenName();
//
// Single mode: every object of the previous screens is destroyed (with its routines), except the
// objects marked with DontDestroyOnLoad and everything under them; a survivor that sat under a
// destroyed object is moved to the top level first. Objects of the new screen start on the next
// frame (Start before their first Update); the screenLoaded event comes right after the switch.
// Background loads run one build step in the end-of-frame phase of each frame; Progress() is the
// share of steps done (1 when done) and the new screen's objects are not started, and the old
// screen stays, until the last step has run and the switch is made. A new load while a
// background load is under way cancels that background load (its objects are destroyed).
//
// QML sees the manager as the singleton `Screens` (module Genuvo; registered in platformqml.h):
// activeScreen, viewUrl, controllers (name -> object of the active screen), loading, loadProgress.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace gv {

class Engine;
class GameObject;
class ScreenManager;

// Handed to each build step of a screen.
class Screen {
public:
    const QString& Name() const { return name_; }
    // Parent for the screen's controllers and elements; it and everything under it go with the screen.
    QObject* Root() const { return root_; }
    // Makes `controller` visible to the screen's view as Screens.controllers.<name>; returns it.
    // A controller without a parent is put under Root().
    template <class T>
    T* Expose(const QString& name, T* controller)
    {
        ExposeObject(name, controller);
        return controller;
    }
    void ExposeObject(const QString& name, QObject* controller);

private:
    friend class ScreenManager;
    QString name_;
    QObject* root_ = nullptr;
    QVariantMap controllers_;
};

using ScreenStep = std::function<void(Screen&)>;

// Progress of one background load.
class ScreenLoad {
public:
    const QString& Name() const { return name_; }
    double Progress() const { return progress_; }   // 0 .. 1
    bool IsDone() const { return done_; }           // the screen is built and active
    bool Failed() const { return failed_; }         // unknown name, or cancelled by another load

private:
    friend class ScreenManager;
    QString name_;
    double progress_ = 0.0;
    bool done_ = false;
    bool failed_ = false;
};

class ScreenManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString activeScreen READ ActiveScreenName NOTIFY activeScreenChanged)
    Q_PROPERTY(QUrl viewUrl READ ViewUrl NOTIFY activeScreenChanged)
    Q_PROPERTY(QVariantMap controllers READ Controllers NOTIFY activeScreenChanged)
    Q_PROPERTY(bool loading READ Loading NOTIFY loadProgressChanged)
    Q_PROPERTY(double loadProgress READ LoadProgress NOTIFY loadProgressChanged)

public:
    enum class LoadMode { Single, Additive };
    Q_ENUM(LoadMode)

    explicit ScreenManager(QObject* parent = nullptr);
    ~ScreenManager() override;

    // The most recently created manager that is still alive, or nullptr.
    static ScreenManager* Instance();
    // QML singleton factory: hands QML the C++-owned instance (see ScreensForeign).
    static ScreenManager* create(QQmlEngine*, QJSEngine*);

    void Register(const QString& name, std::vector<ScreenStep> steps, const QUrl& view = {});
    void Register(const QString& name, ScreenStep build, const QUrl& view = {});
    bool IsRegistered(const QString& name) const;

    // Builds and switches to the screen now. False (with a log line) for an unknown name.
    bool LoadScreen(const QString& name, LoadMode mode = LoadMode::Single);
    // Builds the screen over the next frames, one step per frame, then switches.
    std::shared_ptr<const ScreenLoad> LoadScreenAsync(const QString& name, LoadMode mode = LoadMode::Single);

    const QString& ActiveScreenName() const { return active_; }
    QUrl ViewUrl() const { return viewUrl_; }
    QVariantMap Controllers() const { return controllers_; }
    bool Loading() const { return bool(pending_); }
    double LoadProgress() const;

    Q_INVOKABLE bool load(const QString& name) { return LoadScreen(name); }
    Q_INVOKABLE void loadAsync(const QString& name) { LoadScreenAsync(name); }
    Q_INVOKABLE QObject* controller(const QString& name) const;

signals:
    // After each load, once the new screen is in place.
    void screenLoaded(const QString& name, gv::ScreenManager::LoadMode mode);
    void activeScreenChanged();
    void loadProgressChanged();

private:
    struct Definition {
        std::vector<ScreenStep> steps;
        QUrl view;
    };
    struct Pending;
    struct Built;

    void CancelPending(const QString& byName);
    void RunPendingStep(std::uint64_t token);
    void Activate(Built& built, const QString& name, LoadMode mode, const QUrl& view);
    void DestroyOldScreens(const Built& keep);
    void ScheduleNextStep();

    std::map<QString, Definition> screens_;
    QString active_;
    QUrl viewUrl_;
    QVariantMap controllers_;
    std::vector<QPointer<QObject>> roots_;   // roots of the screens now loaded
    QObject* survivors_ = nullptr;           // parent of survivors that lost their screen
    std::unique_ptr<Pending> pending_;
    std::uint64_t pendingToken_ = 0;
    ScreenManager* previous_ = nullptr;
};

} // namespace gv
