import QtQuick
import Pantrova.Core

// One light band of the scanning animation: as wide as the screen, 150 high, the primary
// colour fading through 18 even stops from opaque at one edge to faint at the other.
Rectangle {
    id: band

    // Off: opaque at the top edge; on: opaque at the bottom edge.
    property bool opaqueAtBottom: false
    property color color: Theme.primary
    readonly property var stopOpacities: [1.0, 0.55, 0.51, 0.47, 0.44, 0.41, 0.38, 0.35, 0.32, 0.29, 0.26,
                                          0.23, 0.20, 0.15, 0.12, 0.09, 0.06, 0.03]

    function _position(i) { return opaqueAtBottom ? 1 - i / 17 : i / 17 }
    function _color(i) { return Qt.rgba(band.color.r, band.color.g, band.color.b, stopOpacities[i]) }

    height: 150
    // The fill is the gradient alone.
    border.width: 0
    gradient: Gradient {
        GradientStop { position: band._position(0); color: band._color(0) }
        GradientStop { position: band._position(1); color: band._color(1) }
        GradientStop { position: band._position(2); color: band._color(2) }
        GradientStop { position: band._position(3); color: band._color(3) }
        GradientStop { position: band._position(4); color: band._color(4) }
        GradientStop { position: band._position(5); color: band._color(5) }
        GradientStop { position: band._position(6); color: band._color(6) }
        GradientStop { position: band._position(7); color: band._color(7) }
        GradientStop { position: band._position(8); color: band._color(8) }
        GradientStop { position: band._position(9); color: band._color(9) }
        GradientStop { position: band._position(10); color: band._color(10) }
        GradientStop { position: band._position(11); color: band._color(11) }
        GradientStop { position: band._position(12); color: band._color(12) }
        GradientStop { position: band._position(13); color: band._color(13) }
        GradientStop { position: band._position(14); color: band._color(14) }
        GradientStop { position: band._position(15); color: band._color(15) }
        GradientStop { position: band._position(16); color: band._color(16) }
        GradientStop { position: band._position(17); color: band._color(17) }
    }
}
