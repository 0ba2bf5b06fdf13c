import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// The bar of a settings screen: back, the title, and the reset button at the end. Flat and
// transparent: the screen's canvas shows through.
Item {
    id: bar

    property string title
    signal reset()

    implicitHeight: 64

    CustomBackButton {
        id: back
        anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
        withBackground: false
    }
    Text {
        objectName: "screenTitle"
        anchors {
            left: back.right; leftMargin: 8
            right: resetButton.left; rightMargin: 8
            verticalCenter: parent.verticalCenter
        }
        horizontalAlignment: Text.AlignLeft
        text: bar.title
        font: Theme.titleSmall.font
        color: Theme.titleSmall.color
        elide: Text.ElideRight
    }
    ResetButton {
        id: resetButton
        objectName: "resetButton"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        onReset: bar.reset()
    }
}
