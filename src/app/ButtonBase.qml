import QtQuick
import Genuvo

// The base of the app's buttons, on plain Qt Quick items: a press with the left mouse button
// that is released on the button, or Space pressed and released while it has the focus, raises
// clicked(). A press dragged off the button is no click (it shows as released while outside);
// a disabled button takes nothing. Enter is the user's (Keys.onReturnPressed), as before.
//
// focusPolicy as Qt's controls: Qt.NoFocus, Qt.TabFocus, Qt.ClickFocus or Qt.StrongFocus (a click
// gives the focus with Qt.MouseFocusReason, focusReason tells). Draw the face from `down` and
// `hovered`; the focus ring the app's buttons show is
//
//   FocusRing { visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason }
//
//   ButtonBase { focusPolicy: Qt.NoFocus; onClicked: element.Click(); Rectangle { ... } }
Item {
    id: control

    property int focusPolicy: Qt.StrongFocus
    property bool hoverEnabled: true
    // Why the button got the keyboard focus last (Qt.MouseFocusReason after a click).
    property int focusReason: Qt.OtherFocusReason
    readonly property bool hovered: hoverEnabled && area.containsMouse
    // Held by the mouse (and over the button) or by Space.
    readonly property bool pressed: area.containsPress || keyDown
    // What the face shows as pressed: `pressed` unless set otherwise.
    property bool down: pressed
    property bool keyDown: false
    property bool focusFromMouse: false

    signal clicked()

    activeFocusOnTab: (focusPolicy & Qt.TabFocus) === Qt.TabFocus
    onActiveFocusChanged: {
        if (activeFocus)
            focusReason = focusFromMouse ? Qt.MouseFocusReason : Qt.OtherFocusReason
        else
            keyDown = false
    }
    onEnabledChanged: if (!enabled) keyDown = false

    Accessible.role: Accessible.Button
    Accessible.focusable: focusPolicy !== Qt.NoFocus

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space) {
            control.keyDown = true
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Space && control.keyDown) {
            control.keyDown = false
            control.clicked()
            event.accepted = true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: control.hoverEnabled
        cursorShape: Qt.ArrowCursor
        onPressed: {
            if ((control.focusPolicy & Qt.ClickFocus) === Qt.ClickFocus && !control.activeFocus) {
                control.focusFromMouse = true
                control.forceActiveFocus(Qt.MouseFocusReason)
                control.focusFromMouse = false
            }
        }
        onClicked: control.clicked()
    }
}
