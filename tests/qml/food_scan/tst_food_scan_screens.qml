import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.App
import Pantrova.Home
import Pantrova.Builders
import Pantrova.FoodScanScreens
import Pantrova.Testing

// The scan page and the result view in the real window, used with the mouse and the
// keyboard, against the fake vision model.
TestCase {
    id: testCase
    name: "FoodScanScreens"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    function init() {
        ScanFakes.reset()
        GeneralSettings.setLanguage(false)
        MealsSettings.resetMealsSettings()
    }

    function openApp(width, height) {
        const app = createTemporaryObject(appComponent, null, { width: width || 1001, height: height || 800 })
        verify(app !== null)
        waitForRendering(app.contentItem)
        return app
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

    function visibleItem(root, name) {
        const item = findItem(root, name)
        return item !== null && item.visible ? item : null
    }

    // The picture picker open in the window.
    function openedPicker(app) {
        let picker = null
        tryVerify(() => (picker = findChild(app, "imagePicker")) !== null)
        return picker
    }

    // The scan page of the home page, shown.
    function openScanPage(app) {
        Navigator.homePage = 2
        let page = null
        tryVerify(() => (page = app.homePage.pageAt(2)) !== null && page.objectName === "foodScanScreen")
        waitForRendering(page)
        return page
    }

    function resultScreen(app) {
        tryCompare(Navigator, "currentRoute", Routes.foodScanResult)
        tryCompare(app.stack, "busy", false)
        return app.stack.currentItem
    }

    // The result screen of `path`, opened by route, once its overview has all arrived.
    function openResult(app, path) {
        Navigator.push(Routes.foodScanResult, path)
        const screen = resultScreen(app)
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        tryVerify(() => screen.scan.overview.done, 5000)
        waitForRendering(screen)
        return screen
    }

    function backHome() {
        while (Navigator.depth > 1)
            Navigator.pop()
        tryCompare(Navigator, "depth", 1)
    }

    // ---- the scan page -----------------------------------------------------------------

    function test_pickedPictures_data() {
        return [
            { tag: "x.jpeg is scanned as it is", name: "x.jpeg", format: "jpeg", converted: false },
            { tag: "x.jpg is converted", name: "x.jpg", format: "jpeg", converted: true },
            { tag: "x.PNG is converted", name: "x.PNG", format: "png", converted: true },
            { tag: "x.bmp is converted", name: "x.bmp", format: "bmp", converted: true }
        ]
    }

    // Ctrl+O, a picture from the dialog, and the result screen scans the right file.
    function test_pickedPictures(data) {
        const app = openApp()
        const page = openScanPage(app)
        const picked = ScanFakes.writePicture(data.name, data.format)
        verify(picked !== "")
        const before = ScanFakes.digestOf(picked)

        keyClick(Qt.Key_O, Qt.ControlModifier)
        openedPicker(app).picked(picked)

        const screen = resultScreen(app)
        const expected = data.converted
            ? ImageIntake.temporaryFolder() + "/" + data.name.replace(/\.[^.]*$/, ".png") : picked
        compare(screen.imagePath, expected)
        tryVerify(() => ScanFakes.requestCount() === 1)
        compare(ScanFakes.pictureSent(0), ScanFakes.base64Of(expected))
        compare(ScanFakes.digestOf(picked), before)
        verify(ScanFakes.exists(picked))
        backHome()
    }

    // The drawer is the page's own up to 1000 px; beyond, it is the panel beside the pages.
    function test_drawerRule_data() {
        return [{ tag: "1000", width: 1000, menu: true }, { tag: "1001", width: 1001, menu: false }]
    }
    function test_drawerRule(data) {
        const app = openApp(data.width)
        const page = openScanPage(app)
        compare(findItem(page, "drawerButton").visible, data.menu)
        compare(findItem(page, "foodScanTitle").text, "Scan Food With AI")
    }

    // The heart opens the favourite scans by their route; Esc comes back.
    function test_favoritesButton() {
        const app = openApp()
        const page = openScanPage(app)
        const heart = findItem(page, "favoriteScansButton")
        compare(heart.Accessible.name, "Favorites")
        // Once it has slid up into place above the camera button.
        tryVerify(() => Math.abs(heart.mapToItem(page, 0, 0).y - (page.height - 16 - 56 - 20 - 56)) < 1, 2000)
        mouseClick(heart)
        tryCompare(Navigator, "depth", 2)
        tryCompare(app.stack, "busy", false)
        compare(app.stack.currentItem.objectName, "allFavoriteFoodScanScreen")
        compare(Navigator.currentRoute, Routes.allFavoriteFoodScan)
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
    }

    // A picture that cannot be read, or a cancelled dialog, leaves the page as it was.
    function test_nothingHappens() {
        const app = openApp()
        openScanPage(app)
        const broken = ScanFakes.writeBytes("broken.jpg", "\xff\xd8\xff\xe0 cut short")

        keyClick(Qt.Key_O, Qt.ControlModifier)
        openedPicker(app).picked(broken)
        wait(500)
        compare(Navigator.depth, 1)

        const camera = findItem(app.contentItem, "getImageButton")
        mouseClick(camera)
        openedPicker(app).reject()
        wait(300)
        compare(Navigator.depth, 1)
        compare(ScanFakes.requestCount(), 0)
    }

    // A file dragged over the page lights it up; dropped, it goes the way of a picked one.
    function test_droppedFile() {
        const app = openApp()
        const page = openScanPage(app)
        const picture = ScanFakes.writePicture("dropped.gif", "png")
        const middle = page.mapToItem(null, page.width / 2, page.height / 2)
        compare(page.showDropHighlight, false)
        ScanFakes.dragFileOver(app, middle.x, middle.y, picture)
        tryCompare(page, "showDropHighlight", true)
        verify(visibleItem(page, "dropHighlight") !== null)
        ScanFakes.dropDragged(app, middle.x, middle.y)

        const screen = resultScreen(app)
        compare(screen.imagePath, ImageIntake.temporaryFolder() + "/dropped.png")
        tryVerify(() => ScanFakes.requestCount() === 1)
        compare(ScanFakes.pictureSent(0), ScanFakes.base64Of(screen.imagePath))
        backHome()
    }

    // Ctrl+V: a picture on the clipboard is written as a PNG and scanned; a copied file is
    // taken as if it were picked.
    function test_pasted() {
        const app = openApp()
        openScanPage(app)
        ScanFakes.putPictureOnClipboard()
        keyClick(Qt.Key_V, Qt.ControlModifier)
        let screen = resultScreen(app)
        verify(screen.imagePath.startsWith(ImageIntake.temporaryFolder() + "/pasted-"))
        verify(screen.imagePath.endsWith(".png"))
        tryVerify(() => ScanFakes.requestCount() === 1)
        compare(ScanFakes.pictureSent(0), ScanFakes.base64Of(screen.imagePath))
        backHome()

        const copied = ScanFakes.writePicture("copied.jpeg", "jpeg")
        ScanFakes.putFileOnClipboard(copied)
        openScanPage(app)
        keyClick(Qt.Key_V, Qt.ControlModifier)
        screen = resultScreen(app)
        compare(screen.imagePath, copied)
        tryVerify(() => ScanFakes.requestCount() === 2)
        compare(ScanFakes.pictureSent(1), ScanFakes.base64Of(copied))
        backHome()
    }

    // ---- keys reach only the page in sight ---------------------------------------------

    function isInside(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    // Page `index` from the bottom bar, as a person gets there: the view slides past the
    // pages between, and the search page's field asks for the keyboard 400 ms after it is
    // made. Returns the page's frame once the slide and that moment are over.
    function goByTheBar(app, index) {
        mouseClick(findItem(app.homePage, "navItem_" + index))
        tryCompare(app.homePage, "currentPageIndex", index)
        const view = app.homePage.pageView
        tryVerify(() => { const f = view.itemAtIndex(index); return f !== null && Math.abs(view.contentX - f.x) < 0.5 })
        const search = app.homePage.pageAt(1)
        if (search) {
            let timer = null
            for (let i = 0; i < search.field.data.length; ++i) {
                if (search.field.data[i].objectName === "focusTimer")
                    timer = search.field.data[i]
            }
            tryCompare(timer, "running", false, 2000)
        }
        return view.itemAtIndex(index)
    }

    function test_keysReachOnlyTheVisiblePage_data() {
        return [{ tag: "English", arabic: false }, { tag: "Arabic", arabic: true }]
    }

    // Passing the search page on the way to Scan Food leaves the keyboard with Scan Food:
    // text pasted there does not land in the search field, a picture pasted there is scanned.
    function test_keysReachOnlyTheVisiblePage(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp()
        Platform.copyToClipboard("koshari from the clipboard")
        let frame = goByTheBar(app, 2)
        const page = app.homePage.pageAt(2)
        verify(isInside(app.activeFocusItem, frame), "the keyboard is on the Scan Food page")
        keyClick(Qt.Key_V, Qt.ControlModifier)
        tryVerify(() => page.intake.failed)
        compare(Navigator.depth, 1)

        goByTheBar(app, 1)
        compare(app.homePage.pageAt(1).field.text, "")

        goByTheBar(app, 2)
        ScanFakes.putPictureOnClipboard()
        keyClick(Qt.Key_V, Qt.ControlModifier)
        const screen = resultScreen(app)
        verify(screen.imagePath.startsWith(ImageIntake.temporaryFolder() + "/pasted-"))
        tryVerify(() => ScanFakes.requestCount() === 1)
        // The pushed screen has the keyboard now: Ctrl+V there does not reach the page below.
        verify(isInside(app.activeFocusItem, screen))
        backHome()
    }

    // Tab from the Scan Food page goes round its heart and camera, the bottom bar and the
    // drawer beside the pages, and never into the pages out of sight.
    function test_tabWalksOnlyTheVisiblePage() {
        const app = openApp(1001, 800)
        const frame = goByTheBar(app, 2)
        const bar = findItem(app.homePage, "navigationBar")
        const drawer = findItem(app.homePage, "permanentDrawer")
        const walked = []
        for (let i = 0; i < 20; ++i) {
            keyClick(Qt.Key_Tab)
            const item = app.activeFocusItem
            verify(item !== null)
            verify(item.visible, "Tab " + i + " reached an item out of sight: " + item)
            verify(isInside(item, frame) || isInside(item, bar) || isInside(item, drawer),
                   "Tab " + i + " left the visible page and shell: " + item + " " + item.objectName)
            walked.push(item.objectName)
        }
        // The heart, then the camera, with nothing of another page before them.
        const heart = walked.indexOf("favoriteScansButton")
        verify(heart >= 0, walked.join())
        compare(walked[heart + 1], "getImageButton")
        verify(walked.indexOf("navItem_2") >= 0, walked.join())
    }

    // ---- the result screen -------------------------------------------------------------

    // 900 px high: n = 6 band heights, so each half of the sweep lasts 3 s; band A starts
    // below the screen and rises above it.
    function test_scanningAnimation() {
        ScanFakes.answerSlowly("Late.", 20000)
        const app = openApp(1001, 900)
        const picture = ScanFakes.writePicture("slow.png", "png")
        Navigator.push(Routes.foodScanResult, picture)
        const screen = resultScreen(app)
        const loading = screen.view
        compare(loading.objectName, "loadingSearchInTheImage")
        compare(loading.height, 900)
        compare(loading.n, 6)
        compare(loading.d, 3000)
        const bandA = loading.bandA
        const bandB = loading.bandB
        compare(bandA.height, 150)
        compare(bandA.width, loading.width)
        // 18 stops from opaque at A's top edge, and at B's bottom edge.
        compare(bandA.gradient.stops.length, 18)
        compare(bandA.gradient.stops[0].position, 0)
        compare(bandA.gradient.stops[0].color.a, 1)
        fuzzyCompare(bandA.gradient.stops[17].color.a, 0.03, 0.005)
        compare(bandB.gradient.stops[0].position, 1)
        verify(bandA.y > 900 / 2)
        tryVerify(() => bandA.y + bandA.height < 0, 4000)
        // Half way, band B still waits above the screen at full opacity.
        verify(bandB.y + bandB.height <= 0)
        tryVerify(() => bandB.y > 900 / 2, 4000)
        verify(loading.opacityA < 1)
        backHome()
    }

    // The overview streams: its first words replace the scanning light while the server
    // still holds the rest back; share and save wait for the whole answer, which is what the
    // scan keeps. Both providers, in both languages.
    function test_overviewStreams_data() {
        return [
            { tag: "Gemini, English", provider: "gemini", arabic: false },
            { tag: "Gemini, Arabic", provider: "gemini", arabic: true },
            { tag: "OpenAI-compatible, English", provider: "openai", arabic: false },
            { tag: "OpenAI-compatible, Arabic", provider: "openai", arabic: true },
        ]
    }
    function test_overviewStreams(data) {
        GeneralSettings.setLanguage(data.arabic)
        ScanFakes.useProvider(data.provider)
        const answer = data.arabic ? "## كشري\n\nأرز وعدس و**معكرونة**، نحو 700 سعرة."
                                   : "## Koshari\n\nRice, lentils and **pasta**, about 700 kcal."
        ScanFakes.answerWith(answer)
        ScanFakes.streamIn(10, 0)
        // The OpenAI-compatible stream opens with an event that only names the role.
        ScanFakes.holdStreamsAfter(data.provider === "openai" ? 3 : 2)
        const app = openApp()
        Navigator.push(Routes.foodScanResult, ScanFakes.writePicture("stream.png", "png"))
        const screen = resultScreen(app)
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        const overview = findItem(screen.view, "overviewResult")
        verify(overview.text.length > 0)
        verify(answer.startsWith(overview.text))
        verify(overview.text.length < answer.length)
        verify(findItem(screen, "loadingSearchInTheImage") === null)
        verify(!screen.view.saveButton.parent.visible)
        verify(screen.scan.overview.loading)
        compare(screen.scan.resultOverview, "")
        const held = ScanFakes.piecesSent()

        ScanFakes.releaseStreams()
        tryVerify(() => screen.scan.overview.done, 5000)
        verify(ScanFakes.piecesSent() > held)
        compare(screen.scan.resultOverview, answer)
        tryCompare(overview, "text", answer)
        tryVerify(() => screen.view.saveButton.parent.visible)
        backHome()
    }

    // Leaving while the overview streams aborts its request; nothing is kept of it.
    function test_leavingAbortsTheStream() {
        ScanFakes.streamIn(10, 0)
        ScanFakes.holdStreamsAfter(2)
        const app = openApp()
        Navigator.push(Routes.foodScanResult, ScanFakes.writePicture("left.png", "png"))
        const screen = resultScreen(app)
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        compare(ScanFakes.streamsCut(), 0)
        Navigator.pop()
        tryCompare(Navigator, "depth", 1)
        tryVerify(() => ScanFakes.streamsCut() === 1, 5000)
    }

    // Tabs shown while the overview still streams ask their questions once it has all
    // arrived, even a tab already left; moving between tabs cuts no answer on its way, a
    // tab shown again asks nothing more, and only leaving the screen cuts them.
    function test_tabsShownWhileTheOverviewStreams() {
        ScanFakes.streamIn(10, 0)
        ScanFakes.holdStreamsAfter(2)
        const app = openApp()
        Navigator.push(Routes.foodScanResult, ScanFakes.writePicture("early.png", "png"))
        const screen = resultScreen(app)
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        const info = screen.view
        for (const tab of [2, 3]) {
            info.showTab(tab)
            tryCompare(info, "currentIndex", tab)
            tryCompare(info.pages, "moving", false)
        }
        tryVerify(() => findItem(info.pages, "choiceResult1") === null)
        verify(screen.scan.overview.loading)
        compare(ScanFakes.choicesAsked(), [-1])

        // The overview's last eight events go out; the answers then stall.
        const held = ScanFakes.piecesSent()
        ScanFakes.releaseStreams()
        ScanFakes.holdStreamsAfter(held + 8)
        tryVerify(() => screen.scan.overview.done, 5000)
        tryVerify(() => ScanFakes.choicesAsked().length === 3, 5000)
        compare(ScanFakes.choicesAsked().slice().sort(), [-1, 1, 2])

        for (const tab of [4, 2, 1]) {
            info.showTab(tab)
            tryCompare(info, "currentIndex", tab)
            tryCompare(info.pages, "moving", false)
        }
        wait(300)
        compare(ScanFakes.choicesAsked().slice().sort(), [-1, 0, 1, 2, 3])
        compare(ScanFakes.streamsCut(), 0)
        Navigator.pop()
        tryCompare(Navigator, "depth", 1)
        tryVerify(() => ScanFakes.streamsCut() === 4, 5000)
    }

    // A failed overview shows its message with only a back button; Esc goes back.
    function test_failedOverview() {
        ScanFakes.answerWithStatus(500)
        const app = openApp()
        const picture = ScanFakes.writePicture("fails.png", "png")
        Navigator.push(Routes.foodScanResult, picture)
        const screen = resultScreen(app)
        tryVerify(() => screen.view && screen.view.objectName === "scanFailure", 5000)
        compare(findItem(screen, "scanFailureMessage").text, "Something went wrong, please try again later.")
        verify(visibleItem(screen, "scanFailureBack") !== null)
        verify(findItem(screen, "saveFoodScanningResultButton") === null)
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
    }

    // Without a key the overview sends nothing; the failure offers the way to the key.
    function test_overviewWithoutAKey() {
        ScanFakes.setApiKey("")
        const app = openApp()
        Navigator.push(Routes.foodScanResult, ScanFakes.writePicture("nokey.png", "png"))
        const screen = resultScreen(app)
        tryVerify(() => screen.view && screen.view.objectName === "scanFailure", 5000)
        const notice = visibleItem(screen, "scanMissingApiKey")
        verify(notice !== null)
        verify(visibleItem(screen, "scanFailureMessage") === null)
        compare(ScanFakes.requestCount(), 0)
        mouseClick(findItem(notice, "openAiSettingsButton"))
        tryCompare(Navigator, "currentRoute", Routes.generalSettings)
        tryCompare(app.stack, "busy", false)
        tryVerify(() => app.stack.currentItem.aiCard.keyField.activeFocus)
        backHome()
    }

    // Opening the last tab directly asks choice 3 and nothing else; Ctrl+Tab and
    // Ctrl+Shift+Tab move between neighbours; a page shown again asks nothing.
    function test_tabs() {
        const app = openApp()
        const picture = ScanFakes.writePicture("tabs.png", "png")
        const screen = openResult(app, picture)
        const info = screen.view
        compare(findItem(info, "overviewResult").text, "## Koshari\n\nRice, lentils and **pasta**.")
        compare(ScanFakes.choicesAsked(), [-1])

        ScanFakes.answerWith("Boil, then layer.")
        const lastTab = findItem(info.appBar, "customTap4")
        verify(lastTab !== null)
        mouseClick(lastTab)
        tryCompare(info, "currentIndex", 4)
        tryVerify(() => { const a = findItem(info.pages.currentItem, "resultAnswer"); return a !== null && a.text === "Boil, then layer." }, 5000)
        compare(ScanFakes.choicesAsked(), [-1, 3])

        // The share button's record carries the new answer.
        tryCompare(info.shareButton.record.questionsResults, 3, "Boil, then layer.")
        compare(info.shareButton.record.resultOverview, "## Koshari\n\nRice, lentils and **pasta**.")
        compare(info.shareButton.record.imagePath, picture)

        keyClick(Qt.Key_Tab, Qt.ControlModifier)
        tryCompare(info, "currentIndex", 0)
        keyClick(Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(info, "currentIndex", 4)
        tryCompare(info.pages, "moving", false)
        // Nothing on the way was made, and the answer at hand was not asked again.
        wait(300)
        compare(ScanFakes.choicesAsked(), [-1, 3])
        keyClick(Qt.Key_Backtab, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(info, "currentIndex", 3)
        tryVerify(() => ScanFakes.choicesAsked().length === 3, 5000)
        wait(300)
        compare(ScanFakes.choicesAsked(), [-1, 3, 2])
        keyClick(Qt.Key_Escape)
        tryCompare(Navigator, "depth", 1)
    }

    // A screen reader meets the answer tabs as tabs, named as they read, in the interface's
    // language, the one shown marked as selected.
    function test_answerTabsNamed_data() {
        return [{ tag: "English", arabic: false }, { tag: "Arabic", arabic: true }]
    }

    function test_answerTabsNamed(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp()
        const info = openResult(app, ScanFakes.writePicture("named.png", "png")).view
        for (let i = 0; i < 5; ++i) {
            const tab = findItem(info.appBar, "customTap" + i)
            compare(tab.Accessible.role, Accessible.PageTab)
            compare(tab.Accessible.name, tab.label)
            verify(tab.label.length > 0, "tab " + i)
            compare(/[\u0621-\u064a]/.test(tab.label), data.arabic, tab.label)
            compare(tab.Accessible.selected, i === 0)
        }
        backHome()
    }

    // An answer can be selected and copied: Ctrl+A and Ctrl+C once it has the keyboard,
    // or the right-click menu.
    function test_copyAnswer() {
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("copy.png", "png"))
        const answer = findItem(screen.view.pages.currentItem, "resultAnswer")
        tryCompare(findItem(screen.view.pages.currentItem, "resultNote"), "opacity", 1)
        mouseClick(answer.textItem, 5, 5)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(answer.textItem.selectedText.replace(/\s+/g, " ").trim(), "Koshari Rice, lentils and pasta.")
        Platform.copyToClipboard("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(Platform.clipboardText().replace(/\s+/g, " ").trim(), "Koshari Rice, lentils and pasta.")

        Platform.copyToClipboard("")
        mouseClick(answer.textItem, 5, 5, Qt.RightButton)
        const page = screen.view.pages.currentItem.item
        tryVerify(() => page.selectionMenu !== null && page.selectionMenu.opened)
        const copyItem = findItem(page.selectionMenu.contentItem, "answerCopySelection")
        verify(copyItem !== null)
        copyItem.triggered()
        compare(Platform.clipboardText().replace(/\s+/g, " ").trim(), "Koshari Rice, lentils and pasta.")
        backHome()
    }

    function test_keysWhileAnAnswerHasTheKeyboard_data() {
        return [
            { tag: "Ctrl+Tab: the next tab", key: Qt.Key_Tab, modifiers: Qt.ControlModifier, index: 1 },
            { tag: "Ctrl+Shift+Tab: the previous tab", key: Qt.Key_Backtab, modifiers: Qt.ControlModifier | Qt.ShiftModifier, index: 4 },
            { tag: "Ctrl+Shift+Tab without Shift reported", key: Qt.Key_Backtab, modifiers: Qt.ControlModifier, index: 4 },
            { tag: "Esc: back", key: Qt.Key_Escape, modifiers: Qt.NoModifier, index: -1 }
        ]
    }

    // After a click into an answer (to select from it), the screen's keys still work.
    function test_keysWhileAnAnswerHasTheKeyboard(data) {
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("keys.png", "png"))
        const info = screen.view
        const answer = findItem(info.pages.currentItem, "resultAnswer")
        tryCompare(findItem(info.pages.currentItem, "resultNote"), "opacity", 1)
        mouseClick(answer.textItem, 5, 5)
        verify(answer.textItem.activeFocus)
        keyClick(data.key, data.modifiers)
        if (data.index < 0) {
            tryCompare(Navigator, "depth", 1)
            return
        }
        tryCompare(info, "currentIndex", data.index)
        backHome()
    }

    // The header folds to its toolbar and tab bar as the answer scrolls up, and comes back
    // as soon as it scrolls down; the page under it keeps its size.
    function test_headerFolds() {
        failOnWarning(/Binding loop/)
        ScanFakes.answerWith("## Long\n\n" + "A line of the answer.\n\n".repeat(60))
        const app = openApp(1001, 800)
        const screen = openResult(app, ScanFakes.writePicture("long.png", "png"))
        const info = screen.view
        const appBar = info.appBar
        compare(appBar.height, 400)
        const pageHeight = info.pages.height
        const list = info.activeList
        verify(list !== null)
        mouseWheel(list, list.width / 2, list.height - 100, 0, -600)
        tryCompare(appBar, "height", appBar.collapsedHeight)
        compare(info.pages.height, pageHeight)
        verify(findItem(appBar, "scanTabBar").visible)
        const scrolled = list.contentY
        mouseWheel(list, list.width / 2, list.height - 100, 0, 120)
        tryVerify(() => list.contentY < scrolled && appBar.height > appBar.collapsedHeight)
        verify(list.contentY > 0)
        backHome()
    }

    // A failed question shows its message in place of the page; shown again, the page
    // asks again.
    function test_failedQuestion() {
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("question.png", "png"))
        const info = screen.view
        ScanFakes.answerWithStatus(500)
        mouseClick(findItem(info.appBar, "customTap1"))
        tryVerify(() => { const e = findItem(info.pages.currentItem, "choiceError"); return e !== null && e.visible }, 5000)
        compare(findItem(info.pages.currentItem, "choiceError").text, "Something went wrong, please try again later.")

        ScanFakes.answerWith("Healthy enough.")
        mouseClick(findItem(info.appBar, "customTap0"))
        // The question's page leaves with the view.
        tryVerify(() => findItem(info.pages, "choiceResult0") === null)
        mouseClick(findItem(info.appBar, "customTap1"))
        tryVerify(() => { const a = findItem(info.pages.currentItem, "resultAnswer"); return a !== null && a.text === "Healthy enough." }, 5000)
        compare(ScanFakes.choicesAsked(), [-1, 0, 0])
        backHome()
    }

    // The heart saves the scan (pink, "Remove from favorites") and removes it again.
    function test_saveButton() {
        const app = openApp()
        const picture = ScanFakes.writePicture("saved.png", "png")
        const screen = openResult(app, picture)
        const button = screen.view.saveButton
        tryVerify(() => button.visible && screen.view.saveButton.mapToItem(screen, 0, 0).x < screen.width - button.width)
        compare(button.toolTipText, "Save to favorites")
        compare(button.Accessible.name, "Save to favorites")
        verify(findItem(button, "favoriteFilledIcon") === null)

        // Hovered: the tooltip shows, and follows the heart.
        mouseMove(button)
        tryVerify(() => button.toolTip.visible)
        compare(button.toolTip.text, "Save to favorites")
        mouseClick(button)
        tryCompare(button, "toolTipText", "Remove from favorites")
        verify(screen.scan.isFavorite)
        tryCompare(button.toolTip, "text", "Remove from favorites")
        const heart = findItem(button, "favoriteFilledIcon")
        verify(heart !== null && heart.visible)
        verify(Qt.colorEqual(heart.color, "#E91E63"))
        // The tooltip lies beside the heart, not over the share button stacked above it,
        // whose first click then shares.
        const share = findItem(screen, "shareFoodScanningResultButton")
        const tip = button.toolTip.contentItem
        const tipBox = tip.mapToItem(screen, 0, 0, tip.width, tip.height)
        const shareBox = share.mapToItem(screen, 0, 0, share.width, share.height)
        verify(tipBox.x + tipBox.width <= shareBox.x || shareBox.x + shareBox.width <= tipBox.x
               || tipBox.y >= shareBox.y + shareBox.height, "the tooltip clears the share button")
        mouseClick(share)
        const sharing = () => visibleItem(app.contentItem.parent, "shareWithState")
        tryVerify(() => sharing() !== null, 2000, "one click shares")
        sharing().dismissed()
        tryVerify(() => sharing() === null)

        mouseMove(button)
        mouseClick(button)
        tryCompare(button, "toolTipText", "Save to favorites")
        verify(!screen.scan.isFavorite)
        backHome()
    }

    // A save that fails says why in a snack bar, and the heart stays empty.
    function test_failedSave() {
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("unsaved.png", "png"))
        verify(ScanFakes.blockPictureCopies(true))
        const button = screen.view.saveButton
        tryVerify(() => Math.abs(button.mapToItem(screen, 0, 0).x + button.width + 16 - screen.width) < 1, 3000)
        mouseClick(button)
        tryVerify(() => Builders.snackBarOf(app) !== null, 5000)
        compare(Builders.snackBarOf(app).text, "Not able to save files to local device storage.")
        verify(!screen.scan.isFavorite)
        compare(button.toolTipText, "Save to favorites")
        verify(ScanFakes.blockPictureCopies(false))
        backHome()
    }

    // A picture gone by the time the answers show: the broken-image icon in the header,
    // the answer below it.
    function test_missingPicture() {
        ScanFakes.answerSlowly("Still here.", 600)
        const app = openApp()
        const picture = ScanFakes.writePicture("gone.png", "png")
        Navigator.push(Routes.foodScanResult, picture)
        const screen = resultScreen(app)
        verify(ScanFakes.removeFile(picture))
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        waitForRendering(screen)
        verify(visibleItem(screen, "brokenImageIcon") !== null)
        verify(visibleItem(screen, "scanPicture") === null)
        tryVerify(() => { const a = visibleItem(screen, "resultAnswer"); return a !== null && a.text === "Still here." })
        backHome()
    }

    // ---- the diet verdict ----------------------------------------------------------------

    // With a diet switch on, the overview shows the verdict above the answer: its colour
    // says which kind, its lines say why, in the interface's language; the model's words
    // stay plain text. A verdict that cannot be read is "not sure"; one that fails shows
    // nothing and leaves the overview and the questions alone.
    function test_verdictBanner_data() {
        const notFit = '{"verdict":"does_not_fit","reasons":[{"item":"<b>Bacon</b>","because":"pork","certain":true}]}'
        const unsure = '{"verdict":"unsure","reasons":[{"item":"Gelatin","because":"","certain":false}]}'
        return [
            { tag: "fits", arabic: false, answer: '{"verdict":"fits","reasons":[]}', kind: "fits", text: "Fits your diet" },
            { tag: "fits, Arabic", arabic: true, answer: '```json\n{"verdict":"fits","reasons":[]}\n```', kind: "fits",
              text: "يناسب نظامك الغذائي" },
            { tag: "not for you", arabic: false, answer: notFit, kind: "does_not_fit", text: "Not for you: <b>Bacon</b> (pork)" },
            { tag: "not for you, Arabic", arabic: true, answer: notFit, kind: "does_not_fit", text: "ليس لك: <b>Bacon</b> (pork)" },
            { tag: "not sure", arabic: false, answer: unsure, kind: "unsure", text: "Not sure: may contain Gelatin" },
            { tag: "not sure, Arabic", arabic: true, answer: unsure, kind: "unsure", text: "غير متأكد: قد يحتوي على Gelatin" },
            { tag: "unreadable", arabic: false, answer: "Looks fine to me!", kind: "unsure", text: "Not sure" },
            { tag: "failed", arabic: false, status: 500 },
            { tag: "failed, Arabic", arabic: true, status: 503 }
        ]
    }

    function test_verdictBanner(data) {
        GeneralSettings.setLanguage(data.arabic)
        MealsSettings.isVegan = true
        if (data.status)
            ScanFakes.failVerdictWith(data.status)
        else
            ScanFakes.answerVerdictWith(data.answer)
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("verdict.png", "png"))
        const info = screen.view
        const banner = findItem(info, "dietVerdictBanner")
        verify(banner !== null)
        if (data.status) {
            tryVerify(() => screen.scan.verdict.failed, 5000)
            verify(!banner.visible)
            compare(findItem(info, "overviewResult").text, "## Koshari\n\nRice, lentils and **pasta**.")
            // The questions are asked as ever.
            ScanFakes.answerWith("Healthy enough.")
            mouseClick(findItem(info.appBar, "customTap1"))
            tryVerify(() => { const a = findItem(info.pages.currentItem, "resultAnswer"); return a !== null && a.text === "Healthy enough." }, 5000)
        } else {
            tryVerify(() => banner.visible, 5000)
            compare(banner.kind, data.kind)
            const label = findItem(banner, "dietVerdictText")
            compare(label.text, data.text)
            compare(label.textFormat, Text.PlainText)
            compare(banner.Accessible.name, data.text)
            const fills = { fits: Theme.successContainer, does_not_fit: Theme.dangerContainer, unsure: Theme.warningContainer }
            verify(Qt.colorEqual(banner.color, fills[data.kind]))
            // Above the overview's note, which is still there.
            const note = findItem(info, "resultNote")
            verify(banner.mapToItem(info, 0, banner.height).y <= note.mapToItem(info, 0, 0).y)
            compare(findItem(info, "overviewResult").text, "## Koshari\n\nRice, lentils and **pasta**.")
        }
        compare(ScanFakes.verdictRequestCount(), 1)
        MealsSettings.resetMealsSettings()
        backHome()
    }

    // Nothing to judge against, nothing asked.
    function test_noVerdictWithoutChoices() {
        const app = openApp()
        const screen = openResult(app, ScanFakes.writePicture("plain.png", "png"))
        wait(200)
        compare(ScanFakes.verdictRequestCount(), 0)
        verify(screen.scan.verdict.idle)
        verify(!findItem(screen.view, "dietVerdictBanner").visible)
        backHome()
    }

    // The buttons slide in from beyond the end edge: the left one in Arabic.
    function test_arabicButtonsFromTheLeft() {
        GeneralSettings.setLanguage(true)
        const app = openApp()
        const picture = ScanFakes.writePicture("arabic.png", "png")
        Navigator.push(Routes.foodScanResult, picture)
        const screen = resultScreen(app)
        tryVerify(() => screen.view !== null && screen.view.objectName === "resultInfo", 5000)
        const button = screen.view.saveButton
        // Before the entry: beyond the left edge.
        verify(button.mapToItem(screen, 0, 0).x < 0)
        tryVerify(() => Math.abs(button.mapToItem(screen, 0, 0).x - 16) < 1, 3000)
        compare(button.toolTipText, "حفظ في المفضلات")
        backHome()
    }
}
