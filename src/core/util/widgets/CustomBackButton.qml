import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core

// Goes back one screen. Over pictures (`withBackground`) it sits on a half-transparent disc
// of the primary colour with a black arrow; elsewhere it is a plain icon button.
ToolButton {
    id: button
    objectName: "backButton"

    property bool withBackground: false

    implicitWidth: 48
    implicitHeight: 48
    padding: 10

    ToolTip.text: qsTr("Back")
    ToolTip.visible: hovered && visible
    ToolTip.delay: 500
    Accessible.name: qsTr("Back")

    contentItem: MaterialIcon {
        objectName: "backIcon"
        name: "arrow_back_ios_rounded"
        size: 28
        color: button.withBackground ? Theme.photoButtonIcon : Theme.onSurface
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 48
        radius: width / 2
        color: button.withBackground
               ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, button.down ? 0.7 : 0.5)
               : (button.down ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
                  : button.hovered ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                  : "transparent")
    }

    FocusFrame { targetRadius: width / 2 }

    onClicked: Navigator.pop()
}
