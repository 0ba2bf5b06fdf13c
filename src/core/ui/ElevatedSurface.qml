import QtQuick
import Pantrova.Core

// A raised surface: a rounded rectangle with a soft shadow under it, deeper the higher it is
// raised, and a state layer for hover and press. The shadow is made of plain rectangles, not
// a shader effect, so it shows in the software renderer too and a grid of cards does not
// pay for an offscreen layer per button.
Item {
    id: surface

    property real radius: 0
    property color color: Theme.surface
    property real elevation: 6
    property color stateLayerColor: Theme.onSurface
    property real stateLayerOpacity: 0

    Repeater {
        // Wider, fainter rings further out: a blur drawn in three steps.
        model: [{ spread: 0.15, alpha: 0.10 }, { spread: 0.3, alpha: 0.06 }, { spread: 0.5, alpha: 0.03 }]
        Rectangle {
            required property var modelData
            readonly property real spread: modelData.spread * surface.elevation
            x: -spread
            y: -spread + surface.elevation / 4
            width: surface.width + 2 * spread
            height: surface.height + 2 * spread
            radius: surface.radius + spread
            color: Qt.rgba(Theme.shadow.r, Theme.shadow.g, Theme.shadow.b, surface.elevation > 0 ? modelData.alpha : 0)
        }
    }
    Rectangle {
        objectName: "surface"
        anchors.fill: parent
        radius: surface.radius
        color: surface.color
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: surface.stateLayerColor
            opacity: surface.stateLayerOpacity
        }
    }
}
