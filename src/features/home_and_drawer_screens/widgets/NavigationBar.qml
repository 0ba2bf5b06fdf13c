import QtQuick
import QtQuick.Controls
import Pantrova.Core

// A Material 3 navigation bar: tonal surface, a pill behind the selected icon, labels below.
Rectangle {
    id: bar

    property var items: []          // [{ label, icon }]
    property int currentIndex: 0
    signal itemTapped(int index)

    implicitHeight: 80
    color: Theme.surfaceContainer

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.items
            delegate: AbstractButton {
                id: button
                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex
                objectName: "navItem_" + index
                width: bar.width / Math.max(1, bar.items.length)
                height: bar.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                Accessible.role: Accessible.PageTab
                onClicked: bar.itemTapped(index)

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: 4
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 32
                            radius: 16
                            color: button.selected ? Theme.secondaryContainer
                                                   : button.down ? Theme.surfaceContainerHighest
                                                   : button.hovered ? Theme.surfaceContainerHigh : "transparent"
                            Behavior on color { ColorAnimation { duration: 150 } }
                            FocusFrame { control: button; targetRadius: 16 }
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: button.modelData.icon
                                color: button.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                            }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: button.modelData.label
                            font.family: Theme.labelMedium.font.family
                            font.pixelSize: Theme.fontSize.caption
                            font.weight: button.selected ? Font.Bold : Font.Medium
                            color: button.selected ? Theme.onSurface : Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
