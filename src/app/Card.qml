import QtQuick
import Genuvo

// The rounded white card on warm paper, with its hairline border and a soft shadow below.
//
//   Card { width: 320; height: column.implicitHeight + 2 * Theme.spaceL
//          Column { id: column; anchors.fill: parent; anchors.margins: Theme.spaceL; ... } }
Rectangle {
    id: card

    // 0 = flat; 1 = resting on the page (default); 2 = lifted (dialogues).
    property int elevation: 1

    radius: Theme.radiusL
    color: Theme.card
    border.color: Theme.cardBorder
    border.width: 1

    // Shadow layers, drawn behind the card.
    Rectangle {
        z: -1
        visible: card.elevation > 0
        anchors.fill: parent
        anchors.topMargin: card.elevation * 2
        anchors.bottomMargin: -card.elevation * 3
        anchors.leftMargin: -1
        anchors.rightMargin: -1
        radius: card.radius + 1
        color: Theme.shadow
    }
    Rectangle {
        z: -1
        visible: card.elevation > 1
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: -12
        anchors.leftMargin: -4
        anchors.rightMargin: -4
        radius: card.radius + 4
        color: Theme.shadow
        opacity: 0.6
    }
}
