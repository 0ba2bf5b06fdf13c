import QtQuick
import Pantrova.Core

// A rounded, elevated card that sinks while it is pressed: half its elevation from the
// press until release or cancel. Without a tap action it shows no press at all.
//
// The child is laid out at the card's inner width and keeps its own height. A card that
// takes the keyboard focus shows the focus frame round its surface.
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

    ElevatedSurface {
        id: surface
        objectName: "cardSurface"
        anchors.fill: parent
        anchors.margins: card.margin
        radius: card.radius
        color: Theme.surfaceContainerLow
        elevation: card._elevation
        // Pointed at or pressed, a card that reacts shows it.
        stateLayerColor: Theme.onSurface
        stateLayerOpacity: card.tapAction === null || !area.enabled ? 0
                           : area.pressed ? 0.12 : area.containsMouse ? 0.06 : 0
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

    // Last, so nothing the content draws past its edge covers it.
    FocusFrame {
        control: card
        anchors.fill: surface
        targetRadius: card.radius
    }
}
