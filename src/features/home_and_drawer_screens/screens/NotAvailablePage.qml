import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pantrova.Core
import Pantrova.Home

// Stands in for a screen this version does not have yet, and says so.
Page {
    id: page

    // A pushed route has a back button; a home page has the drawer button instead.
    property bool showBackButton: true
    property var frame: null

    background: Rectangle { color: Theme.canvas }

    header: Loader {
        sourceComponent: page.showBackButton ? backBar : homeBar
    }

    Component {
        id: homeBar
        PageAppBar { title: page.title; frame: page.frame }
    }

    Component {
        id: backBar
        ToolBar {
            background: Rectangle { color: "transparent" }
            implicitHeight: 64
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                ToolButton {
                    objectName: "backButton"
                    Accessible.name: qsTr("Back")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Back")
                    contentItem: MaterialIcon { name: "arrow_back_ios_rounded"; size: 28 }
                    onClicked: Navigator.pop()
                }
                Label {
                    horizontalAlignment: Text.AlignLeft
                    text: page.title
                    font: Theme.titleSmall.font
                    color: Theme.titleSmall.color
                    Layout.fillWidth: true
                }
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        MaterialIcon {
            name: "construction"
            size: 56
            color: Theme.primary
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "notAvailableTitle"
            text: qsTr("Not available yet")
            font: Theme.headlineMedium.font
            color: Theme.headlineMedium.color
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: qsTr("This part of AI Pantrova is still being built and will arrive in a coming version.")
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.family: Theme.defaultFont.family
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
