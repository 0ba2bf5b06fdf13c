import QtQuick
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.MealScreens

// One ingredient of the detail screen's strip: picture, name, and the quantity beside the
// measuring cup. In a right-to-left recipe the picture and the cup face the other way.
CustomCard {
    id: card
    objectName: "ingredientItem"

    property var ingredient
    readonly property bool rtl: LayoutMirroring.enabled

    width: 200
    radius: 30
    padding: 0
    margin: 5
    elevation: 3
    // Pressable, as a card, but it leads nowhere.
    tapAction: function () {}

    Accessible.role: Accessible.StaticText
    Accessible.name: ingredient ? ingredient.name + ", " + ingredient.quantity : ""

    FontLoader {
        id: measuringFont
        source: "qrc:/artwork/MesauringIcon.ttf"
    }

    Item {
        height: card.height - 2 * card.margin

        // The three parts with equal space around them.
        readonly property real gap: Math.max(0, (height - pictureBox.height - nameBox.height - quantityRow.height) / 6)

        Item {
            id: pictureBox
            y: parent.gap
            width: parent.width
            height: 130
            MealPicture {
                objectName: "ingredientPicture"
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
                width: 120
                height: 120
                source: card.ingredient ? card.ingredient.imageUrl : ""
                fillMode: Image.PreserveAspectFit
                placeholderIconSize: 55
                mirrored: card.rtl
                decodeWidth: 240
            }
        }
        Item {
            id: nameBox
            y: pictureBox.y + pictureBox.height + 2 * parent.gap
            width: parent.width
            height: name.implicitHeight + 16
            Text {
                id: name
                objectName: "ingredientName"
                y: 8
                width: parent.width
                padding: 3
                text: card.ingredient ? card.ingredient.name : ""
                font: Theme.bodyLarge.font
                color: Theme.bodyLarge.color
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item {
            id: quantityRow
            y: nameBox.y + nameBox.height + 2 * parent.gap
            width: parent.width
            height: Math.max(cup.height, quantity.implicitHeight) + 10
            Text {
                id: cup
                objectName: "measuringIcon"
                anchors { left: parent.left; leftMargin: 8; top: parent.top }
                text: "\ue801"
                font.family: measuringFont.name
                font.pixelSize: Theme.fontSize.overlay
                color: Theme.onSurface
                transform: Scale {
                    origin.x: cup.width / 2
                    xScale: card.rtl ? -1 : 1
                }
            }
            Text {
                id: quantity
                objectName: "ingredientQuantity"
                anchors { left: cup.right; leftMargin: 8; right: parent.right; rightMargin: 8; verticalCenter: cup.verticalCenter }
                text: card.ingredient ? card.ingredient.quantity : ""
                font: Theme.titleMedium.font
                color: Theme.onSurface
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
        }
    }
}
