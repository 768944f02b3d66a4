#pragma once
// The tutorial's dialogues: Tovik's texts, their steps, buttons and pointers. The menu's dialogues
// hang under one object tagged "Tutorial" under the menu controller (hidden until shown); the
// round's first dialogue hangs under its own "Tutorial" object, the other three inside the round's
// popups (right answer, the rules with "Zeitung", the round's end), so the round shows them by
// showing its popup.
//
//   menu   0 welcome            1 the article colours    2 how a lesson works
//          3 "Los geht's" (starts the tutorial round)
//          5 the crown (after its flight)   6 hearts   7 own lessons (walks there)
//          8 the own lessons' chapter (walks back to the books)   9 search, then done
//   round  0 the first word, in bold (then the hands point at the answer buttons and their keys)
//          1 right: the word card and the next button   2 the rule of "-ung"   3 the round's end
#include "platform/gameobject.h"

namespace gv {

class GameController;
class MenuScreenController;
class TutorialManager;

GameObject* BuildMenuTutorial(MenuScreenController* menu, TutorialManager* manager);
GameObject* BuildGameTutorial(GameController* game, TutorialManager* manager);

} // namespace gv
