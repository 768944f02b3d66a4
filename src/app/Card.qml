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

    // The shadow: a few widening, fainter layers behind the card.
    Repeater {
        model: card.elevation > 0 ? [{ spread: 0, drop: 1, alpha: 0.7 }, { spread: 2, drop: 2, alpha: 0.35 },
                                     { spread: 5, drop: 4, alpha: 0.16 }] : []
        Rectangle {
            required property var modelData
            z: -1
            x: -modelData.spread
            y: -modelData.spread + modelData.drop * card.elevation
            width: card.width + 2 * modelData.spread
            height: card.height + 2 * modelData.spread
            radius: card.radius + modelData.spread
            color: Theme.shadow
            opacity: modelData.alpha
        }
    }
}
