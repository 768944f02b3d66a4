#pragma once
// OnSceneLoad: the work done each time a screen has finished loading. It listens to the screen
// loader's screen-loaded event while it is active.
//
// After "MenuScreen": the crown totals are reconciled, the loading screen's panel goes away, the
// rating prompt (or else the own-lesson prompt) is checked, the menu-load counters of the prompts
// grow and the tutorial finds its menu dialogues. After "Game": the tutorial lets the menu's
// dialogues go.
#include "platform/gameobject.h"
#include "platform/screens.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace gv {

class OnSceneLoad : public GameObject {
    Q_OBJECT
public:
    static const QString menuScreenName; // "MenuScreen"
    static const QString gameScreenName; // "Game"

    // Survives screen changes from construction on.
    explicit OnSceneLoad(QObject* parent = nullptr);

    void OnLevelFinishedLoading(const QString& scene, ScreenManager::LoadMode mode);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MenuLoaded();
    void GameLoaded();
    QMetaObject::Connection connection_;
};

} // namespace gv
