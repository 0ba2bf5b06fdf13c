import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Widgets

// A labelled switch on a card: the title above the subtitle, the switch at the end. Tapping
// the row or the switch reports the negated value; the switch shows `value` and nothing
// else, so what it shows is always what the holder has.
Item {
    id: root

    property string title
    property string subtitle
    property bool value
    signal changed(bool value)

    readonly property alias toggle: toggle
    readonly property alias row: row

    implicitHeight: card.implicitHeight
    height: implicitHeight

    CustomCard {
        id: card
        width: Math.min(root.width, 1000)
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 15
        margin: 15

        AbstractButton {
            id: row
            objectName: root.objectName + "_row"
            height: Math.max(toggle.implicitHeight, texts.implicitHeight) + 30
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.CheckBox
            Accessible.name: root.title
            Accessible.checked: root.value
            onClicked: root.changed(!root.value)

            background: Rectangle {
                radius: 15
                color: Theme.onSurface
                opacity: row.down ? 0.12 : row.hovered || row.visualFocus ? 0.08 : 0
            }

            Column {
                id: texts
                anchors {
                    left: parent.left; leftMargin: 15
                    right: toggle.left; rightMargin: 15
                    verticalCenter: parent.verticalCenter
                }
                spacing: 2
                Text {
                    objectName: root.objectName + "_title"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    font.family: Theme.defaultFont.family
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: root.objectName + "_subtitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.subtitle
                    font.family: Theme.displaySmall.font.family
                    font.pixelSize: 14
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }

            Switch {
                id: toggle
                objectName: root.objectName + "_switch"
                anchors { right: parent.right; rightMargin: 15; verticalCenter: parent.verticalCenter }
                // Not checkable by itself: a click reports the wish, the holder decides.
                checkable: false
                checked: root.value
                Accessible.name: root.title
                onClicked: root.changed(!root.value)
            }
        }
    }
}
