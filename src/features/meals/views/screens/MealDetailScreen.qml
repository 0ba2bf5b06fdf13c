import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.Meals
import Pantrova.MealScreens

// One meal in full: its picture as a collapsing header, its name, the ingredients and the
// numbered steps, with the heart floating above. The body reads in the meal's own
// language's direction; only the header keeps the interface's, so the back button stays
// where the rest of the app has it.
Rectangle {
    id: screen
    objectName: "mealDetailScreen"

    property string routeName
    // A Meal (or a built-in meal's id, or the map form of a meal).
    property var routeArgument
    readonly property var meal: MealCatalog.meal(routeArgument)
    readonly property bool mealRtl: meal ? MealCatalog.isRtlLanguage(meal.language) : false

    readonly property real expandedHeight: 300
    readonly property real collapsedHeight: 56
    // The header's height now: it shrinks as the body scrolls up and comes back as soon as
    // the body scrolls back down, wherever the body is.
    property real headerExtent: expandedHeight
    property real _lastContentY: 0

    color: Theme.canvas

    MealDietVerdict {
        id: mealVerdict
        meal: screen.meal
    }

    Item {
        id: body
        objectName: "mealDetailBody"
        anchors.fill: parent
        LayoutMirroring.enabled: screen.mealRtl
        LayoutMirroring.childrenInherit: true

        Flickable {
            id: flick
            objectName: "mealDetailFlickable"
            anchors.fill: parent
            contentWidth: width
            contentHeight: screen.expandedHeight + column.height + 96
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { }

            onContentYChanged: {
                const delta = contentY - screen._lastContentY
                screen._lastContentY = contentY
                const least = Math.max(screen.collapsedHeight, screen.expandedHeight - contentY)
                screen.headerExtent = Math.min(screen.expandedHeight, Math.max(least, screen.headerExtent - delta))
            }

            Column {
                id: column
                y: screen.expandedHeight
                width: flick.width

                Item {
                    width: parent.width
                    height: name.height + 20
                    Text {
                        id: name
                        objectName: "mealDetailName"
                        anchors { left: parent.left; leftMargin: 10; top: parent.top; topMargin: 20 }
                        width: Math.min(400, parent.width - 20)
                        text: screen.meal ? screen.meal.name : ""
                        font: Theme.displayMedium.font
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                // Whether the recipe fits the person's diet, in the interface's language
                // and direction; nothing while there is nothing to judge or it failed.
                Item {
                    width: parent.width
                    height: verdictBanner.visible ? verdictBanner.height + 20 : 0
                    LayoutMirroring.enabled: L10n.isRtl
                    LayoutMirroring.childrenInherit: true
                    DietVerdictBanner {
                        id: verdictBanner
                        objectName: "mealVerdictBanner"
                        x: 10
                        y: 20
                        width: Math.min(parent.width - 20, 600)
                        height: implicitHeight
                        verdict: mealVerdict.state.done ? mealVerdict.state.result : null
                    }
                }
                Item { width: 1; height: 20 }
                Text {
                    objectName: "ingredientsHeading"
                    x: screen.mealRtl ? parent.width - width - 10 : 10
                    text: qsTr("INGREDIENTS")
                    font: Theme.displayLarge.font
                    color: Theme.onSurface
                }
                ListView {
                    id: ingredients
                    objectName: "ingredientsList"
                    width: parent.width
                    height: 250
                    orientation: ListView.Horizontal
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: IngredientListModel { meal: screen.meal }
                    delegate: IngredientItem {
                        required ingredient
                        height: ListView.view.height
                    }
                    ScrollBar.horizontal: ScrollBar { }
                }
                Item { width: 1; height: 20 }
                Text {
                    objectName: "recipeHeading"
                    x: screen.mealRtl ? parent.width - width - 10 : 10
                    text: qsTr("RECIPE")
                    font: Theme.displayLarge.font
                    color: Theme.onSurface
                    bottomPadding: 10
                }
                ListView {
                    id: steps
                    objectName: "recipeSteps"
                    width: parent.width
                    height: 300
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: RecipeStepListModel { meal: screen.meal }
                    delegate: RecipeStepItem {
                        required step
                        required number
                        width: ListView.view.width
                    }
                    ScrollBar.vertical: ScrollBar { }
                }
            }
        }

        MealToggleFavoriteButton {
            anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
            meal: screen.meal
        }
    }

    // The header, in the interface's direction.
    Item {
        id: header
        objectName: "mealDetailHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: screen.headerExtent
        clip: true
        LayoutMirroring.enabled: L10n.isRtl
        LayoutMirroring.childrenInherit: true

        MealPicture {
            id: headerPicture
            objectName: "mealDetailPicture"
            width: parent.width
            height: screen.expandedHeight
            // The picture moves up at half the pace it is covered, as the bar collapses.
            y: -(screen.expandedHeight - screen.headerExtent) / 2
            source: screen.meal ? screen.meal.imageUrl : ""
            placeholderIconSize: 80
            opacity: MealHero.destination === headerPicture ? 0 : 1
        }

        CustomBackButton {
            objectName: "mealDetailBack"
            anchors { left: parent.left; leftMargin: 4; top: parent.top; topMargin: 4 }
            withBackground: true
        }
    }

    // Going back, the picture flies home into the card it came from, over the page below as
    // this one leaves.
    StackView.onDeactivating: {
        const view = StackView.view
        // Still on the stack: another screen is covering this one, nothing flies.
        if (!meal || !view || view.depth > StackView.index || headerPicture.failed)
            return
        const from = headerPicture.mapToItem(null, 0, 0)
        MealHero.flyHome(meal.imageUrl, Qt.rect(from.x, from.y, headerPicture.width, headerPicture.height))
    }

    Component.onCompleted: {
        if (!meal)
            return
        const landing = MealHero.land(meal.imageUrl)
        const view = StackView.view
        if (!landing || !view || headerPicture.failed)
            return
        MealHero.fly(meal.imageUrl, landing.from, headerPicture)
    }
}
