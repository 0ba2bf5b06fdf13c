import QtQuick
import Pantrova.Core

// Puts the settings of a screen back to their defaults, at once, without asking.
Item {
    id: root

    signal reset()

    implicitWidth: button.implicitWidth + 15
    implicitHeight: button.implicitHeight

    IconButton {
        id: button
        objectName: root.objectName.length > 0 ? root.objectName + "_button" : "resetButton_button"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        iconName: "restart_alt"
        iconColor: Theme.onSurface
        toolTipText: qsTr("Reset to default")
        onClicked: root.reset()
    }
}
