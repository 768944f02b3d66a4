#pragma once
// OnSceneLoad: the work done each time a screen has finished loading. It listens to the screen
// loader's screen-loaded event while it is active.
//
// After "MenuScreen": the crown totals are reconciled, the loading screen's panel goes away and
// the menu-load counters of the prompts grow. After "Game": nothing yet (the tutorial forgets the
// menu's dialogues there once it exists).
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
