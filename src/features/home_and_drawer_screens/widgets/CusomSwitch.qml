import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Widgets

// A labelled switch on a card: the title above the subtitle, the switch at the end. Tapping
// the row or the switch, or Space on the row, reports the negated value; the switch shows
// `value` and nothing else, so what it shows is always what the holder has.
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
                opacity: row.down ? 0.12 : row.hovered ? 0.08 : 0
            }
            FocusFrame { targetRadius: 15 }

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
                    font.pixelSize: Theme.fontSize.heading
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
                    font.pixelSize: Theme.fontSize.body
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
                // The row is the one control the keyboard and a screen reader see: one Tab
                // stop, Space toggles, the title names it. The switch is what a mouse hits.
                focusPolicy: Qt.NoFocus
                Accessible.ignored: true
                onClicked: root.changed(!root.value)

                // Material 3's switch, drawn without shader effects so that it shows in the
                // software renderer as well: a 52 × 32 track, filled when on, outlined when
                // off; the handle grows from 16 to 24 px when on and to 28 while pressed.
                indicator: Rectangle {
                    implicitWidth: 52
                    implicitHeight: 32
                    x: toggle.leftPadding + (toggle.availableWidth - width) / 2
                    y: toggle.topPadding + (toggle.availableHeight - height) / 2
                    radius: height / 2
                    color: toggle.checked ? Theme.primary : Theme.surfaceContainerHighest
                    border.width: toggle.checked ? 0 : 2
                    border.color: Theme.outline

                    Rectangle {
                        id: handle
                        objectName: root.objectName + "_handle"
                        property real diameter: toggle.pressed ? 28 : toggle.checked ? 24 : 16
                        width: diameter
                        height: diameter
                        radius: diameter / 2
                        // 16 px from the start edge when off, 16 px from the end when on;
                        // visualPosition turns round in right-to-left layouts.
                        x: 16 + toggle.visualPosition * 20 - diameter / 2
                        y: (parent.height - height) / 2
                        color: toggle.checked ? Theme.onPrimary : Theme.outline
                        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                        Behavior on diameter { NumberAnimation { duration: 150 } }
                    }
                }
            }
        }
    }
}
