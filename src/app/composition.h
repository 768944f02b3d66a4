#pragma once
// How the app is put together: the four screens, what each one creates, and which view shows it.
//
//   "Start"       the terms gate (AppTrackingTransparencyManager); the preference service is
//                 created here and lives from then on
//   "Persistant"  the loading screen: creates the long-lived managers, which survive every later
//                 screen change, and runs the loading sequence (DatabaseManager)
//   "MenuScreen"  the menu
//   "Game"        the quiz round
//
//   gv::ScreenManager screens;               // QML sees it as the singleton Screens
//   gv::RegisterScreens(screens);
//   gv::FrameDriver frames(gv::Engine::Current());
//   frames.Start();
//   ... load Main.qml, whose Loader shows Screens.viewUrl ...
//   gv::LoadFirstScreen(screens);
//
// Each view reaches its controllers through Screens.controllers (names below).
#include <QString>

namespace gv {

class ScreenManager;

namespace screens {
inline const QString start = QStringLiteral("Start");
inline const QString persistant = QStringLiteral("Persistant");
inline const QString menu = QStringLiteral("MenuScreen");
inline const QString game = QStringLiteral("Game");
} // namespace screens

struct CompositionOptions {
    // Release builds create the ReleaseManager with the loading screen, which switches the debug
    // log off for the rest of the process. Defaults to the build's GENUVO_RELEASE_BUILD flag.
#ifdef GENUVO_RELEASE_BUILD
    bool releaseBuild = true;
#else
    bool releaseBuild = false;
#endif
    // Started with --developer: the menu gets the developer tools (statistics helper and panel).
    bool developer = false;
};

// Registers the four screens with their build steps and views.
void RegisterScreens(ScreenManager& screens, const CompositionOptions& options = {});

// Loads the first screen ("Start"). The frame loop must run for it to go on.
void LoadFirstScreen(ScreenManager& screens);

} // namespace gv
