import QtQuick
import QtQuick.Particles
import Genuvo

// A right answer: a short burst of small rounded sparks in the tapped article's colour (the
// copy's tint) and a thin ring that widens and fades. Gone within about half a second.
Item {
    id: root
    required property EffectInstance effect
    readonly property ParticleSystemElement sparks: effect.system("sparks")
    readonly property color tint: sparks && sparks.hasStartColor ? sparks.startColor : Theme.accent

    ParticleSystem {
        id: particles
        paused: !root.effect.shown
    }

    Emitter {
        id: emitter
        system: particles
        x: -8; y: -8; width: 16; height: 16
        enabled: false
        lifeSpan: root.sparks ? root.sparks.particleLifetime * 850 : 500
        lifeSpanVariation: lifeSpan * 0.15
        velocity: AngleDirection { angleVariation: 360; magnitude: 260; magnitudeVariation: 70 }
        Component.onCompleted: emitter.burst(root.sparks ? root.sparks.count : 16)
    }

    Friction { system: particles; factor: 2.6 }

    ItemParticle {
        system: particles
        fade: true
        delegate: Rectangle {
            readonly property real size: 5 + Math.random() * 4
            width: size
            height: size
            radius: size / 2
            color: Math.random() < 0.3 ? Qt.lighter(root.tint, 1.35) : root.tint
            // A light rim keeps a spark visible over a button of its own colour.
            border.width: 1
            border.color: "#FFF8EE"
        }
    }

    // The ring: an animated item, the same on every scene graph backend.
    Rectangle {
        id: ring
        width: 20; height: 20; radius: width / 2
        x: -width / 2; y: -height / 2
        color: "transparent"
        border.width: 2
        border.color: root.tint
        opacity: 0
        ParallelAnimation {
            running: true
            paused: !root.effect.shown
            NumberAnimation { target: ring; property: "width"; to: 110; duration: 380; easing.type: Easing.OutCubic }
            NumberAnimation { target: ring; property: "height"; to: 110; duration: 380; easing.type: Easing.OutCubic }
            SequentialAnimation {
                NumberAnimation { target: ring; property: "opacity"; to: 0.7; duration: 60 }
                NumberAnimation { target: ring; property: "opacity"; to: 0; duration: 320 }
            }
        }
    }
}
