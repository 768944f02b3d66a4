import QtQuick
import Genuvo

// The three hearts of a heart dialogue (full, empty or used up for the round). A tap on them goes
// to the dialogue's heartsButton (a sound, at most once per cooldown).
Row {
    id: row

    required property HeartDialogue dialogue
    property real heartSize: 44
    // Effect spawners placed on the hearts, one per heart (the spend dialogue's).
    property list<VFX_EffectSpawner> spawners

    spacing: Theme.spaceS
    Accessible.role: Accessible.StaticText
    Accessible.name: dialogue.heartText.text

    Repeater {
        model: row.dialogue.hearts
        delegate: Image {
            required property ImageElement modelData
            required property int index
            width: row.heartSize
            height: row.heartSize
            sourceSize.width: row.heartSize * 2
            sourceSize.height: row.heartSize * 2
            source: modelData.sourceUrl
            MouseArea {
                anchors.fill: parent
                onClicked: row.dialogue.heartsButton.Click()
            }
            Repeater {
                model: index < row.spawners.length ? [row.spawners[index]] : []
                delegate: GeometryReporter {
                    required property VFX_EffectSpawner modelData
                    element: modelData.rect
                }
            }
        }
    }
}
