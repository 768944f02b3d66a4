/*
 * Builds the tutorial's dialogues as objects, one set for the menu and one for the game, with the
 * German texts written into the code. Each entry passes a TutorialChild::Setup through Add,
 * carrying its number, texts, the action of its button and what it points at. The builders create
 * objects and show no step themselves; each entry receives the TutorialManager along with its
 * action.
 */
#include "tutoriallayout.h"

#include "engagement/tutorialmanager.h"
#include "menu/menuscreencontroller.h"
#include "quiz/gamecontroller.h"

namespace gv {
namespace {

// Ready-made markup, so that an article has the same colour wherever a text names it. The bodies
// that take these in must be drawn as rich text.
const QString kDer = QStringLiteral("<color=#6D6DA1FF><b>der</b></color>");
const QString kDie = QStringLiteral("<color=#A15D5DFF><b>die</b></color>");
const QString kDas = QStringLiteral("<color=#5FA15FFF><b>das</b></color>");
// The same word as kDie in another colour. Use this one for the plural and kDie for feminine
// nouns, or a text contradicts the colour rule taught in menu entry 1.
const QString kPlural = QStringLiteral("<color=#B0853AFF><b>die</b></color>");

// Callers pass hidden as true for children of the tutorial root and as false for those placed
// inside a popup of the game.
TutorialChild* Add(QObject* parent, TutorialManager* manager, TutorialChild::Setup setup, bool hidden)
{
    auto* child = new TutorialChild(parent, manager, setup);
    if (hidden)
        child->SetActive(false);
    return child;
}

} // namespace

// Setup is filled by position, so two swapped texts would compile unnoticed. The numbers run from
// 0 to 3 and from 5 to 9, with no entry for 4.
GameObject* BuildMenuTutorial(MenuScreenController* menu, TutorialManager* manager)
{
    auto* root = new GameObject(menu, QStringLiteral("Tutorial"));
    const QString next = QStringLiteral("Weiter");
    const QString enter = QStringLiteral("Enter: weiter");
    using A = TutorialAction;
    using P = TutorialPointer;
    Add(root, manager, {false, 0, QStringLiteral("Hallo, ich bin Tovik!"),
        QStringLiteral("Schön, dass du da bist! Ich zeige dir kurz, wie du mit Genuvo die Artikel der "
                       "deutschen Nomen lernst."),
        enter, next, A::Next, P::None, false, nullptr}, true);
    Add(root, manager, {false, 1, QStringLiteral("der, die, das"),
        QStringLiteral("Jeder Artikel hat seine Farbe: ") + kDer + QStringLiteral(", ") + kDie
            + QStringLiteral(" und ") + kDas + QStringLiteral(". Im Plural heißt es immer ") + kPlural
            + QStringLiteral(". Die Farben begleiten dich überall."),
        enter, next, A::Next, P::None, false, nullptr}, true);
    Add(root, manager, {false, 2, QStringLiteral("So geht eine Lektion"),
        QStringLiteral("Die Wörter kommen einzeln. Wähle den passenden Artikel – mit der Maus oder mit den "
                       "Tasten 1, 2 und 3. Nach der richtigen Antwort zeigt dir die Wortkarte Plural, "
                       "Aussprache und Übersetzung."),
        enter, next, A::Next, P::None, false, nullptr}, true);
    // The action starts a lesson instead of going on to another dialogue; the next entry speaks of
    // a crown already won.
    Add(root, manager, {false, 3, QStringLiteral("Los geht's!"),
        QStringLiteral("Probier es gleich aus: Ich habe dir eine erste Lektion herausgesucht."),
        QStringLiteral("Enter: Lektion starten"), QStringLiteral("Los geht's"), A::StartGame, P::None, false, nullptr},
        true);
    Add(root, manager, {false, 5, QStringLiteral("Deine erste Krone!"),
        QStringLiteral("Für jede Lektion bekommst du eine Krone: Bronze, Silber oder Gold – je weniger "
                       "Fehler, desto besser. Spiel eine Lektion noch einmal, um ihre Krone zu verbessern."),
        enter, next, A::NextPostGame, P::None, true, nullptr}, true);
    Add(root, manager, {false, 6, QStringLiteral("Deine Herzen"),
        QStringLiteral("Oben siehst du deine Herzen. Ein Herz nimmt in einer Runde einen Fehler zurück. Du "
                       "hast höchstens drei; sind alle weg, füllst du sie einmal am Tag wieder auf."),
        enter, next, A::NextPostGame, P::None, false, nullptr}, true);
    // The action has to lead to the own lessons, because the next text says "in this chapter" and
    // makes sense once the learner is there.
    Add(root, manager, {false, 7, QStringLiteral("Eigene Lektionen"),
        QStringLiteral("Du kannst auch eigene Lektionen mit bis zu 20 Wörtern bauen und sie als Link "
                       "teilen. Ich zeige dir, wo sie wohnen."),
        QStringLiteral("Enter: hingehen"), QStringLiteral("Zeig mal"), A::TraverseToOwnLessons, P::None, false,
        nullptr}, true);
    Add(root, manager, {false, 8, QStringLiteral("Deine Lektionen"),
        QStringLiteral("In diesem Kapitel landen alle Lektionen, die du selbst erstellst. Mit »Eigene Übung erstellen« "
                       "legst du los."),
        enter, next, A::TraverseToBooks, P::None, false, nullptr}, true);
    Add(root, manager, {false, 9, QStringLiteral("Wörter suchen"),
        QStringLiteral("Mit der Lupe oben – oder Strg+F – findest du jedes Wort im Wörterbuch, mit Artikel "
                       "und Wortkarte. Viel Spaß beim Lernen!"),
        QStringLiteral("Enter: fertig"), QStringLiteral("Fertig"), A::TutorialCompleted, P::None, false, nullptr},
        true);
    return root;
}

// Just the first dialogue hangs under the returned root. The other three are children of popups
// that the game supplies, so a search of the root's children finds one entry, not four. The popups
// are fetched while building, so the game must have them before this is called.
GameObject* BuildGameTutorial(GameController* game, TutorialManager* manager)
{
    auto* root = new GameObject(game, QStringLiteral("Tutorial"));
    using A = TutorialAction;
    using P = TutorialPointer;
    // The first word's text is filled in when the dialogue shows.
    Add(root, manager, {true, 0, QStringLiteral("Dein erstes Wort"), QString(),
        QStringLiteral("Welcher Artikel passt? Wähle der, die oder das – mit der Maus oder den Tasten 1, 2 und 3."),
        QStringLiteral("Verstanden"), A::Next, P::ArticleButtons, false, nullptr}, true);
    // The popup is named twice, as the parent and as the last Setup value; keep both the same when
    // moving an entry.
    Add(game->TutorialCorrectPopup(), manager, {true, 1, QStringLiteral("Richtig!"),
        QStringLiteral("Jetzt siehst du die Wortkarte mit Plural, Aussprache und Übersetzung. Mit »weiter« "
                       "unten – oder mit Enter – kommt das nächste Wort."),
        QStringLiteral("Enter: weiter"), QStringLiteral("Alles klar"), A::Next, P::NextButton, false,
        game->TutorialCorrectPopup()}, false);
    // kDie, not kPlural: the rule is about feminine nouns in the singular, as its three examples
    // are.
    Add(game->TutorialRulesPopup(), manager, {true, 2, QStringLiteral("Ein Tipp"),
        QStringLiteral("Oft verrät die Endung den Artikel: Nomen auf <b>-ung</b> sind immer ") + kDie
            + QStringLiteral(" – die Zeitung, die Wohnung, die Übung."),
        QStringLiteral("Enter: weiter"), QStringLiteral("Alles klar"), A::Next, P::None, false, game->TutorialRulesPopup()},
        false);
    // Ends the game's part. The things it promises for the menu are the entries from 5 on in
    // BuildMenuTutorial.
    Add(game->TutorialRoundOverPopup(), manager, {true, 3, QStringLiteral("Geschafft!"),
        QStringLiteral("Deine erste Lektion ist fertig, die Krone gehört dir. Zurück im Menü zeige ich dir "
                       "noch ein paar Dinge."),
        QStringLiteral("Enter: weiter"), QStringLiteral("Weiter"), A::GameTutorialCompleted, P::None, false,
        game->TutorialRoundOverPopup()}, false);
    return root;
}

} // namespace gv
