import QtQuick
import Genuvo

// The pictures the menu's first frame shows (the book covers, the top bar's icons, the heart, and
// Tovik in the tutorial's first dialogue), decoded on the image loader's thread while the loading
// screen works. Nothing of it is drawn: each picture lands in Qt's image cache under its file and
// its decoded size, the keys the menu's own images ask for (MenuEntry, MenuBarButton,
// MenuHeartButton, Tovik's layers), so the menu takes them
// from the cache instead of decoding them on the main thread while it is built. A picture still
// being decoded when the menu asks for it is shared with the menu's image, which shows it when
// it is ready. Made by the window while the loading screen is active (Main.qml).
Item {
    visible: false

    // file (qrc:/Genuvo/images/<file>.svg), the decoded size the menu asks for and whether its
    // image keeps the aspect ratio (the fill mode is part of the cache key too)
    readonly property var pictures: [
        { file: "book-a1", width: 132, height: 176, fit: true },
        { file: "book-a2", width: 132, height: 176, fit: true },
        { file: "book-b1", width: 132, height: 176, fit: true },
        { file: "book-b2", width: 132, height: 176, fit: true },
        { file: "book-c1", width: 132, height: 176, fit: true },
        { file: "book-rules", width: 132, height: 176, fit: true },
        { file: "book-personal", width: 132, height: 176, fit: true },
        { file: "icon-search", width: 22, height: 22 },
        { file: "icon-settings", width: 22, height: 22 },
        { file: "icon-info", width: 22, height: 22 },
        { file: "icon-tools", width: 22, height: 22 },
        { file: "icon-home", width: 22, height: 22 },
        { file: "heart", width: 52, height: 52 },
        { file: "heart-empty", width: 52, height: 52 }
    ]

    // Tovik at the sizes of the tutorial's dialogue (TutorialDialogue: 52 in a narrow dialogue,
    // else 64), which a new learner's first menu shows.
    Tovik { mascotWidth: 52; decodeInBackground: true }
    Tovik { mascotWidth: 64; decodeInBackground: true }

    Repeater {
        model: parent.pictures
        delegate: Image {
            required property var modelData
            asynchronous: true
            sourceSize: Qt.size(modelData.width, modelData.height)
            fillMode: modelData.fit === true ? Image.PreserveAspectFit : Image.Stretch
            source: "qrc:/Genuvo/images/" + modelData.file + ".svg"
        }
    }
}
