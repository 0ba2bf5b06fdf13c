import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Home

// One row of colour buttons: the colours at positions `from` (inclusive) to `to`
// (exclusive), each a `size` square with `spacing` around it; the current one carries a
// check mark in what reads on it. The row is placed by `alignment` within its width. A
// screen reader hears each colour by its name in the interface's language.
Item {
    id: root

    property var colors: []
    property int from: 0
    property int to: colors.length
    property real size: 50
    property real spacing: 4
    property int alignment: Qt.AlignHCenter
    property color currentColor
    signal colorChanged(color value)

    // In the order of GeneralSettings.selectableColors.
    readonly property var colorNames: [
        qsTr("Green"), qsTr("Blue grey"), qsTr("Red"), qsTr("Pink"), qsTr("Purple"), qsTr("Indigo"),
        qsTr("Amber"), qsTr("Blue"), qsTr("Teal"), qsTr("Lime"), qsTr("Deep orange"), qsTr("Brown")
    ]

    function nameOf(swatch) {
        const index = GeneralSettings.selectableColors.findIndex(c => Qt.colorEqual(c, swatch))
        return index >= 0 ? colorNames[index] : swatch.toString()
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    height: implicitHeight

    Row {
        id: row
        x: root.alignment & Qt.AlignHCenter ? (root.width - width) / 2
           : root.alignment & Qt.AlignRight ? root.width - width : 0

        Repeater {
            model: root.colors.slice(root.from, root.to)

            AbstractButton {
                id: button
                required property var modelData
                required property int index
                readonly property int position: root.from + index
                readonly property color swatch: modelData
                readonly property bool current: Qt.colorEqual(swatch, root.currentColor)

                objectName: "colorButton_" + position
                width: root.size + 2 * root.spacing
                height: width
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: root.nameOf(swatch)
                Accessible.checked: current
                onClicked: root.colorChanged(swatch)

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: root.spacing
                        radius: width / 2
                        color: button.swatch
                    }
                    // The state layer, in the colour of the check mark.
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: root.spacing
                        radius: width / 2
                        color: Theme.contentOn(button.swatch)
                        opacity: button.down ? 0.2 : button.hovered ? 0.12 : 0
                    }
                    FocusFrame {
                        control: button
                        anchors.margins: root.spacing - gap
                        radius: width / 2
                    }
                }
                contentItem: Item {
                    MaterialIcon {
                        objectName: "colorCheck_" + button.position
                        anchors.centerIn: parent
                        visible: button.current
                        name: "check"
                        size: 30
                        color: Theme.contentOn(button.swatch)
                    }
                }
            }
        }
    }
}
