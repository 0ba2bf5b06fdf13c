import QtQuick
import QtQuick.Controls
import Pantrova.Core

// One row of the drawer: icon, text, a trailing arrow, then a divider.
Item {
    id: item

    property string text
    property string icon
    signal tapped()

    implicitHeight: row.height + 16

    AbstractButton {
        id: row
        objectName: item.objectName + "_row"
        width: parent.width
        height: 56
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: item.text
        Accessible.role: Accessible.MenuItem
        onClicked: item.tapped()

        background: Rectangle {
            color: Theme.onSurface
            opacity: row.down ? 0.12 : row.hovered ? 0.08 : 0
            radius: 28
        }
        FocusFrame { targetRadius: 28 }
        contentItem: Item {
            MaterialIcon {
                id: leading
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                name: item.icon
                size: 25
                color: Theme.onSurfaceVariant
            }
            Text {
                anchors {
                    left: leading.right; leftMargin: 16
                    right: trailing.left; rightMargin: 8
                    verticalCenter: parent.verticalCenter
                }
                horizontalAlignment: Text.AlignLeft
                text: item.text
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.overlay
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            MaterialIcon {
                id: trailing
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                name: "arrow_right_rounded"
                size: 25
                color: Theme.onSurfaceVariant
            }
        }
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: row.bottom; topMargin: 7.5 }
        height: 1
        color: Theme.outlineVariant
    }
}
