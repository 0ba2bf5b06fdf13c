import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.Home

// "Things I avoid": a chip per preset (a tap, or Space on the focused chip, turns it on or
// off), a chip per typed entry (a tap removes it) and a field that adds what is typed on
// Enter. Every change is stored at once through MealsSettings.
Item {
    id: root
    objectName: "avoidedFoodsCard"

    readonly property alias field: field
    readonly property alias chips: chips

    implicitHeight: card.implicitHeight
    height: implicitHeight

    // What is there already (a preset typed by its name) counts as added too.
    function _add() {
        MealsSettings.addAvoided(field.text)
        field.clear()
    }

    CustomCard {
        id: card
        width: Math.min(root.width, 1000)
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 15
        margin: 15

        Column {
            width: parent.width
            padding: 15
            spacing: 10

            Text {
                objectName: "avoidedFoodsTitle"
                width: parent.width - 30
                text: qsTr("Things I avoid")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.heading
                font.bold: true
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }

            Flow {
                id: chips
                objectName: "avoidedFoodsChips"
                width: parent.width - 30
                spacing: 8

                Repeater {
                    model: MealsSettings.avoidedModel
                    AbstractButton {
                        id: chip
                        required property string entry
                        required property bool isPreset
                        required property bool avoided
                        readonly property string label: MealsSettings.avoidedName(entry, L10n.language)
                        objectName: "avoidChip_" + entry
                        checkable: false
                        checked: avoided
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        Accessible.role: isPreset ? Accessible.CheckBox : Accessible.Button
                        Accessible.name: isPreset ? label : qsTr("Remove %1").arg(label)
                        Accessible.checked: avoided
                        onClicked: MealsSettings.setAvoided(entry, !avoided)
                        Keys.onSpacePressed: event => { event.accepted = true; chip.clicked() }
                        implicitHeight: 36
                        implicitWidth: chipRow.implicitWidth + 24

                        background: Rectangle {
                            radius: 8
                            color: chip.avoided ? Theme.secondaryContainer : "transparent"
                            border.width: chip.avoided ? 0 : 1
                            border.color: Theme.outline
                            Rectangle {
                                anchors.fill: parent
                                radius: 8
                                color: Theme.onSurface
                                opacity: chip.down ? 0.12 : chip.hovered ? 0.08 : 0
                            }
                        }
                        FocusFrame { targetRadius: 8 }

                        contentItem: Item {
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                MaterialIcon {
                                    visible: chip.avoided
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.isPreset ? "check" : "close"
                                    size: 18
                                    color: Theme.onSecondaryContainer
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.label
                                    textFormat: Text.PlainText
                                    font.family: Theme.defaultFont.family
                                    font.pixelSize: Theme.fontSize.body
                                    color: chip.avoided ? Theme.onSecondaryContainer : Theme.onSurface
                                }
                            }
                        }
                    }
                }
            }

            // A row of its own, so the field starts where the text does in either direction.
            Item {
                width: parent.width - 30
                height: field.height
                TextField {
                    id: field
                    objectName: "avoidedFoodsField"
                    anchors.left: parent.left
                    width: Math.min(parent.width, 400)
                    placeholderText: qsTr("Add something else, then Enter")
                    Accessible.name: qsTr("Add something you avoid")
                    onAccepted: root._add()
                }
            }
        }
    }
}
