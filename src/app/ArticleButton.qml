import QtQuick
import QtQuick.Templates as T
import Genuvo

// An answer button of the quiz: the article word, large, in its article colour. Bound to the
// answer's ButtonElement: a tap, Space or Enter calls its Click() while it is interactable. Not
// interactable, the word fades to 0.3; `highlighted` (after the right answer) draws a ring and a
// soft glow in the article colour. `keyHint` ("1", "2", "3") is shown in the corner for keyboard
// users; the view maps the digit keys to activate().
//
//   ArticleButton {
//       button: answer.buttonReference            // ButtonElement
//       text: "der"; articleColor: Theme.der; keyHint: "1"
//       highlighted: answer.isHighlighted
//   }
T.Button {
    id: control

    property ButtonElement button: null
    property color articleColor: Theme.der
    property string keyHint: ""
    // The element's state; set it directly when no element is bound.
    property bool interactable: button ? button.interactable : true
    readonly property bool usable: enabled && interactable

    // The learner used the button while it was usable (after the element's Click()).
    signal activated()

    function activate() {
        if (!usable)
            return false
        if (button)
            button.Click()
        activated()
        return true
    }

    focusPolicy: Qt.StrongFocus
    implicitWidth: Math.max(88, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 80
    padding: Theme.spaceM
    font.family: Theme.displayFamily
    font.pixelSize: 32
    font.weight: Font.Bold

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: keyHint !== "" ? qsTr("Taste %1").arg(keyHint) : ""
    Accessible.onPressAction: control.activate()

    onClicked: control.activate()
    Keys.onReturnPressed: control.activate()
    Keys.onEnterPressed: control.activate()

    scale: control.pressed && control.usable ? 0.95 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }

    background: Item {
        // The glow after the right answer.
        Rectangle {
            anchors.fill: parent
            anchors.margins: control.highlighted ? -7 : -2
            radius: Theme.radiusL + 7
            color: control.articleColor
            opacity: control.highlighted ? 0.18 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
            Behavior on anchors.margins { NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutBack } }
        }
        // Shadow under the card.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: control.pressed && control.usable ? -1 : -3
            radius: Theme.radiusL
            color: Theme.shadow
            visible: control.usable
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Theme.radiusL
            color: control.usable ? Theme.card : Theme.backgroundDeep
            border.color: control.highlighted ? control.articleColor : Theme.cardBorder
            border.width: control.highlighted ? 3 : 1
            Behavior on color { ColorAnimation { duration: Theme.durationFast } }

            // Tint while pressed or under the pointer.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: control.articleColor
                opacity: !control.usable ? 0 : control.pressed ? 0.14 : control.hovered ? 0.06 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
            }
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.articleColor
        opacity: control.interactable ? 1 : 0.3
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontBody
        Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
    }

    // The keyboard digit of this answer.
    Rectangle {
        visible: control.keyHint !== ""
        x: Theme.spaceS
        y: Theme.spaceS
        width: 20
        height: 20
        radius: 6
        color: "transparent"
        border.color: Theme.cardBorder
        border.width: 1
        opacity: control.interactable ? 1 : 0.5
        Text {
            anchors.centerIn: parent
            text: control.keyHint
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTiny
            font.weight: Font.Medium
        }
    }

    FocusRing {
        radius: Theme.radiusL + Theme.spaceXs
        visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
    }
}
