import QtQuick
import QtQuick.Controls
import Pantrova.Core

// A round Material 3 icon button: state layers on hover and press, a tooltip, keyboard
// focus. Lighter than a styled ToolButton, which matters on the start-up path.
AbstractButton {
    id: button

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.onSurfaceVariant
    property string toolTipText

    implicitWidth: Math.max(40, iconSize + 16)
    implicitHeight: implicitWidth
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: toolTipText

    // Only for a button in sight: one inside a hidden page would show its tip in a corner.
    ToolTip.visible: toolTipText.length > 0 && visible && enabled && (hovered || visualFocus)
    ToolTip.delay: 600
    ToolTip.text: toolTipText

    contentItem: MaterialIcon {
        name: button.iconName
        size: button.iconSize
        color: button.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: Theme.onSurface
        opacity: button.down ? 0.12 : button.hovered || button.visualFocus ? 0.08 : 0
    }
    FocusFrame { targetRadius: width / 2 }
}
