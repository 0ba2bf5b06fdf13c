import QtQuick
import Pantrova.Core
import Pantrova.Home
import Pantrova.Widgets

// The twelve colours on a card, in rows that fit its width: n = A / 58 buttons per row
// (A the width inside the card), with 6 to 11 made 6 and 5 made 4, so the rows come out
// even (2 × 6, 3 × 4); never fewer than one.
Item {
    id: root

    property real size: 50
    property real spacing: 4
    property int alignment: Qt.AlignHCenter
    property color currentColor
    signal colorChanged(color value)

    readonly property var colors: GeneralSettings.selectableColors
    readonly property real innerWidth: card.width - 2 * (card.margin + card.horizontalPadding)
    readonly property int perRow: buttonsPerRow(innerWidth)

    function buttonsPerRow(available) {
        let n = Math.floor(available / (size + 2 * spacing))
        if (n <= 0)
            n = 1
        if (n < 12) {
            if (n >= 6)
                n = 6
            else if (n === 5)
                n = 4
        }
        return n
    }

    implicitHeight: card.implicitHeight
    height: implicitHeight

    CustomCard {
        id: card
        width: Math.min(root.width, 1000)
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 15
        margin: 15
        horizontalPadding: 5
        verticalPadding: 15

        Column {
            Text {
                objectName: "colorHeading"
                width: parent.width
                // Both sides: padding is not mirrored, and in Arabic the title ends on the right.
                leftPadding: 10
                rightPadding: 10
                bottomPadding: 5
                horizontalAlignment: Text.AlignLeft
                text: qsTr("Color")
                font.family: Theme.bodySmall.font.family
                font.pixelSize: Theme.fontSize.heading
                font.bold: true
                color: Theme.bodySmall.color
            }
            Repeater {
                objectName: "colorRows"
                model: Math.ceil(root.colors.length / root.perRow)
                ColorsRow {
                    required property int index
                    objectName: "colorsRow_" + index
                    width: parent.width
                    colors: root.colors
                    from: index * root.perRow
                    to: Math.min(root.colors.length, (index + 1) * root.perRow)
                    size: root.size
                    spacing: root.spacing
                    alignment: root.alignment
                    currentColor: root.currentColor
                    onColorChanged: value => root.colorChanged(value)
                }
            }
        }
    }
}
