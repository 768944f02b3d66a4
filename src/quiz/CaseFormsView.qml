import QtQuick
import Genuvo

// The case forms of a word card: the case button ("Kasus anzeigen" / "Kasus verstecken") and,
// while they are open, the accusative, dative and genitive panels, side by side when `wide`, else
// one below the other. Both word cards use it:
//
//   CaseFormsView { forms: card.caseForms; wide: width >= 440; keyHint: "K" }
Column {
    id: view

    required property CaseForms forms
    // The three panels in one row.
    property bool wide: false
    // The key that does what the button does, shown on it ("" for none).
    property string keyHint: ""
    property int buttonFocusPolicy: Qt.StrongFocus
    // The panels, so that a card can bring them into sight when they open.
    readonly property Item panels: cases

    // Nothing (not even the spacing above it) while neither the button nor the panels show.
    visible: forms.kasusButton.shown || forms.kasusPanelsVisible
    width: parent ? parent.width : 0
    spacing: Theme.spaceM

    PrimaryButton {
        id: kasusButton
        objectName: "kasusButton"
        visible: view.forms.kasusButton.shown
        secondary: true
        focusPolicy: view.buttonFocusPolicy
        width: parent.width
        button: view.forms.kasusButton
        text: view.forms.kasusButtonText.text
        Accessible.description: view.keyHint !== "" ? qsTr("Taste %1").arg(view.keyHint) : ""

        KeyHint {
            visible: view.keyHint !== ""
            key: view.keyHint
            anchors.right: parent.right
            anchors.rightMargin: Theme.spaceM
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Grid {
        id: cases
        objectName: "casePanels"
        visible: view.forms.kasusPanelsVisible
        width: parent.width
        columns: view.wide ? 3 : 1
        spacing: Theme.spaceS
        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
        readonly property real rowHeight: Math.max(akk.implicitHeight, dat.implicitHeight, gen.implicitHeight)

        CasePanel {
            id: akk
            width: cases.cellWidth
            height: cases.columns > 1 ? cases.rowHeight : implicitHeight
            title: qsTr("Akkusativ")
            group: view.forms.akkusativPanel
            singular: view.forms.akkusativSingular
            plural: view.forms.akkusativPlural
        }
        CasePanel {
            id: dat
            width: cases.cellWidth
            height: cases.columns > 1 ? cases.rowHeight : implicitHeight
            title: qsTr("Dativ")
            group: view.forms.dativPanel
            singular: view.forms.dativSingular
            plural: view.forms.dativPlural
        }
        CasePanel {
            id: gen
            width: cases.cellWidth
            height: cases.columns > 1 ? cases.rowHeight : implicitHeight
            title: qsTr("Genitiv")
            group: view.forms.genitivPanel
            singular: view.forms.genitivSingular
            plural: view.forms.genitivPlural
        }
    }
}
