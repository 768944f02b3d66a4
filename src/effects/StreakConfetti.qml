import QtQuick
import QtQuick.Particles
import Genuvo

// An answer streak: confetti in the four article colours thrown up and falling away, turning as
// it goes. Done within a second. A tint, when given, colours every piece.
Item {
    id: root
    required property EffectInstance effect
    readonly property ParticleSystemElement confetti: effect.system("confetti")
    readonly property var colours: confetti && confetti.hasStartColor
                                   ? [confetti.startColor]
                                   : [Theme.der, Theme.die, Theme.das, Theme.diePlural]

    ParticleSystem {
        id: particles
        paused: !root.effect.shown
    }

    Emitter {
        system: particles
        x: -60; y: -6; width: 120; height: 12
        enabled: root.confetti ? root.confetti.emitting : false
        emitRate: root.confetti ? root.confetti.count / Math.max(0.05, root.confetti.emitDuration) : 0
        maximumEmitted: root.confetti ? root.confetti.count : 0
        lifeSpan: root.confetti ? root.confetti.particleLifetime * 850 : 800
        lifeSpanVariation: lifeSpan * 0.15
        velocity: AngleDirection { angle: 270; angleVariation: 70; magnitude: 380; magnitudeVariation: 110 }
    }

    Gravity { system: particles; angle: 90; magnitude: 700 }

    ItemParticle {
        system: particles
        fade: true
        delegate: Rectangle {
            id: piece
            width: 6 + Math.random() * 3
            height: 10 + Math.random() * 4
            radius: 2
            color: root.colours[Math.floor(Math.random() * root.colours.length)]
            rotation: Math.random() * 360
            RotationAnimation on rotation {
                from: piece.rotation
                to: piece.rotation + (Math.random() < 0.5 ? -1 : 1) * 360
                duration: 700
                loops: Animation.Infinite
            }
        }
    }
}
