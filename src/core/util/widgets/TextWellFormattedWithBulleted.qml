import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// A model answer laid out block by block: paragraphs, dotted and numbered items, code boxes
// and tables, top to bottom. The whole text's first strong letter sets the side the bullets
// stand on; every paragraph, item and table reads in its own direction.
Column {
    id: root

    property string text

    // Reading L10n keeps a blank text in step with the interface language.
    readonly property bool rtl: L10n.isRtl, TextRuns.isRtl(text)
    readonly property int textDirection: rtl ? Qt.RightToLeft : Qt.LeftToRight

    LayoutMirroring.enabled: rtl
    LayoutMirroring.childrenInherit: true

    Repeater {
        model: TextRuns.blocks(root.text)

        // A paragraph of white space only (mostly the line break between two items) is shown
        // as empty space of its lines' height, without a text item: answers hold hundreds.
        delegate: Item {
            id: blockItem
            required property var modelData
            readonly property int blankLines: modelData.blankLines
            objectName: blankLines > 0 ? "blankParagraph" : ""
            width: root.width
            implicitHeight: blankLines > 0 ? blankLines * lineHeight.height : loader.height

            Loader {
                id: loader
                readonly property var block: blockItem.modelData
                width: parent.width
                active: blockItem.blankLines === 0
                sourceComponent: {
                    switch (blockItem.modelData.kind) {
                    case "code": return codeBlock
                    case "table": return tableBlock
                    case "dotItem": return dotItem
                    case "numberedItem": return numberedItem
                    default: return paragraph
                    }
                }
            }
        }
    }

    // The height of one line of a paragraph, for the blank ones.
    Text {
        id: lineHeight
        visible: false
        text: "\u200e"
        font.family: Theme.bodyMedium.font.family
        font.pixelSize: Theme.fontSize.lead
    }

    // The created items find their block on the loader that holds them, and take its width
    // while being made: a text given its width later is laid out twice.
    Component {
        id: paragraph
        TextWellFormattedWitouthBulleted {
            width: parent.width
            text: parent.block.text
            textDirection: parent.block.rtl ? Qt.RightToLeft : Qt.LeftToRight
        }
    }

    Component {
        id: dotItem
        BulletedList {
            id: dotted
            readonly property var block: parent.block
            width: parent.width
            textDirection: root.textDirection
            TextWellFormattedWitouthBulleted {
                width: dotted.width - dotted.bulletWidth
                text: dotted.block.text
                textDirection: dotted.block.rtl ? Qt.RightToLeft : Qt.LeftToRight
            }
        }
    }

    Component {
        id: numberedItem
        BulletedList {
            id: numbered
            readonly property var block: parent.block
            width: parent.width
            textDirection: root.textDirection
            padding: ({ "start": 20, "top": 0, "end": 10, "bottom": 0 })
            bullet: Component {
                Text {
                    objectName: "bulletNumber"
                    text: numbered.block.number
                    font.family: Theme.bodyMedium.font.family
                    font.pixelSize: Theme.fontSize.lead
                    color: Theme.bodyMedium.color
                }
            }
            TextWellFormattedWitouthBulleted {
                width: numbered.width - numbered.bulletWidth
                text: numbered.block.text
                textDirection: numbered.block.rtl ? Qt.RightToLeft : Qt.LeftToRight
            }
        }
    }

    Component {
        id: codeBlock
        CodeContainer {
            width: parent.width
            code: parent.block.code
            languageName: parent.block.languageName
        }
    }

    Component {
        id: tableBlock
        ParseMarkdownTable {
            width: parent.width
            text: parent.block.text
            textDirection: parent.block.rtl ? Qt.RightToLeft : Qt.LeftToRight
        }
    }
}
