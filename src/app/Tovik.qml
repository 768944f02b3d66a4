import QtQuick
import QtQuick.Window
import Genuvo

// Tovik, the mascot, with an optional speech bubble above him. He is drawn from the animation
// values he is given: the state ("Show", "Hide", "HideQuick", "Idle") and its progress 0..1,
// usually straight from the quiz's Animator. The timeline (lengths, when to hide) is the
// controller's; this item only turns each (state, progress) into a pose:
//   Show       pops up from his feet with a little bounce, the bubble pops in, then he waves
//              with his right wing and blinks;
//   Hide       a small hop, then he slides down and fades out (the bubble goes first);
//   HideQuick  a quick fade;
//   Idle       at rest (if Idle loops with a length: a gentle bob and a blink now and then).
// A curve of the animator's timeline named "scale", "offsetY", "opacity", "wing" (degrees),
// "blink" (0/1) or "bubble" (0..1) replaces the built-in value of that name.
//
//   Tovik {
//       animator: game.tovik.animator           // gv::Animator
//       text: game.tovik.streakText.styledText  // "5 in Folge!"
//       visible: game.tovik.tovikPanel.shown
//   }
Item {
    id: tovik

    property Animator animator: null
    property string phase: animator ? animator.state : "Idle"
    property real progress: animator ? animator.progress : 1
    property var values: animator ? animator.values : ({})
    // The bubble's text; no bubble while empty.
    property string text: ""
    property real mascotWidth: 150
    // Decode the drawing on the image loader's thread (MenuImageWarmup: Tovik's layers in the
    // image cache before the tutorial's first dialogue shows). Off: drawn in its first frame.
    property bool decodeInBackground: false

    implicitWidth: Math.max(mascot.width, text !== "" ? bubble.implicitWidth : 0)
    implicitHeight: mascot.height + (text !== "" ? bubble.implicitHeight + Theme.spaceS : 0)

    Accessible.role: Accessible.Graphic
    Accessible.name: text !== "" ? qsTr("Tovik: %1").arg(text.replace(/<[^>]*>/g, "")) : qsTr("Tovik")

    // --- the pose for (phase, progress) -------------------------------------------------------
    function clamp01(x) { return Math.max(0, Math.min(1, x)) }
    function seg(p, a, b) { return clamp01((p - a) / (b - a)) }
    function easeOutCubic(x) { return 1 - Math.pow(1 - x, 3) }
    function easeInCubic(x) { return x * x * x }
    function easeOutBack(x) { const s = 2.2; return 1 + (s + 1) * Math.pow(x - 1, 3) + s * Math.pow(x - 1, 2) }
    function smooth(x) { return x * x * (3 - 2 * x) }

    readonly property var pose: {
        const p = clamp01(progress)
        let r = { scale: 1, offsetY: 0, opacity: 1, wing: 0, blink: 0, bubble: 1, tilt: 0 }
        if (phase === "Show") {
            const pop = seg(p, 0, 0.4)
            r.scale = easeOutBack(pop)
            r.offsetY = (1 - easeOutCubic(pop)) * 36
            r.opacity = seg(p, 0, 0.12)
            const w = seg(p, 0.32, 1)
            const lift = smooth(Math.min(1, w / 0.15, (1 - w) / 0.15))
            r.wing = -lift * (128 + 24 * Math.sin(w * 2 * Math.PI * 3))
            r.tilt = lift * 4 * Math.sin(w * 2 * Math.PI * 1.5)
            r.blink = p > 0.84 && p < 0.9 ? 1 : 0
            r.bubble = seg(p, 0.22, 0.5)
        } else if (phase === "Hide") {
            r.offsetY = -10 * Math.sin(seg(p, 0, 0.25) * Math.PI) + easeInCubic(seg(p, 0.2, 1)) * 90
            r.opacity = 1 - smooth(seg(p, 0.3, 1))
            r.scale = 1 - 0.12 * seg(p, 0.2, 1)
            r.bubble = 1 - seg(p, 0, 0.3)
            r.blink = p < 0.2 ? 1 : 0
        } else if (phase === "HideQuick") {
            r.opacity = 1 - easeOutCubic(p)
            r.scale = 1 - 0.08 * p
            r.bubble = r.opacity
        } else {
            r.offsetY = -3 * Math.sin(p * 2 * Math.PI)
            r.blink = p > 0.9 && p < 0.95 ? 1 : 0
        }
        const v = values || {}
        for (const name of ["scale", "offsetY", "opacity", "wing", "blink", "bubble"])
            if (v[name] !== undefined)
                r[name] = Number(v[name])
        return r
    }

    // --- drawing -------------------------------------------------------------------------------
    StreakBadge {
        id: bubble
        visible: tovik.text !== "" && tovik.pose.bubble > 0
        text: tovik.text
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        tailX: 0.5
        opacity: Math.min(1, tovik.pose.bubble * 1.5) * tovik.pose.opacity
        scale: tovik.phase === "Show" ? tovik.easeOutBack(tovik.pose.bubble) : 1
        transformOrigin: Item.Bottom
    }

    Item {
        id: mascot
        width: tovik.mascotWidth
        height: tovik.mascotWidth * 1.1
        anchors.horizontalCenter: parent.horizontalCenter
        y: tovik.height - height
        opacity: tovik.pose.opacity
        transform: [
            Scale {
                origin.x: mascot.width / 2
                origin.y: mascot.height * 0.92
                xScale: tovik.pose.scale
                yScale: tovik.pose.scale
            },
            Rotation {
                origin.x: mascot.width / 2
                origin.y: mascot.height * 0.92
                angle: tovik.pose.tilt
            },
            Translate { y: tovik.pose.offsetY }
        ]

        readonly property size pixels: Qt.size(Math.ceil(width * Screen.devicePixelRatio),
                                               Math.ceil(height * Screen.devicePixelRatio))

        // The layers are TovikLayer items (a file of their own: a file with inline components is
        // compiled afresh at every start).
        // The right wing turns about its shoulder (150, 122 in the drawing's 200x220 frame).
        TovikLayer {
            pixels: mascot.pixels
            asynchronous: tovik.decodeInBackground
            source: "qrc:/Genuvo/images/tovik-wing.svg"
            transform: Rotation {
                origin.x: mascot.width * 150 / 200
                origin.y: mascot.height * 122 / 220
                angle: tovik.pose.wing
            }
        }
        TovikLayer { source: "qrc:/Genuvo/images/tovik-body.svg"; pixels: mascot.pixels; asynchronous: tovik.decodeInBackground }
        TovikLayer {
            pixels: mascot.pixels
            asynchronous: tovik.decodeInBackground
            source: "qrc:/Genuvo/images/tovik-eyes.svg"
            visible: tovik.pose.blink < 0.5
        }
        TovikLayer {
            pixels: mascot.pixels
            asynchronous: tovik.decodeInBackground
            source: "qrc:/Genuvo/images/tovik-blink.svg"
            visible: tovik.pose.blink >= 0.5
        }
    }
}
