import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pantrova.Core

// One row of the drawer: icon, text, a trailing arrow, then a divider.
ColumnLayout {
    id: item

    property string text
    property string icon
    signal tapped()

    spacing: 0

    ItemDelegate {
        id: row
        objectName: item.objectName + "_row"
        Layout.fillWidth: true
        implicitHeight: 56
        leftPadding: 16
        rightPadding: 16
        onClicked: item.tapped()
        Accessible.name: item.text

        contentItem: RowLayout {
            spacing: 16
            MaterialIcon { name: item.icon; size: 25; color: Theme.onSurfaceVariant }
            Label {
                horizontalAlignment: Text.AlignLeft
                text: item.text
                font.family: Theme.defaultFont.family
                font.pixelSize: 24
                color: Theme.onSurface
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            MaterialIcon { name: "arrow_right_rounded"; size: 25; color: Theme.onSurfaceVariant }
        }
        background: Rectangle {
            color: row.down ? Theme.surfaceContainerHighest : row.hovered || row.visualFocus ? Theme.surfaceContainerHigh : "transparent"
            radius: 28
        }
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: 16
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
    }
}
