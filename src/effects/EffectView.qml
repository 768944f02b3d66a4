import QtQuick
import Genuvo

// One effect copy: placed at its position (the layer's coordinates are the window's), turned and
// scaled as the copy says, drawing its template's view while the copy is shown.
Item {
    id: view
    required property EffectInstance effect
    // Window position of the layer's top-left corner, so window coordinates map into the layer.
    property point layerOrigin: Qt.point(0, 0)

    x: effect.position.x - layerOrigin.x
    y: effect.position.y - layerOrigin.y
    z: effect.sortOrder
    width: 0
    height: 0
    objectName: "effect:" + effect.templateName
    visible: effect.shown && effect.alive
    scale: 1
    transform: [
        Rotation { axis { x: 1; y: 0; z: 0 } angle: view.effect.rotation.x },
        Rotation { axis { x: 0; y: 1; z: 0 } angle: view.effect.rotation.y },
        Rotation { angle: view.effect.rotation.z },
        Scale { xScale: view.effect.scale.x; yScale: view.effect.scale.y }
    ]

    // The template's view, made with the copy (its required property) from the start.
    Loader {
        id: body
        Component.onCompleted: body.setSource(Qt.resolvedUrl(view.effect.templateName + ".qml"),
                                              { effect: view.effect })
    }
}
