import QtQuick
import Pantrova.MealScreens
import Pantrova.Core

// One step of a recipe: its number in a filled circle, the text, and a line below.
Item {
    id: row
    objectName: "recipeStep_" + number

    property string step
    property int number: 1

    implicitHeight: Math.max(72, label.implicitHeight + 16) + 1

    Rectangle {
        id: badge
        anchors { left: parent.left; leftMargin: 16; verticalCenter: label.verticalCenter }
        width: 40
        height: 40
        radius: 20
        color: Theme.secondary
        Text {
            objectName: "recipeStepNumber"
            anchors.centerIn: parent
            text: "# " + row.number
            color: Theme.onSecondary
            font.family: Theme.defaultFont.family
            font.pixelSize: row.number < 10 ? Theme.fontSize.body : Theme.fontSize.caption
        }
    }
    Text {
        id: label
        objectName: "recipeStepText"
        anchors { left: badge.right; leftMargin: 16; right: parent.right; rightMargin: 24; top: parent.top; topMargin: 8 }
        height: Math.max(implicitHeight, 56)
        verticalAlignment: Text.AlignVCenter
        text: row.step
        font: Theme.displaySmall.font
        color: Theme.displaySmall.color
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.outlineVariant
    }
}
