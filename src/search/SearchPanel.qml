import QtQuick
import QtQuick.Templates as T
import Genuvo

// The search dialogue: the field, the result line and the recycling result list (each row: the
// article in its colour, the word with its gender-coloured suffix, the learner's counts with
// "wordStats" on, and in add mode the add control). The search runs on every change of the field.
//
// Keys: typing goes to the field wherever the focus is in the dialogue (no click needed); Down
// moves from the field into the results, Up from the first result back; Enter opens the focused
// result's card (in the field: the first result's); Ctrl+Enter adds the focused result in add
// mode; Escape closes the dialogue (the card first when it is open).
ModalLayer {
    id: host

    required property WordSearchDialogues dialogues
    readonly property WordSearchManager_reuse manager: dialogues.search
    readonly property InteractionGroup group: dialogues.WordSearchCanvasGroup
    readonly property bool narrow: width < 520
    // The field asked for the keyboard while it could not take it yet.
    property bool focusPending: false

    objectName: "searchPanel"
    z: 8.5
    visible: group.shown
    active: group.blocksTouches
    onEscapePressed: dialogues.CloseTopmost()
    onBackdropClicked: if (dialogues.wordSearchOpen) dialogues.CloseTopmost()

    function focusField() {
        if (field.enabled && host.visible) {
            // Already in the field: what is being typed stays as it is.
            if (!field.activeFocus) {
                field.forceActiveFocus()
                field.selectAll()
            }
            host.focusPending = false
        } else {
            host.focusPending = true
        }
    }
    // A typed character that reached the list or the dialogue goes into the field.
    function typeIntoField(event) {
        if (event.text.length === 0 || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return false
        const c = event.text.charCodeAt(0)
        if (c < 32 || c === 127)
            return false
        field.forceActiveFocus()
        field.insert(field.cursorPosition, event.text)
        host.manager.TypeFromUser(field.text)
        return true
    }
    function openRow(index) {
        if (index < 0 || index >= results.count)
            return false
        results.currentIndex = index
        const row = results.itemAtIndex(index)
        if (!row)
            return false
        // Through the row's button: it acts only while the dialogue takes input.
        return row.cell.myParent.button.Click()
    }

    Connections {
        target: host.manager.inputField
        function onFocusRequested() { host.focusField() }
    }
    onVisibleChanged: if (visible && focusPending) Qt.callLater(host.focusField)

    Item {
        id: panel
        objectName: "dialoguePanel"
        anchors.fill: parent
        opacity: host.group.alpha
        // Typing is taken from the start of the fade-in; buttons act once the group takes input
        // (their elements refuse otherwise).
        enabled: host.manager.acceptsTyping || host.group.acceptsInput
        onEnabledChanged: if (enabled && host.focusPending) host.focusField()

        Rectangle {
            anchors.fill: parent
            color: Theme.dim
            opacity: Theme.dimOpacity
        }

        Card {
            id: card
            objectName: "searchCard"
            elevation: 2
            width: Math.min(parent.width - (host.narrow ? 2 * Theme.spaceS : 2 * Theme.spaceXl), 680)
            height: Math.min(parent.height - (host.narrow ? 2 * Theme.spaceS : 2 * Theme.spaceXxl), 820)
            anchors.horizontalCenter: parent.horizontalCenter
            y: (parent.height - height) / 2
            // Clicks on the card stay on it.
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: (w) => { w.accepted = false } }

            Keys.onPressed: (event) => { if (host.typeIntoField(event)) event.accepted = true }

            Column {
                id: head
                x: Theme.spaceL
                y: Theme.spaceL
                width: parent.width - 2 * Theme.spaceL
                spacing: Theme.spaceS

                Item {
                    width: parent.width
                    height: Math.max(title.implicitHeight, closeButton.height)
                    Text {
                        id: title
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - closeButton.width - Theme.spaceS
                        text: host.manager.wordSearchMode === 1 ? qsTr("Wort hinzufügen") : qsTr("Wörterbuch")
                        color: Theme.text
                        font.family: Theme.displayFamily
                        font.pixelSize: Theme.fontHeading
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    SearchCloseButton {
                        id: closeButton
                        objectName: "searchClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        button: host.dialogues.closeSearchButton
                        label: qsTr("Suche schließen")
                    }
                }

                T.TextField {
                    id: field
                    objectName: "searchField"
                    width: parent.width
                    implicitHeight: 48
                    leftPadding: Theme.spaceL + 22
                    rightPadding: Theme.spaceM
                    verticalAlignment: TextInput.AlignVCenter
                    color: Theme.text
                    selectionColor: Theme.accentSoft
                    selectedTextColor: Theme.text
                    placeholderText: host.manager.inputField.hintText
                    placeholderTextColor: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    inputMethodHints: Qt.ImhNoPredictiveText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Wort suchen")
                    Accessible.description: host.manager.resultText.text

                    // The element's text wins when it changes from code (the reset on closing).
                    Connections {
                        target: host.manager.inputField
                        function onShownTextChanged() {
                            if (field.text !== host.manager.inputField.text)
                                field.text = host.manager.inputField.text
                        }
                    }
                    onTextEdited: host.manager.TypeFromUser(text)
                    onActiveFocusChanged: host.manager.inputField.ReportFocus(activeFocus)

                    Keys.onDownPressed: (event) => {
                        if (results.count > 0) {
                            results.currentIndex = Math.max(0, results.currentIndex)
                            results.forceActiveFocus()
                            results.positionViewAtIndex(results.currentIndex, ListView.Contain)
                        }
                        event.accepted = true
                    }
                    Keys.onReturnPressed: (event) => { host.openRow(Math.max(0, results.currentIndex)); event.accepted = true }
                    Keys.onEnterPressed: (event) => { host.openRow(Math.max(0, results.currentIndex)); event.accepted = true }

                    background: Rectangle {
                        radius: Theme.radiusM
                        color: Theme.background
                        border.color: field.activeFocus ? Theme.focusRing : Theme.cardBorder
                        border.width: field.activeFocus ? Theme.focusRingWidth : 1
                        // A magnifier drawn from two shapes.
                        Rectangle {
                            x: Theme.spaceM
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: -2
                            width: 13; height: 13; radius: 6.5
                            color: "transparent"
                            border.color: Theme.textMuted
                            border.width: 2
                            Rectangle {
                                x: 10; y: 11
                                width: 7; height: 2; radius: 1
                                rotation: 45
                                color: Theme.textMuted
                            }
                        }
                    }
                }

                Text {
                    id: lessonHint
                    objectName: "lessonHint"
                    visible: host.manager.lessonHintText.shown
                    width: parent.width
                    text: host.manager.lessonHintText.text
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    wrapMode: Text.Wrap
                }

                Text {
                    id: resultLine
                    objectName: "resultLine"
                    width: parent.width
                    text: host.manager.resultText.text
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ListView {
                id: results
                objectName: "searchResults"
                x: Theme.spaceS
                y: head.y + head.height + Theme.spaceS
                width: parent.width - 2 * Theme.spaceS
                height: parent.height - y - Theme.spaceS
                clip: true
                reuseItems: true
                // Rows are made when they come into sight, never ahead in the background: a row
                // of the cache buffer still being made when the next keystroke replaced the
                // results was cancelled by its old index, which the new list no longer has
                // ("DelegateModel::cancel: index out range"). Reused rows cost little anyway.
                cacheBuffer: 0
                model: host.manager.results
                currentIndex: -1
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: count > 0
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Ergebnisse")

                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                // A new result list starts at its top.
                Connections {
                    target: host.manager
                    function onResultsChanged() { results.currentIndex = -1; results.positionViewAtBeginning() }
                }

                Keys.onUpPressed: (event) => {
                    if (currentIndex <= 0) {
                        field.forceActiveFocus()
                        event.accepted = true
                    } else {
                        event.accepted = false
                    }
                }
                Keys.onReturnPressed: (event) => {
                    if (event.modifiers & Qt.ControlModifier) {
                        const row = itemAtIndex(currentIndex)
                        if (row && row.cell.myParent.userButtonAdd.shown)
                            row.cell.myParent.userButtonAdd.Click()
                    } else {
                        host.openRow(currentIndex)
                    }
                    event.accepted = true
                }
                Keys.onEnterPressed: (event) => { host.openRow(currentIndex); event.accepted = true }
                Keys.onSpacePressed: (event) => { host.openRow(currentIndex); event.accepted = true }
                Keys.onPressed: (event) => { if (host.typeIntoField(event)) event.accepted = true }

                delegate: SearchResultRow {
                    id: rowItem
                    required property int index
                    readonly property WordSearchResult_reuse_item cell: host.manager.results.AcquireCell()
                    width: results.width
                    narrow: host.narrow
                    statsOn: host.manager.statsOn
                    row: cell
                    current: ListView.isCurrentItem && results.activeFocus
                    Component.onCompleted: host.manager.results.BindCell(cell, index)
                    onIndexChanged: host.manager.results.BindCell(cell, index)
                    ListView.onReused: host.manager.results.BindCell(cell, index)
                    Component.onDestruction: host.manager.results.ReleaseCell(cell)
                    onTapped: { results.currentIndex = index; cell.myParent.button.Click() }
                }
            }
        }
    }
}
