import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pantrova.Core

// The top bar of a home page: the drawer button when the page has a slide-out drawer, and
// the title.
ToolBar {
    id: bar

    property string title
    property var frame: null
    readonly property bool showsDrawerButton: frame !== null && frame.drawerEnabled

    implicitHeight: 64
    background: Rectangle { color: "transparent" }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        ToolButton {
            objectName: "drawerButton"
            visible: bar.showsDrawerButton
            Accessible.name: qsTr("Open navigation menu")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Open navigation menu")
            contentItem: MaterialIcon { name: "menu"; size: 24 }
            onClicked: bar.frame.openDrawer()
        }
        Label {
            horizontalAlignment: Text.AlignLeft
            text: bar.title
            font: Theme.titleSmall.font
            color: Theme.titleSmall.color
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: bar.showsDrawerButton ? 0 : 8
        }
    }
}
