import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Pantrova.Core

// A rounded, elevated card that sinks while it is pressed: half its elevation from the
// press until release or cancel. Without a tap action it shows no press at all.
//
// The child is laid out at the card's inner width and keeps its own height.
Item {
    id: card

    default property alias content: body.data
    property real radius: 12
    property real padding: 0
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property real margin: 0
    property real elevation: 1
    // A function run on tap; null for a card that does not react.
    property var tapAction: null

    // The elevation shown now; it starts from `elevation` and only presses change it.
    property real _elevation: 1
    readonly property bool pressed: area.pressed
    readonly property Item child: body.children.length > 0 ? body.children[0] : null

    Component.onCompleted: _elevation = elevation

    function _onHighlightChanged(highlighted) {
        _elevation = highlighted ? _elevation / 2 : _elevation * 2
    }

    implicitWidth: (child ? child.implicitWidth : 0) + 2 * (horizontalPadding + margin)
    implicitHeight: (child ? child.height : 0) + 2 * (verticalPadding + margin)

    // The Material style's elevation shadow: three soft boxes under the surface, by whole
    // elevation steps (offset down, blur and spread in pixels, and each box's darkness), the
    // values of the style's own ElevationEffect. They are drawn straight into the scene: the
    // effect would first render every card into a texture of its own, twice, which a grid of
    // cards pays for on every frame it scrolls.
    readonly property var _shadowSteps: [
        [[0, 0, 0], [0, 0, 0], [0, 0, 0]],
        [[1, 3, 0], [1, 1, 0], [2, 1, -1]],
        [[1, 5, 0], [2, 2, 0], [3, 1, -2]],
        [[1, 8, 0], [3, 4, 0], [3, 3, -2]],
        [[2, 4, -1], [4, 5, 0], [1, 10, 0]],
        [[3, 5, -1], [5, 8, 0], [1, 14, 0]],
        [[3, 5, -1], [6, 10, 0], [1, 18, 0]],
        [[4, 5, -2], [7, 10, 1], [2, 16, 1]],
        [[5, 5, -3], [8, 10, 1], [3, 14, 2]],
        [[5, 6, -3], [9, 12, 1], [3, 16, 2]],
        [[6, 6, -3], [10, 14, 1], [4, 18, 3]],
        [[6, 7, -4], [11, 15, 1], [4, 20, 3]],
        [[7, 8, -4], [12, 17, 2], [5, 22, 4]]
    ]
    readonly property var _shadowAlphas: [0.2, 0.14, 0.12]
    // A pressed card of odd elevation shows the step below half of it, as the effect did.
    readonly property var _shadow: _shadowSteps[Math.max(0, Math.min(Math.trunc(_elevation), _shadowSteps.length - 1))]

    Item {
        id: shadow
        anchors.fill: surface
        // The software renderer runs no shaders; there the card has an outline instead.
        visible: surface.shaded && card._elevation >= 1
        Repeater {
            model: shadow.visible ? 3 : 0
            BoxShadow {
                required property int index
                offsetY: card._shadow[index][0]
                blurRadius: card._shadow[index][1]
                spreadRadius: card._shadow[index][2]
                color: Qt.rgba(0, 0, 0, card._shadowAlphas[index])
                source: surface
            }
        }
    }

    Rectangle {
        id: surface
        objectName: "cardSurface"
        anchors.fill: parent
        anchors.margins: card.margin
        radius: card.radius
        color: Theme.surfaceContainerLow

        readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
        border.width: shaded ? 0 : 1
        border.color: Theme.outlineVariant
    }

    Item {
        id: inkClip
        anchors.fill: surface
        clip: true
        visible: card.tapAction !== null

        Ripple {
            anchors.fill: parent
            clipRadius: card.radius
            pressed: area.pressed
            anchor: area
            active: area.pressed || area.containsMouse && area.enabled
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.1)
        }
    }

    // Under the child, so buttons inside the card keep their own presses.
    MouseArea {
        id: area
        objectName: "cardTapArea"
        anchors.fill: surface
        enabled: card.tapAction !== null
        hoverEnabled: enabled
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressedChanged: card._onHighlightChanged(pressed)
        onClicked: if (card.tapAction) card.tapAction()
    }

    Item {
        id: body
        anchors.fill: surface
        anchors.leftMargin: card.horizontalPadding
        anchors.rightMargin: card.horizontalPadding
        anchors.topMargin: card.verticalPadding
        anchors.bottomMargin: card.verticalPadding

        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => body.width)
        }
    }
}
