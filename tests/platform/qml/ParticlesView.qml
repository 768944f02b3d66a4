// Test view: a particle system with an emitter, drawn by image particles (as in the app) and,
// in the lower half, by item particles (ordinary items, which the software renderer draws too).
import QtQuick
import QtQuick.Particles

Item {
    id: root
    readonly property bool imageParticlesLive: !images.empty
    readonly property bool itemParticlesLive: !items.empty

    Rectangle { anchors.fill: parent; color: "white" }

    ParticleSystem { id: images; x: 0; y: 0; width: root.width; height: root.height / 2 }
    Emitter {
        system: images
        anchors.centerIn: images
        width: 20; height: 20
        emitRate: 300
        lifeSpan: 3000
        size: 24
        velocity: AngleDirection { angleVariation: 360; magnitude: 30 }
    }
    ImageParticle {
        system: images
        source: "qrc:///particleresources/glowdot.png"
        color: "#A15D5D"
    }

    ParticleSystem { id: items; x: 0; y: root.height / 2; width: root.width; height: root.height / 2 }
    Emitter {
        system: items
        anchors.centerIn: items
        width: 20; height: 20
        emitRate: 100
        lifeSpan: 3000
        velocity: AngleDirection { angleVariation: 360; magnitude: 30 }
    }
    ItemParticle {
        system: items
        delegate: Rectangle { width: 8; height: 8; radius: 4; color: "#5FA15F" }
    }
}
