import QtQuick
import Pantrova.Core

// The top bar of a home page: the drawer button when the page has a slide-out drawer, and
// the title.
Item {
    id: bar

    property string title
    property var frame: null
    readonly property bool showsDrawerButton: frame !== null && frame.drawerEnabled

    implicitHeight: 64

    IconButton {
        id: drawerButton
        objectName: "drawerButton"
        visible: bar.showsDrawerButton
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        iconName: "menu"
        toolTipText: qsTr("Open navigation menu")
        onClicked: bar.frame.openDrawer()
    }
    Text {
        anchors {
            left: bar.showsDrawerButton ? drawerButton.right : parent.left
            leftMargin: bar.showsDrawerButton ? 8 : 16
            right: parent.right
            rightMargin: 16
            verticalCenter: parent.verticalCenter
        }
        horizontalAlignment: Text.AlignLeft
        text: bar.title
        font: Theme.titleSmall.font
        color: Theme.titleSmall.color
        elide: Text.ElideRight
    }
}
