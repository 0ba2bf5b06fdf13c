import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core

// A floating action button of the scan screens: a 56 px rounded square of the primary
// container colour with a soft shadow, its icon, a tooltip that is also its accessible name.
AbstractButton {
    id: button

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.onPrimaryContainer
    property string toolTipText
    // Drawn instead of the named icon when set.
    property Component iconDelegate: null

    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    Accessible.onPressAction: clicked()
    // A tooltip of its own, not the window's shared one: that one keeps the text it opened
    // with, and the heart's changes while the pointer rests on it.
    readonly property alias toolTip: tip
    ToolTip {
        id: tip
        objectName: "floatingButtonToolTip"
        parent: button
        // Beside the button, toward the page: above it, it would lie over the button stacked
        // there and take that one's first click.
        x: button.mirrored ? button.width + 8 : -implicitWidth - 8
        y: (button.height - implicitHeight) / 2
        text: button.toolTipText
        visible: button.toolTipText.length > 0 && button.visible && button.enabled && (button.hovered || button.visualFocus)
        delay: 600
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: button.iconSize
        implicitHeight: button.iconSize
        MaterialIcon {
            objectName: "floatingButtonIcon"
            anchors.centerIn: parent
            visible: button.iconDelegate === null
            name: button.iconName
            size: button.iconSize
            color: button.iconColor
        }
        Loader {
            anchors.centerIn: parent
            sourceComponent: button.iconDelegate
        }
    }

    background: ElevatedSurface {
        radius: 16
        color: Theme.primaryContainer
        elevation: button.down ? 12 : button.hovered ? 8 : 6
        stateLayerColor: Theme.onPrimaryContainer
        stateLayerOpacity: button.down ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
    }
    FocusFrame { targetRadius: 16 }
}
