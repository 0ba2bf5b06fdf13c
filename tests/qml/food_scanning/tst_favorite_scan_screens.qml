import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.App
import Pantrova.Builders
import Pantrova.Home
import Pantrova.FoodScanning
import Pantrova.Testing

// The favourite scans in the real window, used with the mouse and the keyboard.
TestCase {
    id: testCase
    name: "FavoriteScanScreens"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    function openApp(arabic) {
        GeneralSettings.setLanguage(arabic === true)
        const app = createTemporaryObject(appComponent, null, { width: 1001, height: 800 })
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

    function waitFor(root, name) {
        let found = null
        tryVerify(() => (found = findItem(root, name)) !== null, 5000, name + " is shown")
        return found
    }

    // The favourite scans screen as the scan page opens it: slid in, by address.
    function openFavorites(app) {
        Navigator.slideIn(Routes.allFavoriteFoodScan)
        tryCompare(app.stack, "busy", false)
        const screen = app.stack.currentItem
        compare(screen.objectName, "allFavoriteFoodScanScreen")
        tryVerify(() => screen.outcome.done, 5000, "the favourites are loaded")
        waitForRendering(screen)
        return screen
    }

    function openScan(app, id) {
        const card = waitFor(app.stack.currentItem, "foodScanItem_" + id)
        // Wait for the remove button to settle in, so the click lands on the card.
        wait(900)
        mouseClick(card, card.width / 2, 60)
        tryCompare(Navigator, "currentRoute", Routes.favoriteFoodScan)
        tryCompare(app.stack, "busy", false)
        const screen = app.stack.currentItem
        compare(screen.scanId, id)
        return screen
    }

    function openTab(screen, index) {
        const tab = waitFor(screen.appBar, "customTap" + index)
        mouseClick(tab)
        tryCompare(screen, "currentIndex", index)
    }

    // The answer shown on the page of choice `index`, or "" while there is none.
    function shownAnswer(screen, index) {
        const page = findItem(screen, "favoriteChoiceResult" + index)
        const answer = page ? findItem(page, "resultAnswer") : null
        return answer && answer.visible ? answer.text : ""
    }

    function pressDelete(app, id) {
        const card = waitFor(app.stack.currentItem, "foodScanItem_" + id)
        const button = findItem(card, "deleteFromFavoriteButton")
        tryCompare(button, "opacity", 1, 3000)
        mouseClick(button)
        let dialog = null
        tryVerify(() => (dialog = findChild(app, "customAlretDialog")) !== null && dialog.opened, 3000,
                  "the dialog is open")
        return dialog
    }

    function iso(day) {
        return "2024-03-0" + day + "T12:00:00.000"
    }

    function cleanup() {
        while (Navigator.depth > 1)
            Navigator.pop()
        Fakes.clearFavorites()
        Fakes.reset()
        GeneralSettings.resetGeneralSettings()
    }

    function test_newestFirst() {
        // The ids run against the dates: the order comes from the dates.
        Fakes.saveFavorite("100", iso(3), [])
        Fakes.saveFavorite("20", iso(5), [])
        Fakes.saveFavorite("3", iso(4), [])
        const app = openApp()
        const screen = openFavorites(app)
        const grid = screen.grid
        verify(grid !== null)
        const shown = []
        for (let i = 0; i < grid.count; ++i)
            shown.push(grid.itemAtIndex(i).scanId)
        compare(shown, ["20", "3", "100"])
        // On screen: the newest at the top start, in reading order.
        const newest = waitFor(screen, "foodScanItem_20").mapToItem(screen, 0, 0)
        const second = waitFor(screen, "foodScanItem_3").mapToItem(screen, 0, 0)
        const oldest = waitFor(screen, "foodScanItem_100").mapToItem(screen, 0, 0)
        verify(newest.y === second.y && newest.x < second.x, "the two newest share the first row")
        verify(oldest.y > newest.y, "the oldest is below")
        compare(findItem(findItem(screen, "foodScanItem_20"), "scanDateText").text, "5 March, 2024")
    }

    function test_deleteTheLastShowsTheEmptyText() {
        Fakes.saveFavorite("7", iso(5), [])
        const copy = Fakes.copyPath("7")
        const app = openApp()
        const screen = openFavorites(app)
        const dialog = pressDelete(app, "7")
        mouseClick(findItem(dialog.actionBar, "confirmRemove"))
        const empty = waitFor(screen, "noFavoriteScansText")
        tryVerify(() => empty.visible, 3000, "the empty text shows")
        compare(empty.text, "You Have no Favorites yet - Start Adding Some!")
        verify(!Fakes.isStored("7"))
        verify(findItem(screen, "foodScanItem_7") === null)
    }

    function test_cancelOrOutsideRemovesNothing_data() {
        return [{ tag: "Cancel", way: "cancel" }, { tag: "a click outside", way: "outside" },
                { tag: "Escape", way: "escape" }]
    }
    function test_cancelOrOutsideRemovesNothing(data) {
        Fakes.saveFavorite("8", iso(5), [])
        const app = openApp()
        const screen = openFavorites(app)
        const dialog = pressDelete(app, "8")
        compare(dialog.contentItem.parent.Accessible.name, "Confirm Remove?")
        if (data.way === "outside")
            mouseClick(app.contentItem, 5, app.height - 5)
        else if (data.way === "escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(findItem(dialog.actionBar, "cancelRemove"))
        tryVerify(() => findChild(app, "customAlretDialog") === null, 3000, "the dialog closed")
        wait(400)
        // Escape answered the question; the screen under it stays.
        compare(Navigator.currentRoute, Routes.allFavoriteFoodScan)
        verify(Fakes.isStored("8"))
        compare(FavoritesFoodScan.count, 1)
        verify(findItem(screen, "foodScanItem_8") !== null)
        compare(findItem(screen, "noFavoriteScansText").visible, false)
    }

    // Saved before choice 2 was asked: the stored copy, the stored overview and the
    // prompt go out; the card's check turns primary; the next visit asks nothing.
    function test_askingAChoiceOfAFavorite() {
        Fakes.saveFavorite("42", iso(5), ["Healthy.", null, null, null])
        const app = openApp()
        let grid = openFavorites(app)
        const checks = waitFor(waitFor(grid, "foodScanItem_42"), "numberOfQuestionResultsChecked")
        verify(Qt.colorEqual(findItem(checks, "questionCheck0").color, Theme.primary))
        verify(!Qt.colorEqual(findItem(checks, "questionCheck2").color, Theme.primary))

        let scan = openScan(app, "42")
        compare(Fakes.requestCount(), 0)
        openTab(scan, 3)
        tryVerify(() => shownAnswer(scan, 2) === "**No** pork, no alcohol.", 5000, "the answer shows")
        compare(Fakes.requestCount(), 1)
        const sent = Fakes.lastRequest("42")
        verify(sent.pictureIsTheCopy, "the stored copy is sent")
        compare(sent.overview, "Overview of 42")
        compare(sent.question, Fakes.prompt("en", 2))
        tryVerify(() => Fakes.storedAnswer("42", 2) === "**No** pork, no alcohol.", 3000, "the answer is stored")

        // Esc leaves the scan; its card now checks choice 2.
        keyClick(Qt.Key_Escape)
        tryCompare(app.stack, "busy", false)
        compare(app.stack.currentItem, grid)
        verify(Qt.colorEqual(findItem(checks, "questionCheck2").color, Theme.primary))

        // Esc leaves the favourites too; coming back loads them from the box again, and the
        // answer shows without a new request.
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
        Fakes.reset()
        grid = openFavorites(app)
        scan = openScan(app, "42")
        openTab(scan, 3)
        tryVerify(() => shownAnswer(scan, 2) === "**No** pork, no alcohol.", 5000, "the stored answer shows")
        compare(Fakes.requestCount(), 0)
    }

    // The card's picture flies into the scan's header (the window's one flyer), which shows
    // its own picture again once it has landed.
    function test_pictureFliesIntoTheHeader() {
        Fakes.saveFavorite("6", iso(6), [])
        const app = openApp()
        openFavorites(app)
        const flyer = findItem(app.overlayLayer, "heroFlyer")
        const seen = []
        const watch = () => { if (flyer.visible) seen.push(Qt.rect(flyer.x, flyer.y, flyer.width, flyer.height)) }
        flyer.xChanged.connect(watch)
        const scan = openScan(app, "6")
        tryVerify(() => seen.length > 0, 3000, "the picture flies")
        tryVerify(() => !flyer.visible, 3000, "and lands")
        flyer.xChanged.disconnect(watch)
        const picture = findItem(findItem(scan, "favoriteScanHeader"), "scanPicture")
        const home = picture.mapToItem(null, 0, 0)
        const landed = seen[seen.length - 1]
        fuzzyCompare(landed.x, home.x, 2)
        fuzzyCompare(landed.width, picture.width, 2)
        compare(picture.opacity, 1)
    }

    function test_dateAndNameInArabicAfterASwitch() {
        Fakes.saveFavorite("5", iso(5), [])
        const app = openApp(false)
        const screen = openFavorites(app)
        const card = waitFor(screen, "foodScanItem_5")
        const date = waitFor(card, "scanDateText")
        compare(date.text, "5 March, 2024")
        // A screen reader names the card by its dish and its day.
        compare(card.Accessible.name, "Overview of 5, scanned on 5 March, 2024")
        GeneralSettings.setLanguage(true)
        // The shell lays the screens out anew in the other language.
        tryVerify(() => {
            const card = findItem(app.stack.currentItem, "foodScanItem_5")
            const shown = card ? findItem(card, "scanDateText") : null
            return shown !== null && shown.text === "5 مارس, 2024"
                   && card.Accessible.name === "Overview of 5، مُسح بتاريخ 5 مارس, 2024"
        }, 5000, "the date and the card's name read in Arabic")
    }

    // A copy deleted by hand: the broken-image icon on the card and in the header, and a
    // new question fails as unexpected.
    function test_copyDeletedByHand() {
        Fakes.saveFavorite("9", iso(5), [])
        verify(Fakes.removeCopy("9"))
        const app = openApp()
        const screen = openFavorites(app)
        const card = waitFor(screen, "foodScanItem_9")
        tryVerify(() => findItem(card, "brokenImageIcon").visible, 3000, "the card shows a broken picture")
        const scan = openScan(app, "9")
        tryVerify(() => findItem(findItem(scan, "favoriteScanHeader"), "brokenImageIcon").visible, 3000,
                  "the header shows a broken picture")
        openTab(scan, 1)
        const error = waitFor(scan, "choiceError")
        tryVerify(() => error.visible, 5000, "the question fails")
        compare(error.text, "An unexpected error happened.")
        compare(Fakes.requestCount(), 0)
        compare(Fakes.storedAnswer("9", 0), null)
    }
}
