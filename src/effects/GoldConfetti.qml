import QtQuick
import QtQuick.Particles
import Genuvo

// The gold crown: a soft golden flash and gold confetti thrown up and falling away. Done within
// a second.
Item {
    id: root
    required property EffectInstance effect
    readonly property ParticleSystemElement confetti: effect.system("confetti")
    readonly property ParticleSystemElement flash: effect.system("flash")
    readonly property var golds: confetti && confetti.hasStartColor
                                 ? [confetti.startColor]
                                 : ["#E0B04A", "#F2CD6B", "#C9962E", "#FFE7A3"]

    // The flash: an animated glow behind the confetti.
    EffectGlow {
        z: root.flash ? root.flash.drawOrder : 0
        color: root.flash && root.flash.hasStartColor ? root.flash.startColor : "#FFE7A3"
        startSize: 30
        endSize: 150
        duration: 420
        peakOpacity: 0.6
        paused: !root.effect.shown
    }

    ParticleSystem {
        id: particles
        paused: !root.effect.shown
    }

    Emitter {
        system: particles
        x: -40; y: -8; width: 80; height: 16
        enabled: root.confetti ? root.confetti.emitting : false
        emitRate: root.confetti ? root.confetti.count / Math.max(0.05, root.confetti.emitDuration) : 0
        maximumEmitted: root.confetti ? root.confetti.count : 0
        lifeSpan: root.confetti ? root.confetti.particleLifetime * 850 : 800
        lifeSpanVariation: lifeSpan * 0.15
        velocity: AngleDirection { angle: 270; angleVariation: 70; magnitude: 400; magnitudeVariation: 110 }
    }

    Gravity { system: particles; angle: 90; magnitude: 720 }

    ItemParticle {
        system: particles
        z: root.confetti ? root.confetti.drawOrder : 0
        fade: true
        delegate: Rectangle {
            id: piece
            width: 6 + Math.random() * 4
            height: 9 + Math.random() * 5
            radius: Math.random() < 0.3 ? width / 2 : 2
            color: root.golds[Math.floor(Math.random() * root.golds.length)]
            rotation: Math.random() * 360
            RotationAnimation on rotation {
                from: piece.rotation
                to: piece.rotation + (Math.random() < 0.5 ? -1 : 1) * 360
                duration: 650
                loops: Animation.Infinite
            }
        }
    }
}
