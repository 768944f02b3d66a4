import QtQuick
import QtQuick.Particles
import Genuvo

// A level-up or an achievement: a warm glow and a ring of small gold stars flying outwards,
// slowing as they fade. Done within about three quarters of a second.
Item {
    id: root
    required property EffectInstance effect
    readonly property ParticleSystemElement ring: effect.system("ring")
    readonly property ParticleSystemElement glowSystem: effect.system("glow")
    readonly property color tint: ring && ring.hasStartColor ? ring.startColor : "#E0B04A"

    EffectGlow {
        z: root.glowSystem ? root.glowSystem.drawOrder : 0
        color: Qt.lighter(root.tint, 1.4)
        startSize: 24
        endSize: 120
        duration: 450
        peakOpacity: 0.55
        paused: !root.effect.shown
    }

    ParticleSystem {
        id: particles
        paused: !root.effect.shown
    }

    Emitter {
        id: emitter
        system: particles
        x: -4; y: -4; width: 8; height: 8
        enabled: false
        lifeSpan: root.ring ? root.ring.particleLifetime * 850 : 600
        lifeSpanVariation: lifeSpan * 0.15
        velocity: AngleDirection { angleVariation: 360; magnitude: 210; magnitudeVariation: 40 }
        Component.onCompleted: emitter.burst(root.ring ? root.ring.count : 20)
    }

    Friction { system: particles; factor: 2.5 }

    ItemParticle {
        system: particles
        z: root.ring ? root.ring.drawOrder : 0
        fade: true
        delegate: Item {
            width: 12; height: 12
            rotation: Math.random() * 90
            // A small four-pointed star: two crossed rounded bars.
            Rectangle { anchors.centerIn: parent; width: 12; height: 3; radius: 1.5; color: root.tint }
            Rectangle { anchors.centerIn: parent; width: 3; height: 12; radius: 1.5; color: root.tint }
            Rectangle { anchors.centerIn: parent; width: 4; height: 4; radius: 2; color: Qt.lighter(root.tint, 1.5) }
        }
    }
}
