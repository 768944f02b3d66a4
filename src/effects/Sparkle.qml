import QtQuick
import Genuvo

// A small twinkle for a bronze or silver crown or a heart: a few four-pointed stars that grow and
// shrink again around the spot, one after another. Drawn as animated items (no particle
// painter needed for five stars); done within about two thirds of a second.
Item {
    id: root
    required property EffectInstance effect
    readonly property ParticleSystemElement twinkle: effect.system("twinkle")
    readonly property color tint: twinkle && twinkle.hasStartColor ? twinkle.startColor : "#E2A432"
    readonly property int lifeMs: twinkle ? twinkle.particleLifetime * 900 : 540
    readonly property int spreadMs: twinkle ? twinkle.emitDuration * 1000 : 120

    Repeater {
        model: root.twinkle ? root.twinkle.count : 5
        delegate: Item {
            id: star
            required property int index
            readonly property real size: index === 0 ? 22 : 10 + Math.random() * 8
            readonly property real angle: Math.random() * 2 * Math.PI
            readonly property real distance: index === 0 ? 0 : 14 + Math.random() * 18
            x: Math.cos(angle) * distance - width / 2
            y: Math.sin(angle) * distance - height / 2
            width: size
            height: size
            scale: 0
            Rectangle { anchors.centerIn: parent; width: star.size; height: star.size / 5; radius: height / 2; color: root.tint }
            Rectangle { anchors.centerIn: parent; width: star.size / 5; height: star.size; radius: width / 2; color: root.tint }
            Rectangle {
                anchors.centerIn: parent
                width: star.size / 3; height: width; radius: width / 2
                color: Qt.lighter(root.tint, 1.4)
            }
            SequentialAnimation {
                running: true
                paused: !root.effect.shown
                PauseAnimation { duration: star.index * root.spreadMs / Math.max(1, root.twinkle ? root.twinkle.count : 5) }
                NumberAnimation { target: star; property: "scale"; to: 1; duration: root.lifeMs * 0.4; easing.type: Easing.OutCubic }
                NumberAnimation { target: star; property: "scale"; to: 0; duration: root.lifeMs * 0.6; easing.type: Easing.InCubic }
            }
        }
    }
}
