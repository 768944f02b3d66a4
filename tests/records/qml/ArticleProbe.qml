// The three article displays bound the way the views bind them: an Article as shape plus word, an
// ArticleConfig that can be hidden, and the six case panels of a word card (ArticleConfigCasus),
// each word drawn in its article colour on the warm paper and on a white card.
import QtQuick
import Genuvo

Rectangle {
    id: root
    required property Article article
    required property ArticleConfig config
    required property ArticleConfigCasus akkusativSingular
    required property ArticleConfigCasus akkusativPlural
    required property ArticleConfigCasus dativSingular
    required property ArticleConfigCasus dativPlural
    required property ArticleConfigCasus genitivSingular
    required property ArticleConfigCasus genitivPlural

    color: "#FBF6EE"

    component CasusCell: Row {
        id: cell
        required property ArticleConfigCasus element
        required property string label
        spacing: 6
        Rectangle {
            width: 14; height: 14; radius: 3; anchors.verticalCenter: parent.verticalCenter
            color: cell.element.image.color
        }
        Text {
            text: cell.element.articleText.text
            color: cell.element.color
            font.pixelSize: 20; font.bold: true
        }
        Text { text: cell.label; color: "#7A716A"; font.pixelSize: 16; anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Row {
            spacing: 10
            Rectangle {
                objectName: "articleShape"
                width: 32; height: 32; radius: 8
                color: root.article.image.color
            }
            Text {
                objectName: "articleWord"
                text: root.article.text.text
                color: root.article.color
                font.pixelSize: 28; font.bold: true
            }
        }

        Row {
            objectName: "configRow"
            visible: root.config.articleGO.shown
            spacing: 10
            Rectangle { width: 24; height: 24; radius: 6; color: root.config.articleImage.color }
            Text {
                objectName: "configWord"
                text: root.config.articleText.text
                color: root.config.color
                font.pixelSize: 24; font.bold: true
            }
        }

        Rectangle {
            width: parent.width
            height: grid.implicitHeight + 24
            radius: 12
            color: "#FFFFFF"
            border.color: "#E8DDCC"
            Grid {
                id: grid
                anchors.centerIn: parent
                columns: 2
                columnSpacing: 16
                rowSpacing: 10
                CasusCell { objectName: "akkSg"; element: root.akkusativSingular; label: "Akk. Sg." }
                CasusCell { element: root.akkusativPlural; label: "Akk. Pl." }
                CasusCell { objectName: "datSg"; element: root.dativSingular; label: "Dat. Sg." }
                CasusCell { element: root.dativPlural; label: "Dat. Pl." }
                CasusCell { element: root.genitivSingular; label: "Gen. Sg." }
                CasusCell { element: root.genitivPlural; label: "Gen. Pl." }
            }
        }

        // The same on the paper itself.
        Grid {
            columns: 2
            columnSpacing: 16
            rowSpacing: 10
            CasusCell { element: root.akkusativSingular; label: "Akk. Sg." }
            CasusCell { element: root.akkusativPlural; label: "Akk. Pl." }
            CasusCell { element: root.dativSingular; label: "Dat. Sg." }
            CasusCell { element: root.dativPlural; label: "Dat. Pl." }
            CasusCell { element: root.genitivSingular; label: "Gen. Sg." }
            CasusCell { element: root.genitivPlural; label: "Gen. Pl." }
        }
    }
}
