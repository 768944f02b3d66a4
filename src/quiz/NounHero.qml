import QtQuick
import Genuvo

// The noun on the quiz screen, the largest thing on it: centred, in the display face, and after the
// right answer with its gender suffix coloured (the controller's styled text). A long compound is
// set smaller until its longest word fits the width (never below minimumSize), and only then
// broken. After a wrong tap it wobbles (and shakes sideways with "vibration") as the controller's
// card rectangle says. A noun of two words with one spelling (der See, die See) has its short meaning
// under it, so that the learner knows which one is asked.
Item {
    id: hero

    required property GameController game
    property int fontSize: Theme.fontHero
    property int minimumSize: 22
    readonly property RectElement motion: game.wordCardRect
    readonly property string plainText: game.wordText.text.replace(/<[^>]*>/g, "")
    // The longest word of the noun decides the size.
    readonly property string longestWord: {
        const words = plainText.split(/\s+/)
        let longest = ""
        for (const w of words)
            if (w.length > longest.length)
                longest = w
        return longest
    }
    readonly property int fittedSize: {
        if (metrics.advanceWidth <= 0 || width <= 0)
            return fontSize
        const fit = Math.floor(fontSize * (width - 4) / metrics.advanceWidth)
        return Math.max(minimumSize, Math.min(fontSize, fit))
    }

    readonly property string senseHint: game.card.senseHintText.text
    implicitHeight: label.implicitHeight + (senseHint.length > 0 ? sense.implicitHeight : 0)

    Accessible.role: Accessible.StaticText
    Accessible.name: senseHint.length > 0 ? plainText + " – " + senseHint : plainText

    TextMetrics {
        id: metrics
        font.family: Theme.displayFamily
        font.pixelSize: hero.fontSize
        font.weight: Font.Bold
        text: hero.longestWord
    }

    Text {
        id: label
        objectName: "noun"
        width: parent.width
        text: hero.game.wordText.styledText
        textFormat: Text.StyledText
        color: Theme.text
        font.family: Theme.displayFamily
        font.pixelSize: hero.fittedSize
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        lineHeight: 1.05

        transform: [
            Rotation {
                origin.x: label.width / 2
                origin.y: label.height / 2
                angle: -hero.motion.rotation.z
            },
            Translate { x: hero.motion.anchoredPosition.x }
        ]
    }

    Text {
        id: sense
        objectName: "senseHint"
        visible: hero.senseHint.length > 0
        anchors.top: label.bottom
        width: parent.width
        text: hero.senseHint
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        font.italic: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
