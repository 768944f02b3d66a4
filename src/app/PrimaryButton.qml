import QtQuick
import Genuvo

// The app's push button, bound to a ButtonElement: it shows the element's label (unless `text` is
// set), looks unusable while the element is not interactable, and reports the learner's tap,
// Space or Enter through the element's Click(). Filled in the accent colour, or quiet (white with
// a border) with `secondary: true`.
//
//   PrimaryButton { button: controller.nextButton }                      // label from the element
//   PrimaryButton { text: qsTr("Genuvo beenden"); secondary: true; onActivated: quit.Quit() }
//
// Stays in the Tab order while not usable (so it can be found and read out), but does nothing.
ButtonBase {
    id: control

    property string text
    property font font
    property real leftPadding: Theme.spaceXl
    property real rightPadding: Theme.spaceXl
    property real topPadding: Theme.spaceS
    property real bottomPadding: Theme.spaceS
    readonly property real implicitContentWidth: label.implicitWidth
    readonly property real implicitContentHeight: label.implicitHeight
    property ButtonElement button: null
    property bool secondary: false
    // Whether a tap does something now.
    readonly property bool usable: enabled && (button === null || button.interactable)
    // The label without markup, for screen readers.
    readonly property string plainText: text.replace(/<[^>]*>/g, "")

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

    text: button ? button.styledLabel : ""
    focusPolicy: Qt.StrongFocus
    implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.buttonHeight, implicitContentHeight + topPadding + bottomPadding)
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontBody
    font.weight: secondary ? Font.Medium : Font.DemiBold

    Accessible.role: Accessible.Button
    Accessible.name: plainText
    Accessible.onPressAction: control.activate()

    onClicked: control.activate()
    Keys.onReturnPressed: control.activate()
    Keys.onEnterPressed: control.activate()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        color: {
            if (control.secondary)
                return control.down && control.usable ? Theme.backgroundDeep
                     : control.hovered && control.usable ? Theme.background : Theme.card
            if (!control.usable)
                return Theme.disabled
            return control.down ? Theme.accentPressed
                 : control.hovered ? Qt.darker(Theme.accent, 1.06) : Theme.accent
        }
        border.color: control.secondary ? Theme.cardBorder : "transparent"
        border.width: control.secondary ? 1 : 0
        Behavior on color { ColorAnimation { duration: Theme.durationFast } }
    }

    Text {
        id: label
        x: control.leftPadding
        y: control.topPadding
        width: Math.max(0, control.width - control.leftPadding - control.rightPadding)
        height: Math.max(0, control.height - control.topPadding - control.bottomPadding)
        text: control.text
        textFormat: Text.StyledText
        font: control.font
        color: control.secondary ? (control.usable ? Theme.text : Theme.textMuted) : Theme.textOnAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    // A little give under the finger.
    scale: control.down && control.usable ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }

    FocusRing {
        radius: Theme.radiusM + Theme.spaceXs
        visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
    }
}
