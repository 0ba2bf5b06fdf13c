import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Home
import Pantrova.App

// Diet flags stored by an earlier run show as set, but the meals the shell hands to the
// category lists stay the whole built-in list until a switch changes in this run; then all
// four flags apply at once.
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

    function test_storedFlagsShowButDoNotFilterUntilAChange() {
        // What an earlier run left in the box (this process has not filtered yet).
        const all = Shell.availableMeals.length
        MealsSettings.isGlutenFree = true
        MealsSettings.isVegan = true
        compare(Shell.availableMeals.length, all)

        const app = createTemporaryObject(appComponent, null, { width: 1001, height: 760 })
        waitForRendering(app.contentItem)
        mouseClick(findItem(findItem(app.contentItem, "permanentDrawer"), "drawerItem_mealsSettings_row"))
        tryVerify(() => app.stack.currentItem && app.stack.currentItem.objectName === "mealsSettingsScreen")
        tryCompare(app.stack, "busy", false)
        const screen = app.stack.currentItem
        compare(findItem(screen, "isGlutenFreeSwitch").value, true)
        compare(findItem(screen, "isVeganSwitch").value, true)
        compare(findItem(screen, "isVegetarianSwitch").value, false)
        compare(Shell.availableMeals.length, all)

        mouseClick(findItem(screen, "isLactoseFreeSwitch_switch"))
        const kept = Shell.availableMeals
        verify(kept.length < all)
        for (const meal of kept)
            verify(meal.isGlutenFree && meal.isVegan && meal.isLactoseFree, meal.name)
    }
}
