import QtQuick
import Genuvo

// An answer button of the quiz: the article word (`text`), large, in its article colour
// (`color`). A tap, Space or Enter while it is usable clicks the bound ButtonElement (if `button`
// is set) and emits activated(). Not interactable, the word fades to 0.3 and the face goes flat;
// `highlighted` (after the right answer) draws a ring and a soft glow in the article colour.
// `shortcut` ("1", "2", "3") is shown in the corner as the key hint; the view itself maps the digit
// keys (through the quiz controller).
//
//   ArticleButton {
//       button: answer.button                     // ButtonElement: interactable and Click()
//       text: answer.articleText.text; color: Theme.articleColor(answer.buttonIndex)
//       shortcut: answer.shortcut; highlighted: answer.isHighlighted
//   }
//
// Bind `button` or handle onActivated, not both (both would click the element twice).
ButtonBase {
    id: control

    property string text
    property font font
    // A ring and a glow in the article colour.
    property bool highlighted: false
    property real padding: Theme.spaceM
    readonly property real leftPadding: padding
    readonly property real rightPadding: padding
    readonly property real implicitContentWidth: label.implicitWidth
    property ButtonElement button: null
    property color color: Theme.der
    property string shortcut: ""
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
    font.family: Theme.displayFamily
    font.pixelSize: 32
    font.weight: Font.Bold

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: shortcut !== "" ? qsTr("Taste %1").arg(shortcut) : ""
    Accessible.onPressAction: control.activate()

    onClicked: control.activate()
    Keys.onReturnPressed: control.activate()
    Keys.onEnterPressed: control.activate()

    scale: control.down && control.usable ? 0.95 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }

    Item {
        anchors.fill: parent
        // The glow after the right answer.
        Rectangle {
            anchors.fill: parent
            anchors.margins: control.highlighted ? -7 : -2
            radius: Theme.radiusL + 7
            color: control.color
            opacity: control.highlighted ? 0.18 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.durationFade } }
            Behavior on anchors.margins { NumberAnimation { duration: Theme.durationFade; easing.type: Easing.OutBack } }
        }
        // Shadow under the card.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: control.down && control.usable ? -1 : -3
            radius: Theme.radiusL
            color: Theme.shadow
            visible: control.usable
        }
        Rectangle {
            id: face
            anchors.fill: parent
            radius: Theme.radiusL
            color: control.usable ? Theme.card : Theme.backgroundDeep
            border.color: control.highlighted ? control.color : Theme.cardBorder
            border.width: control.highlighted ? 3 : 1
            Behavior on color { ColorAnimation { duration: Theme.durationFast } }

            // Tint while pressed or under the pointer.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: control.color
                opacity: !control.usable ? 0 : control.down ? 0.14 : control.hovered ? 0.06 : 0
                Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
            }
        }
    }

    Text {
        id: label
        x: control.padding
        y: control.padding
        width: Math.max(0, control.width - 2 * control.padding)
        height: Math.max(0, control.height - 2 * control.padding)
        text: control.text
        font: control.font
        color: control.color
        opacity: control.interactable ? 1 : 0.3
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Theme.fontBody
        Behavior on opacity { NumberAnimation { duration: Theme.durationFast } }
    }

    // The keyboard digit of this answer.
    Rectangle {
        visible: control.shortcut !== ""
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
            text: control.shortcut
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
