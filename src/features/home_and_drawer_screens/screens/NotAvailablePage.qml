import QtQuick
import Pantrova.Core
import Pantrova.Home

// Stands in for a screen this version does not have yet, and says so.
Rectangle {
    id: page

    property string title
    // A pushed route has a back button; a home page has the drawer button instead.
    property bool showBackButton: true
    property var frame: null

    color: Theme.canvas

    PageAppBar {
        id: homeBar
        visible: !page.showBackButton
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.title
        frame: page.frame
    }

    // Built only for a pushed route; a home page has the app bar above instead.
    Loader {
        id: backBar
        active: page.showBackButton
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        sourceComponent: Item {
            IconButton {
                id: back
                objectName: "backButton"
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                iconName: "arrow_back_ios_rounded"
                iconSize: 28
                iconColor: Theme.onSurface
                toolTipText: qsTr("Back")
                onClicked: Navigator.pop()
            }
            Text {
                anchors { left: back.right; leftMargin: 8; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                horizontalAlignment: Text.AlignLeft
                text: page.title
                font: Theme.titleSmall.font
                color: Theme.titleSmall.color
                elide: Text.ElideRight
            }
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            size: 56
            color: Theme.primary
        }
        Text {
            objectName: "notAvailableTitle"
            width: parent.width
            text: qsTr("Not available yet")
            font: Theme.headlineMedium.font
            color: Theme.headlineMedium.color
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: qsTr("This part of AI Pantrova is still being built and will arrive in a coming version.")
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.family: Theme.defaultFont.family
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
