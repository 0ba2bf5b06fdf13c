import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.MealScreens

// A meal as a card: its picture with the name and the heart over it, then time,
// difficulty and price. Tapping it (or Space or Enter when it has the focus) opens the
// meal's detail screen.
CustomCard {
    id: item
    objectName: "mealItem_" + (meal ? meal.id : "")

    property var meal
    // What lies behind the card.
    property color backdrop: Theme.canvas

    radius: 20
    padding: 0
    margin: 15
    elevation: 10
    tapAction: selectMeal

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: meal ? meal.name : ""
    Accessible.onPressAction: selectMeal()
    Keys.onSpacePressed: selectMeal()
    Keys.onReturnPressed: selectMeal()
    Keys.onEnterPressed: selectMeal()

    function selectMeal() {
        if (!meal)
            return
        MealHero.takeOff(mealImage, meal.imageUrl)
        Navigator.push(Routes.mealDetail, meal)
    }

    Column {
        Item {
            width: parent.width
            height: 250
            MealImage {
                id: mealImage
                objectName: "mealImage"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                imageUrl: item.meal ? item.meal.imageUrl : ""
                backdrop: item.backdrop
                // Back from the meal's page, its picture flies home into this card.
                opacity: MealHero.destination === mealImage ? 0 : 1
            }
            MealTitle {
                anchors { left: parent.left; bottom: parent.bottom }
                title: item.meal ? item.meal.name : ""
            }
            MealToggleFavoriteButton {
                anchors { right: parent.right; rightMargin: 5; bottom: parent.bottom; bottomMargin: 10 }
                meal: item.meal
            }
        }
        Item {
            width: parent.width
            height: info.implicitHeight + 40
            MealInfo {
                id: info
                anchors { fill: parent; margins: 20 }
                durationInMinutes: item.meal ? item.meal.durationInMinutes : 0
                complexity: item.meal ? item.meal.complexity : ""
                affordability: item.meal ? item.meal.affordability : ""
            }
        }
    }
}
