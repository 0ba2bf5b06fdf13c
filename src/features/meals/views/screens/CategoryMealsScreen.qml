import QtQuick
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.MealScreens

// The built-in meals of one category that pass the diet filters, as cards. The route's
// argument names the category: {"id", "title"}.
Rectangle {
    id: screen
    objectName: "categoryMealsScreen"

    property string routeName
    property var routeArgument
    readonly property string title: routeArgument && routeArgument.title !== undefined ? String(routeArgument.title) : ""
    readonly property string categoryId: routeArgument && routeArgument.id !== undefined ? String(routeArgument.id) : ""
    // The available meals of the category: it follows the diet filters row by row.
    readonly property CategoryMealsModel displayedMeals: CategoryMealsModel {
        categoryId: screen.categoryId
    }

    color: Theme.canvas

    Rectangle {
        id: appBar
        objectName: "categoryMealsAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        z: 1
        color: Theme.canvas
        BarShadow {
            anchors { left: parent.left; right: parent.right; top: parent.bottom }
        }
        CustomBackButton {
            id: back
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            withBackground: false
        }
        Text {
            objectName: "categoryMealsTitle"
            anchors { left: back.right; leftMargin: 8; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            text: "These Are Some " + screen.title + " Recepies"
            font.family: Theme.titleSmall.font.family
            font.pixelSize: Theme.titleSmall.font.pixelSize * 0.8
            color: Theme.titleSmall.color
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    MealGrid {
        id: grid
        objectName: "categoryMealsGrid"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        model: screen.displayedMeals
        focus: true
    }
}
