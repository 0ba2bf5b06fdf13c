import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Builders
import Pantrova.Home
import Pantrova.App

// Every page goes on and off the shell's stack through the navigator, which always knows
// what is on top and how deep the stack is.
TestCase {
    id: testCase
    name: "Navigator"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    Component {
        id: namedPage
        Rectangle {
            property string routeName: "/test-slid-page"
            color: "tomato"
        }
    }

    function openApp() {
        const app = createTemporaryObject(appComponent, null, { width: 1001, height: 760 })
        verify(app !== null)
        waitForRendering(app.contentItem)
        compare(Navigator.currentRoute, Routes.home)
        compare(Navigator.depth, 1)
        return app
    }

    function expectTop(app, route, depth) {
        tryCompare(app.stack, "busy", false)
        compare(Navigator.currentRoute, route)
        compare(Navigator.depth, depth)
        compare(app.stack.depth, depth)
    }

    function cleanup() {
        GeneralSettings.resetGeneralSettings()
    }

    // The table's names are exactly the route constants.
    function test_routeTable() {
        openApp()
        compare(Navigator.routeNames.slice().sort(),
                [Routes.allFavoriteFoodScan, Routes.categoryMeals, Routes.favoriteFoodScan, Routes.foodScanResult, Routes.generalSettings,
                 Routes.mealDetail, Routes.mealsSettings].sort())
    }

    function test_namedRoutesAndSlidInPages() {
        const app = openApp()
        verify(Navigator.push(Routes.mealsSettings))
        expectTop(app, Routes.mealsSettings, 2)
        verify(Navigator.push(Routes.mealDetail, { id: "m1" }))
        expectTop(app, Routes.mealDetail, 3)
        compare(app.stack.currentItem.routeArgument.id, "m1")

        // Slid in by name and as a page of its own: the navigator still knows the top.
        const result = Builders.goToScreenWithSlideTransition(app.homePage, Routes.foodScanResult, { imagePath: "/tmp/a.png" })
        verify(result !== null)
        expectTop(app, Routes.foodScanResult, 4)
        compare(result.routeArgument.imagePath, "/tmp/a.png")
        const page = Builders.goToScreenWithSlideTransition(app.homePage, namedPage)
        verify(page !== null)
        expectTop(app, "/test-slid-page", 5)

        Navigator.pop()
        expectTop(app, Routes.foodScanResult, 4)
        Navigator.pop()
        expectTop(app, Routes.mealDetail, 3)
        Navigator.pop()
        Navigator.pop()
        expectTop(app, Routes.home, 1)
        // The home page stays.
        Navigator.pop()
        expectTop(app, Routes.home, 1)
    }

    // Esc and the page's back button go back through the navigator, slid-in pages too.
    function test_escAndBackButtonPop() {
        const app = openApp()
        Navigator.push(Routes.generalSettings)
        Builders.goToScreenWithSlideTransition(app.homePage, Routes.favoriteFoodScan)
        expectTop(app, Routes.favoriteFoodScan, 3)
        keyClick(Qt.Key_Escape)
        expectTop(app, Routes.generalSettings, 2)
        const back = findChild(app.stack.currentItem, "backButton")
        verify(back !== null)
        mouseClick(back)
        expectTop(app, Routes.home, 1)
        keyClick(Qt.Key_Escape)
        expectTop(app, Routes.home, 1)
    }
}
