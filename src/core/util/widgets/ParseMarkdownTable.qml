import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// A pipe table as a grid of equal columns with lines in the theme's text colour. Every cell is
// a block layout of its text, so cells keep their spaces, marks and own direction.
Item {
    id: root

    // The whole table run, all its lines.
    property string text
    // The run's direction: an Arabic table starts at the right.
    property int textDirection: Qt.LeftToRight

    readonly property var grid: TextRuns.tableGrid(text)
    readonly property color lineColor: Theme.rule
    readonly property real columnWidth: width / grid.columns

    implicitHeight: rows.height + 1
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Column {
        id: rows
        y: 1
        width: root.width

        Repeater {
            model: root.grid.rows

            delegate: Item {
                id: row
                required property var modelData
                required property int index
                objectName: "tableRow"
                width: rows.width
                height: cells.height + 1

                // Cells keep their own heights, aligned to the top; the lines take the row's.
                Row {
                    id: cells
                    width: parent.width
                    layoutDirection: root.textDirection

                    Repeater {
                        model: row.modelData.cells

                        delegate: Item {
                            id: cell
                            required property string modelData
                            objectName: "tableCell"
                            width: row.modelData.spanning ? cells.width : root.columnWidth
                            height: Math.ceil((simple ? simpleContent.implicitHeight : content.height) + 16)

                            // A cell is a block layout again; one without bullets, code or
                            // tables is a single paragraph, shown directly as the block layout
                            // would. The full layout is loaded by address: naming its type here
                            // would make the two files import each other.
                            readonly property bool simple: !TextRuns.hasBlocks(modelData)
                            TextWellFormattedWitouthBulleted {
                                id: simpleContent
                                x: 8
                                y: 8
                                width: parent.width - 16
                                visible: cell.simple
                                text: cell.simple ? cell.modelData : ""
                                textDirection: TextRuns.isRtl(cell.modelData) ? Qt.RightToLeft : Qt.LeftToRight
                            }
                            Loader {
                                id: content
                                x: 8
                                y: 8
                                width: parent.width - 16
                                Component.onCompleted: {
                                    if (!cell.simple)
                                        setSource(Qt.resolvedUrl("TextWellFormattedWithBulleted.qml"),
                                                  { "text": cell.modelData, "width": cell.width - 16 })
                                }
                            }
                        }
                    }
                }

                // The line under the row, and the lines between its columns.
                Rectangle {
                    y: parent.height - 1
                    width: parent.width
                    height: 1
                    color: root.lineColor
                }
                Repeater {
                    model: row.modelData.spanning ? 0 : root.grid.columns - 1
                    Rectangle {
                        required property int index
                        x: Math.round((index + 1) * root.columnWidth)
                        width: 1
                        height: row.height
                        color: root.lineColor
                    }
                }
            }
        }
    }

    // The frame.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: root.lineColor
    }
}
