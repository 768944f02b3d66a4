import QtQuick
import Genuvo

// The first screen: the app's name on warm paper, and the terms dialogue over it until the
// learner has accepted the terms once.
Item {
    id: root
    focus: true

    // AppTrackingTransparencyManager of this screen.
    property AppTrackingTransparencyManager gate: Screens.controllers["AppTrackingTransparencyManager"] ?? null
    readonly property AgreeToTermsPopup popup: gate ? gate.agbPopup : null

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BrandMark {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Math.max(Theme.spaceXxl, parent.height * 0.16)
    }

    // The terms dialogue, made only when it has to show (a learner who has not accepted them):
    // not for the dialogue's default state before the gate has checked.
    LazyLayer {
        focus: visible
        visible: root.popup !== null && root.popup.shown
        wanted: visible && root.gate !== null && root.gate.decided
        view: "qrc:/Genuvo/content/TermsDialogue.qml"
        viewProperties: ({ popup: root.popup, quitApp: root.gate ? root.gate.quitApp : null, focus: true })
    }
}
