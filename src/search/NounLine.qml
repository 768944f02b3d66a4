import QtQuick
import Genuvo

// A noun on one row of a list, in styled text (its typical ending in the gender's colour): at the
// body size, shrunk to fit down to the small size; a longer compound takes a second line, broken
// with a hyphen at a linking s after a typical ending (Geschwindigkeits-/begrenzung) where it
// has one, rather than losing its end and with it the coloured ending.
//
//   NounLine { anchors.left: chip.right; anchors.right: stats.left; styled: cell.myText.styledText }
Text {
    id: line

    property string styled
    readonly property string plain: styled.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&")
    readonly property bool twoLines: smallSize.advanceWidth > width

    // The styled noun with a soft hyphen at the compound joint nearest the middle (none inside
    // the coloured ending).
    function breakable(text) {
        const tag = text.indexOf("<")
        const head = tag < 0 ? text : text.substring(0, tag)
        const joint = /(keits|heits|ungs|ions|täts|schafts|lings|tums)(?=[a-zäöüß]{3})/g
        const middle = line.plain.length / 2
        let best = -1
        for (let m = joint.exec(head); m; m = joint.exec(head)) {
            const at = m.index + m[0].length
            if (best < 0 || Math.abs(at - middle) < Math.abs(best - middle))
                best = at
        }
        return best < 0 ? text : text.substring(0, best) + "\u00AD" + text.substring(best)
    }

    // The noun at the small size on one line, to tell whether it needs two.
    TextMetrics {
        id: smallSize
        font.family: line.font.family
        font.weight: line.font.weight
        font.pixelSize: Theme.fontSmall
        text: line.plain
    }

    text: twoLines ? breakable(styled) : styled
    textFormat: Text.StyledText
    color: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: twoLines ? Theme.fontSmall : Theme.fontBody
    fontSizeMode: twoLines ? Text.FixedSize : Text.HorizontalFit
    minimumPixelSize: Theme.fontSmall
    wrapMode: twoLines ? Text.WrapAtWordBoundaryOrAnywhere : Text.NoWrap
    maximumLineCount: 2
    lineHeight: 0.95
    elide: Text.ElideRight
}
