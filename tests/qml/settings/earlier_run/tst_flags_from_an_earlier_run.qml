import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Home
import Pantrova.App
import Pantrova.Meals

// Vegan, stored by an earlier run (the runner puts it in the box before the shell starts):
// the switch shows it on, and the categories list only vegan meals from the start, before
// any switch changes in this run.
TestCase {
    name: "FlagsFromAnEarlierRun"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    function findItem(root, name) {
        if (!root)
            return null
        if (root.objectName === name)
            return root
        const kids = root.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findItem(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_storedVeganFiltersFromTheStart() {
        const app = createTemporaryObject(appComponent, null, { width: 1001, height: 760 })
        waitForRendering(app.contentItem)

        // Quick & Easy, opened with the mouse: only its vegan meals.
        const tile = findItem(app.contentItem, "categoryItem_c2")
        verify(tile !== null)
        mouseClick(tile)
        tryCompare(Navigator, "currentRoute", "/category-meals")
        tryCompare(app.stack, "busy", false)
        const list = app.stack.currentItem
        const grid = findItem(list, "categoryMealsGrid")
        waitForRendering(grid)
        const shown = []
        for (let i = 0; i < grid.count; ++i) {
            grid.positionViewAtIndex(i, GridView.Contain)
            const meal = list.displayedMeals.get(i)
            verify(meal.isVegan, meal.name)
            shown.push(findItem(findItem(grid, "mealItem_" + meal.id), "mealTitleText").text)
        }
        compare(shown, ["Spaghetti with Tomato Sauce", "Asparagus Salad with Cherry Tomatoes"])

        // The switches show what filters.
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
        tryCompare(app.stack, "busy", false)
        tryCompare(app.homePage, "opacity", 1)
        mouseClick(findItem(findItem(app.contentItem, "permanentDrawer"), "drawerItem_mealsSettings_row"))
        tryVerify(() => app.stack.currentItem && app.stack.currentItem.objectName === "mealsSettingsScreen")
        tryCompare(app.stack, "busy", false)
        const screen = app.stack.currentItem
        compare(findItem(screen, "isVeganSwitch").value, true)
        compare(findItem(screen, "isVegetarianSwitch").value, false)
        // A box written before things avoided were kept opens with nothing avoided.
        compare(MealsSettings.avoidedFoods, [])
        compare(findItem(screen, "avoidChip_pork").checked, false)

        // A change in this run applies with the stored one.
        mouseClick(findItem(screen, "isGlutenFreeSwitch_switch"))
        verify(AvailableMeals.rowCount() > 0)
        for (let i = 0; i < AvailableMeals.rowCount(); ++i)
            verify(AvailableMeals.get(i).isGlutenFree && AvailableMeals.get(i).isVegan, AvailableMeals.get(i).name)
    }
}
