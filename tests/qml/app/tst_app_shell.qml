import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Builders
import Pantrova.Home
import Pantrova.App

// The real shell window, driven as a person would.
TestCase {
    id: testCase
    name: "AppShell"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    function openApp(width) {
        const app = createTemporaryObject(appComponent, null, { width: width, height: 760 })
        verify(app !== null)
        waitForRendering(app.contentItem)
        return app
    }

    // Walks visual children too: views parent their delegates only visually.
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

    function find(app, name) {
        return findItem(app.contentItem, name)
    }

    function currentFrame(app) {
        const view = find(app, "pageView")
        return view.itemAtIndex(app.homePage.currentPageIndex)
    }

    function cleanup() {
        GeneralSettings.resetGeneralSettings()
        Platform.dryRun = true
    }

    function test_drawerForm_data() {
        return [
            { tag: "1001 px: permanent panel", width: 1001, permanent: true },
            { tag: "1000 px: slide-out drawer", width: 1000, permanent: false }
        ]
    }

    function test_drawerForm(data) {
        const app = openApp(data.width)
        compare(find(app, "permanentDrawer").visible, data.permanent)
        // Every page offers exactly the other form.
        for (let page = 0; page < 3; ++page) {
            Navigator.homePage = page
            tryCompare(app.homePage, "currentPageIndex", page)
            const frame = currentFrame(app)
            verify(frame !== null)
            compare(frame.drawerEnabled, !data.permanent)
            const button = findItem(frame, "drawerButton")
            verify(button !== null)
            compare(button.visible, !data.permanent, "drawer button on page " + page)
        }
    }

    // The page chosen through the navigator (as `--page` and the self-test choose it) is
    // the one in view; a new window opens on the first page whatever the last one showed.
    function test_navigatorChoosesTheHomePage() {
        let app = openApp(1001)
        const view = find(app, "pageView")
        Navigator.homePage = 2
        compare(app.homePage.currentPageIndex, 2)
        compare(view.indexAt(view.contentX + view.width / 2, view.height / 2), 2)
        compare(find(app, "navigationBar").currentIndex, 2)
        Navigator.homePage = 0
        compare(view.indexAt(view.contentX + view.width / 2, view.height / 2), 0)
        Navigator.homePage = 2
        app.destroy()
        app = openApp(1001)
        compare(Navigator.homePage, 0)
        compare(app.homePage.currentPageIndex, 0)
        Navigator.homePage = 1
        tryVerify(() => app.homePage.pageAt(1) !== null && app.homePage.pageAt(1).visible)
    }

    function test_slideOutDrawerOpensFromThePage() {
        const app = openApp(1000)
        const frame = currentFrame(app)
        mouseClick(findItem(frame, "drawerButton"))
        verify(frame.slideOut !== null)
        tryCompare(frame.slideOut, "opened", true)
        // "Home" closes the slide-out drawer.
        const home = findItem(app.overlayLayer, "drawerItem_home_row")
        verify(home !== null)
        mouseClick(home)
        tryCompare(frame.slideOut, "visible", false)
        // Escape closes it too, and leaves the page where it was.
        mouseClick(findItem(frame, "drawerButton"))
        tryCompare(frame.slideOut, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(frame.slideOut, "visible", false)
        compare(Navigator.depth, 1)
        compare(app.homePage.currentPageIndex, 0)
    }

    function test_scanFoodAnimatesThroughSearch() {
        const app = openApp(1001)
        const seen = []
        const record = () => seen.push(app.homePage.currentPageIndex)
        app.homePage.currentPageIndexChanged.connect(record)
        mouseClick(find(app, "navItem_2"))
        tryCompare(app.homePage, "currentPageIndex", 2, 2000)
        app.homePage.currentPageIndexChanged.disconnect(record)
        compare(seen, [1, 2])
        compare(find(app, "navigationBar").currentIndex, 2)
        // The navigator follows the page the user went to.
        compare(Navigator.homePage, 2)
    }

    function test_drawerItemsPushRoutes_data() {
        return [
            { tag: "Meals Settings", item: "drawerItem_mealsSettings", route: "/Meals-Settings_Screen" },
            { tag: "General Settings", item: "drawerItem_generalSettings", route: "/General-Settings_Screen" }
        ]
    }

    function test_drawerItemsPushRoutes(data) {
        const app = openApp(1001)
        mouseClick(findItem(find(app, "permanentDrawer"), data.item + "_row"))
        tryCompare(Navigator, "currentRoute", data.route)
        compare(app.stack.depth, 2)
        Navigator.pop()
        tryCompare(app.stack, "depth", 1)
        compare(Navigator.currentRoute, "/")
    }

    function test_shareOffersTheShareText_data() {
        return [
            { tag: "English", arabic: false,
              prefix: "           AI Pantrova App\nDownload from the Play Store\n\n" },
            { tag: "Arabic", arabic: true,
              prefix: "تطبيق AI Pantrova \n لتحميل التطبيق من جوجل بلاي\n\n" }
        ]
    }

    function test_shareOffersTheShareText(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp(1001)
        mouseClick(findItem(find(app, "permanentDrawer"), "drawerItem_share_row"))
        const shareSheet = app.shareSheet
        tryCompare(shareSheet, "opened", true)
        compare(shareSheet.text, data.prefix + AppConfig.storeUrl)
        compare(shareSheet.contentItem.parent.Accessible.role, Accessible.Dialog)
        compare(shareSheet.contentItem.parent.Accessible.name, findItem(shareSheet.contentItem, "shareTitle").text)
        // Escape closes it.
        keyClick(Qt.Key_Escape)
        tryCompare(shareSheet, "visible", false)
    }

    // The sheet sits on its own card, as wide as the window allows (420 at most), its text
    // in lines across the card, not a word to a line.
    function test_shareSheetDrawsOnItsCard_data() {
        return [
            { tag: "English, light, 1100", arabic: false, dark: false, width: 1100, sheetWidth: 420 },
            { tag: "Arabic, dark, 1100", arabic: true, dark: true, width: 1100, sheetWidth: 420 },
            { tag: "narrow window", arabic: false, dark: false, width: 400, sheetWidth: 368 }
        ]
    }

    function test_shareSheetDrawsOnItsCard(data) {
        GeneralSettings.setLanguage(data.arabic)
        GeneralSettings.setThemeMode(data.dark)
        const app = openApp(data.width)
        Platform.shareText("           AI Pantrova App\nDownload from the Play Store\n\nhttps://example.org/app")
        const sheet = app.shareSheet
        tryCompare(sheet, "opened", true)
        compare(sheet.width, data.sheetWidth)
        const surface = findItem(sheet.background, "shareSheetSurface")
        verify(surface !== null)
        compare(surface.width, sheet.width)
        compare(surface.height, sheet.height)
        compare(surface.color.a, 1)
        const text = findItem(sheet.contentItem, "shareText")
        compare(text.width, sheet.availableWidth)
        compare(text.lineCount, 4)

        // What a person sees beside the text: the card's colour, not the dimmed page.
        const overlay = app.overlayLayer
        const at = surface.mapToItem(overlay, 8, surface.height / 2)
        verify(at.x > 0 && at.y > 0)
        const near = (a, b) => Math.abs(a - b) <= 3 / 255
        tryVerify(() => {
            const seen = grabImage(overlay).pixel(Math.round(at.x), Math.round(at.y))
            const card = Theme.surfaceContainerHigh
            return seen.a === 1 && near(seen.r, card.r) && near(seen.g, card.g) && near(seen.b, card.b)
        }, 3000, "the card is drawn under the sheet")
        sheet.close()
        tryCompare(sheet, "visible", false)
    }

    // A shared file: the sheet says where it was saved, the middle of a long path elided
    // (the whole of it on hover and for screen readers); "Copy file location" copies it and
    // the snack bar confirms.
    function test_shareSheetSaysWhereAndConfirmsTheCopy_data() {
        return [
            { tag: "English", arabic: false, savedIn: "Saved in", copied: "Copied" },
            { tag: "Arabic", arabic: true, savedIn: "تم الحفظ في", copied: "تم النسخ" }
        ]
    }

    function test_shareSheetSaysWhereAndConfirmsTheCopy(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp(1001)
        const file = "/home/someone/Desktop/" + "a-rather-long-folder-name/".repeat(5) + "food_report_42.pdf"
        Platform.shareFile(file, "A report")
        const sheet = app.shareSheet
        tryCompare(sheet, "opened", true)
        compare(findItem(sheet.contentItem, "shareSavedIn").text, data.savedIn)
        const path = findItem(sheet.contentItem, "shareFilePath")
        verify(path.visible)
        compare(path.text, file)
        verify(path.truncated, "a long path is elided")
        compare(path.Accessible.name, file)
        verify(path.width <= sheet.availableWidth)

        Platform.copyToClipboard("")
        mouseClick(findItem(sheet.contentItem, "shareAction_copy"))
        compare(Platform.clipboardText(), file)
        tryCompare(sheet, "visible", false)
        tryVerify(() => Builders.snackBarOf(app.contentItem) !== null)
        compare(Builders.snackBarOf(app.contentItem).text, data.copied)

        // The share text alone: no path, and its copy is confirmed the same way.
        Builders.snackBarOf(app.contentItem).dismissNow()
        Platform.shareText("Some text")
        tryCompare(sheet, "opened", true)
        verify(!findItem(sheet.contentItem, "shareFilePath").visible)
        verify(!findItem(sheet.contentItem, "shareSavedIn").visible)
        mouseClick(findItem(sheet.contentItem, "shareAction_copy"))
        compare(Platform.clipboardText(), "Some text")
        tryVerify(() => Builders.snackBarOf(app.contentItem) !== null)
        compare(Builders.snackBarOf(app.contentItem).text, data.copied)
    }

    function test_privacyPolicyOpensTheSetting() {
        const app = openApp(1001)
        mouseClick(findItem(find(app, "permanentDrawer"), "drawerItem_privacy_row"))
        compare(Platform.lastOpenedUrl, AppConfig.privacyUrl)
    }

    function test_arabicTurnsTheWholeInterfaceRound() {
        GeneralSettings.setLanguage(true)
        const app = openApp(1001)
        verify(app.LayoutMirroring.enabled)
        const meals = find(app, "navItem_0")
        const scan = find(app, "navItem_2")
        verify(meals.mapToItem(null, 0, 0).x > scan.mapToItem(null, 0, 0).x, "Meals sits at the right")
        const drawer = find(app, "permanentDrawer")
        verify(drawer.mapToItem(null, 0, 0).x > app.width / 2, "the panel sits at the right")
        GeneralSettings.setLanguage(false)
        tryVerify(() => !app.LayoutMirroring.enabled)
    }
}
