import QtQuick
import Pantrova.Core

// The titled card around a model answer: icon and heading, an empty grey line, then the
// answer view (the child).
CustomCard {
    id: note

    // An item shown before the title, e.g. MaterialIcon { name: "fact_check_outlined" }.
    property Item icon: null
    property string title
    default property alias answer: answerSlot.data

    radius: 25
    padding: 20
    margin: 0
    elevation: 5
    // Pressable like the rest of the app's cards, but it opens nothing.
    tapAction: function () {}

    onIconChanged: if (icon) icon.parent = iconSlot

    Column {
        spacing: 0

        Row {
            objectName: "noteHeading"
            width: parent.width
            spacing: 10

            Item {
                id: iconSlot
                width: childrenRect.width
                height: childrenRect.height
            }

            Text {
                objectName: "noteTitle"
                width: parent.width - iconSlot.width - parent.spacing
                anchors.verticalCenter: iconSlot.height > 0 ? iconSlot.verticalCenter : undefined
                text: note.title
                color: Theme.onSurface
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.heading
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }

        Item { width: 1; height: 15 }

        // Kept empty on purpose: one grey line's height between the heading and the answer.
        Text {
            objectName: "noteBlankLine"
            width: parent.width
            text: " "
            color: Theme.divider
            font.pixelSize: Theme.fontSize.lead
            horizontalAlignment: Text.AlignJustify
        }

        Item { width: 1; height: 10 }

        Item {
            id: answerSlot
            width: parent.width
            height: childrenRect.height
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => answerSlot.width)
            }
        }
    }
}
