import QtQuick
import Genuvo

// The info popup of the menu: one sub-panel at a time (sources of the dictionary, art and libraries, licence), as Markdown.
//
//   MenuInfoPopup { menu: view.menu }
MenuSidePanel {
    id: host

    required property MenuScreenController menu

    objectName: "infoPopup"
    group: host.menu.infoPopupCanvasGroup
    title: {
        const panels = host.menu.infoPopupPanels
        for (let i = 0; i < panels.length; ++i)
            if (panels[i].shown)
                return host.menu.infoPopupTitles[i]
        return qsTr("Info")
    }
    closeButton: host.menu.infoPopupCloseButton

    Repeater {
        model: host.menu.infoPopupPanels
        delegate: Flickable {
            id: sub
            required property int index
            required property QtObject modelData
            objectName: "infoPopupPanel" + index
            anchors.fill: parent
            visible: modelData.shown
            contentHeight: subText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            onVisibleChanged: if (visible) contentY = 0
            Text {
                id: subText
                width: sub.width
                // Texts of this app and of its data folder, never outside input.
                text: host.menu.infoPopupTexts[sub.index]
                textFormat: Text.MarkdownText
                wrapMode: Text.Wrap
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
        }
    }
}
