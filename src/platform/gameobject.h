#pragma once
// Live objects of the frame loop: created -> started (once, before the first frame update) ->
// updated each frame -> destroyed. Shown/hidden hooks follow the active state. An object either
// belongs to the current screen (destroyed with it) or is marked to survive screen changes.
#include "routine.h"

#include <QObject>
#include <QString>

namespace gv {

class GameObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ IsActive WRITE SetActive NOTIFY activeChanged)
    Q_PROPERTY(QString tag READ Tag CONSTANT)

public:
    explicit GameObject(QObject* parent = nullptr, QString tag = {});
    ~GameObject() override;

    bool IsActive() const { return active_; }
    void SetActive(bool active);               // calls OnEnable/OnDisable on change
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }

    // Survive every later screen change (the long-lived managers).
    void DontDestroyOnLoad();
    bool SurvivesScreenChanges() const { return survives_; }

    // Starts a routine owned by this object; its first step runs inside this call.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // First live object with this tag, or nullptr.
    static GameObject* FindWithTag(const QString& tag);

signals:
    void activeChanged();

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    bool active_ = true;
    bool started_ = false;
    bool survives_ = false;
    QString tag_;
};

// The single-instance pattern: `X::Instance()` finds the live object of type X (kept in a static
// field once found) and returns nullptr after it is gone.
template <class T>
class SingleInstance {
public:
    static T* Instance();
};

} // namespace gv
