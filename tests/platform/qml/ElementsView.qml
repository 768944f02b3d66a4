// Test view: one QML control bound to each kind of interface element, the way screens bind them.
import QtQuick
import QtQuick.Controls
import Genuvo

Item {
    id: root
    required property TextElement title
    required property ImageElement bar
    required property ButtonElement button
    required property ToggleElement toggle
    required property SliderElement slider
    required property InputElement input
    required property ScrollViewElement scroll
    required property InteractionGroup group
    required property RectElement box
    required property VerticalLayoutElement layout
    required property ElementList rows
    required property RecyclingListModel results

    Column {
        id: column
        objectName: "column"
        x: 8; y: 8; width: root.width - 16
        spacing: root.layout.spacing

        Connections {
            target: root.layout
            function onRefreshRequested() { column.forceLayout() }
        }

        Text {
            objectName: "title"
            width: parent.width
            text: root.title.styledText
            textFormat: Text.StyledText
            color: root.title.color
            visible: root.title.shown
            font.pixelSize: 40
        }

        Rectangle {
            width: parent.width; height: 12; radius: 6; color: "#ddd"
            Rectangle {
                objectName: "barFill"
                width: parent.width * root.bar.fillAmount; height: parent.height; radius: 6
                color: root.bar.color
            }
        }

        Item {
            // The interaction group: transparency, and whether controls below take touches.
            objectName: "group"
            width: parent.width; height: controls.height
            opacity: root.group.alpha
            enabled: root.group.interactable && root.group.blocksTouches
            Column {
                id: controls
                width: parent.width
                Button {
                    objectName: "button"
                    text: root.button.styledLabel
                    enabled: root.button.interactable
                    visible: root.button.shown
                    onClicked: root.button.Click()
                }
                Switch {
                    objectName: "toggle"
                    checked: root.toggle.isOn
                    enabled: root.toggle.interactable
                    onToggled: root.toggle.SetIsOnFromUser(checked)
                }
                Slider {
                    objectName: "slider"
                    width: parent.width
                    from: root.slider.minValue; to: root.slider.maxValue
                    value: root.slider.value
                    enabled: root.slider.interactable
                    onMoved: root.slider.SetValueFromUser(value)
                    onPressedChanged: if (!pressed) root.slider.Release()
                }
                TextField {
                    id: field
                    objectName: "input"
                    width: parent.width
                    text: root.input.text
                    placeholderText: root.input.hintText
                    enabled: root.input.interactable
                    onTextEdited: root.input.SetTextFromUser(text)
                    onEditingFinished: root.input.EndEdit()
                    onActiveFocusChanged: root.input.ReportFocus(activeFocus)
                    Connections {
                        target: root.input
                        function onFocusRequested() { field.forceActiveFocus(); Qt.inputMethod.show() }
                    }
                }
            }
        }

        Item {
            objectName: "boxHost"
            width: parent.width; height: 60
            Rectangle {
                objectName: "box"
                readonly property rect g: { root.box.anchorMin; root.box.anchorMax; root.box.anchoredPosition;
                                            root.box.sizeDelta; root.box.pivot;
                                            return root.box.Geometry(parent.width, parent.height) }
                x: g.x; y: g.y; width: g.width; height: g.height
                rotation: root.box.rotation.z
                scale: root.box.scale.x
                color: "#6D6DA1"
            }
        }

        Flickable {
            id: flick
            objectName: "scroll"
            width: parent.width; height: 80
            clip: true
            contentHeight: 400
            interactive: root.scroll.scrollingEnabled
            contentY: root.scroll.ContentY(root.scroll.verticalNormalizedPosition, contentHeight, height)
            onMovementEnded: root.scroll.ReportPosition(root.scroll.PositionFor(contentY, contentHeight, height))
            Rectangle { width: parent.width; height: 400; gradient: Gradient { GradientStop { position: 0; color: "white" } GradientStop { position: 1; color: "#5FA15F" } } }
        }

        Row {
            objectName: "rows"
            spacing: 4
            Repeater {
                model: root.rows
                delegate: Rectangle {
                    required property QtObject element
                    required property string templateName
                    width: 60; height: 24; radius: 4
                    color: templateName === "addRow" ? "#5FA15F" : "#A15D5D"
                    Text { anchors.centerIn: parent; text: element.styledLabel; textFormat: Text.StyledText; color: "white" }
                }
            }
        }

        ListView {
            id: resultsView
            objectName: "results"
            width: parent.width; height: 200
            clip: true
            reuseItems: true
            model: root.results
            delegate: Rectangle {
                id: cellView
                required property int index
                readonly property QtObject cell: root.results.AcquireCell()
                objectName: "cell"
                width: ListView.view.width; height: 40
                color: index % 2 ? "#f3efe8" : "white"
                Component.onCompleted: root.results.BindCell(cell, index)
                onIndexChanged: root.results.BindCell(cell, index)
                ListView.onReused: root.results.BindCell(cell, index)
                Component.onDestruction: root.results.ReleaseCell(cell)
                Text { objectName: "cellText"; anchors.verticalCenter: parent.verticalCenter; x: 8; text: cellView.cell.text }
            }
        }
    }
}
