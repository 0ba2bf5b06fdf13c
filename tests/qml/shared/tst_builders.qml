import QtQuick
import QtQuick.Controls
import QtTest
import Pantrova.Core
import Pantrova.Builders
import Pantrova.Widgets
import Pantrova.Home
import Pantrova.App

// The helpers screens call, driven in the real shell window.
TestCase {
    id: testCase
    name: "Builders"
    when: windowShown

    Component {
        id: appComponent
        App {}
    }

    Component {
        id: narrowWindow
        Window {
            width: 200
            height: 400
            visible: true
            property alias spot: spot
            Item { id: spot; anchors.fill: parent }
        }
    }

    Component {
        id: plainPage
        Rectangle {
            objectName: "slidPage"
            color: "tomato"
        }
    }

    function openApp() {
        const app = createTemporaryObject(appComponent, null, { width: 1000, height: 760 })
        verify(app !== null)
        waitForRendering(app.contentItem)
        return app
    }

    function init() {
        GeneralSettings.setLanguage(false)
    }

    function cleanup() {
        GeneralSettings.resetGeneralSettings()
    }

    // ---- snack bar ------------------------------------------------------------------

    function test_snackBarSizeAndPlace_data() {
        return [
            { tag: "5 characters", text: "Saved", width: 100 },
            { tag: "20 characters", text: "Added to favourites.", width: 170 },
            { tag: "100 characters", text: "x".repeat(100), width: 300 },
            // UTF-16 units, as the text's length is counted: 12 Arabic letters and an emoji.
            { tag: "Arabic and emoji", text: "تمت الإضافة!🍲", width: 119 }
        ]
    }

    function test_snackBarSizeAndPlace(data) {
        const app = openApp()
        const bar = Builders.showCustomSnackBar(data.text, app.contentItem)
        verify(bar !== null)
        tryCompare(bar, "opened", true)
        compare(bar.width, data.width)
        compare(bar.x, (1000 - data.width) / 2)
        // Bottom margin (H − 50) / 2 from the window's bottom edge.
        compare(bar.y + bar.height, 760 - (760 - 50) / 2)
        compare(bar.duration, 4000)
        const label = findChild(bar.contentItem.parent, "snackBarText") || bar.contentItem
        compare(label.text, data.text)
        compare(label.color, Qt.color("black"))
        // Announced as soon as it shows.
        compare(label.Accessible.role, Accessible.AlertMessage)
        compare(label.Accessible.name, data.text)
        compare(bar.background.color, Qt.color("#E6E0E0E0"))
        compare(bar.background.radius, 17)
        // Clicking it does not dismiss it.
        mouseClick(app.contentItem, 500, bar.y + bar.height / 2)
        verify(bar.opened)
    }

    function test_snackBarOnANarrowWindowStaysWhole() {
        const win = createTemporaryObject(narrowWindow, testCase)
        waitForRendering(win.contentItem)
        const bar = Builders.showCustomSnackBar("x".repeat(100), win.spot)
        tryCompare(bar, "opened", true)
        compare(bar.width, 200)
        compare(bar.x, 0)
        verify(bar.height > 24 + 20, "the text wraps instead of being cut")
        bar.dismissNow()
    }

    function test_secondSnackBarReplacesTheFirst() {
        const app = openApp()
        const first = Builders.showCustomSnackBar("First message", app)
        tryCompare(first, "opened", true)
        wait(1500)
        let firstClosed = false
        first.closed.connect(() => firstClosed = true)
        const second = Builders.showCustomSnackBar("First message", app.contentItem)
        // Gone at once, without waiting for its fade.
        verify(firstClosed)
        verify(second !== first)
        compare(Builders.snackBarOf(app.contentItem), second)
        // Past the moment the first would have left, the second still shows...
        wait(3000)
        verify(second.visible)
        // ...and it leaves after its own 4 seconds.
        tryVerify(() => Builders.snackBarOf(app) === null, 1500)
    }

    // ---- warning dialog -------------------------------------------------------------

    function openDialog(app, actions) {
        const state = { settled: false, value: "unset", count: 0 }
        const dialog = Builders.showCustomAlretDialog(app.contentItem, "Delete?", "- It goes for good.\n- Really.",
                                                      dialog => actions)
        verify(dialog !== null)
        dialog.finished.connect(value => {
            state.settled = true
            state.value = value
            ++state.count
        })
        tryCompare(dialog, "opened", true)
        return { dialog: dialog, state: state }
    }

    // The dialog is the window's, found there by its name, named for screen readers by its
    // question; it answers once and then is gone from the window.
    function test_dialogBelongsToTheWindowAndIsNamed() {
        const app = openApp()
        const opened = openDialog(app, [{ text: "Yes", value: true, objectName: "yes" }])
        compare(findChild(app, "customAlretDialog"), opened.dialog)
        const announced = opened.dialog.contentItem.parent
        compare(announced.Accessible.role, Accessible.Dialog)
        compare(announced.Accessible.name, "Delete?")
        mouseClick(findChild(opened.dialog.actionBar, "yes"))
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, true)
        tryVerify(() => findChild(app, "customAlretDialog") === null)
        compare(opened.state.count, 1)
    }

    // Escape closes the dialog with no answer, also over a pushed screen, which stays.
    function test_dialogEscapeYieldsNull_data() {
        return [{ tag: "on the home page", pushed: false }, { tag: "over a pushed screen", pushed: true }]
    }

    function test_dialogEscapeYieldsNull(data) {
        const app = openApp()
        if (data.pushed) {
            Navigator.push(Routes.mealsSettings)
            tryCompare(app.stack, "busy", false)
        }
        const opened = openDialog(app, [{ text: "Yes", value: true }, { text: "No", value: false }])
        keyClick(Qt.Key_Escape)
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, null)
        compare(Navigator.depth, data.pushed ? 2 : 1)
        // The next Escape is the screen's again.
        if (data.pushed) {
            tryVerify(() => findChild(app, "customAlretDialog") === null)
            keyClick(Qt.Key_Escape)
            tryCompare(Navigator, "depth", 1)
        }
    }

    function test_dialogActionsAlignment_data() {
        return [
            { tag: "one action: equal space around it", count: 1 },
            { tag: "two actions: at the end", count: 2 },
            { tag: "three actions: equal space around each", count: 3 }
        ]
    }

    function test_dialogActionsAlignment(data) {
        const app = openApp()
        const actions = []
        for (let i = 0; i < data.count; ++i)
            actions.push({ text: "Action " + i, value: i, objectName: "action" + i })
        const opened = openDialog(app, actions)
        const bar = opened.dialog.actionBar
        const items = []
        for (let i = 0; i < data.count; ++i)
            items.push(findChild(bar, "action" + i))
        tryVerify(() => items[0].width > 0)
        verify(!bar.stacked)
        if (data.count === 2) {
            compare(items[1].x + items[1].width, bar.width)
            compare(items[1].x - (items[0].x + items[0].width), bar.spacing)
        } else {
            // spaceAround: half a gap at each edge, a full gap (plus spacing) between.
            const edgeStart = items[0].x
            const edgeEnd = bar.width - (items[data.count - 1].x + items[data.count - 1].width)
            fuzzyCompare(edgeStart, edgeEnd, 0.5)
            verify(edgeStart > 20)
            for (let i = 1; i < data.count; ++i)
                fuzzyCompare(items[i].x - (items[i - 1].x + items[i - 1].width), 2 * edgeStart + bar.spacing, 0.5)
        }
        mouseClick(items[data.count - 1])
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, data.count - 1)
    }

    function test_dialogActionsStackWhenTheyDoNotFit() {
        const app = openApp()
        const label = "A rather long action label"
        const opened = openDialog(app, [{ text: label, value: 1, objectName: "a" }, { text: label, value: 2, objectName: "b" },
                                        { text: label, value: 3, objectName: "c" }])
        const bar = opened.dialog.actionBar
        tryVerify(() => bar.stacked)
        const a = findChild(bar, "a"), b = findChild(bar, "b")
        verify(b.y >= a.y + a.height)
        fuzzyCompare(a.x + a.width / 2, bar.width / 2, 0.5)
        opened.dialog.closeWith(false)
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, false)
    }

    function test_dialogKeysPressTheFocusedAction_data() {
        return [
            { tag: "Space", key: Qt.Key_Space, modifiers: Qt.NoModifier },
            { tag: "Enter", key: Qt.Key_Return, modifiers: Qt.NoModifier },
            { tag: "keypad Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier }
        ]
    }

    // Tab to an action, and the key presses it; the frame in the theme's focus colour shows
    // which one.
    function test_dialogKeysPressTheFocusedAction(data) {
        const app = openApp()
        const opened = openDialog(app, [{ text: "Yes", value: true, objectName: "yes" },
                                        { text: "No", value: false, objectName: "no" }])
        const bar = opened.dialog.actionBar
        const no = findChild(bar, "no")
        for (let i = 0; i < 4 && bar.focusedAction !== no; ++i)
            keyClick(Qt.Key_Tab)
        compare(bar.focusedAction, no)
        const frame = findChild(bar, "focusFrame")
        verify(frame.visible)
        compare(frame.border.color, Theme.focusFrame)
        keyClick(data.key, data.modifiers)
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, false)
    }

    function test_dialogOutsideTapYieldsNull() {
        const app = openApp()
        const opened = openDialog(app, [{ text: "Yes", value: true }, { text: "No", value: false }])
        mouseClick(app.contentItem, 10, 10)
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, null)
    }

    function test_dialogLooks() {
        const app = openApp()
        const opened = openDialog(app, [{ text: "OK", value: true }])
        const dialog = opened.dialog
        const icon = findChild(dialog.contentItem, "dialogIcon")
        compare(icon.name, "warning_rounded")
        compare(icon.size, 55)
        compare(icon.color, Qt.color("#F44336"))
        compare(findChild(dialog.contentItem, "dialogTitle").color, Qt.color("#F44336"))
        const content = findChild(dialog.contentItem, "dialogContent")
        compare(content.text, "- It goes for good.\n- Really.")
        compare(content.width, 500)
        dialog.closeWith(true)
        tryVerify(() => opened.state.settled)
        compare(opened.state.value, true)
    }

    // The page behind a dialog is dimmed in both themes, never lightened to grey.
    function test_dialogDimsThePage_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_dialogDimsThePage(data) {
        GeneralSettings.setThemeMode(data.dark)
        const app = openApp()
        tryCompare(Theme, "dark", data.dark)
        // A corner far from the dialog, once the theme's colours have stopped moving.
        const lightness = c => 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b
        const corner = image => lightness(image.pixel(5, image.height - 5))
        let was = -1
        tryVerify(() => {
            const now = corner(grabImage(app.contentItem))
            const settled = now === was
            was = now
            return settled
        })
        const opened = openDialog(app, [{ text: "OK", value: true }])
        waitForRendering(app.contentItem)
        tryVerify(() => corner(grabImage(app.contentItem)) < was - 0.02, 2000,
                  "the corner did not get darker than " + was)
        opened.dialog.closeWith(true)
        tryVerify(() => opened.state.settled)
    }

    // ---- slide transition -----------------------------------------------------------

    function test_slideEntersFromTheTrailingSide_data() {
        return [
            { tag: "English: from the right", arabic: false, sign: 1 },
            { tag: "Arabic: from the left", arabic: true, sign: -1 }
        ]
    }

    function test_slideEntersFromTheTrailingSide(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp()
        const stack = app.stack
        const ordinaryPushEnter = stack.pushEnter
        const ordinaryPopExit = stack.popExit
        const page = Builders.goToScreenWithSlideTransition(app.homePage, plainPage)
        verify(page !== null)
        compare(stack.currentItem, page)
        // Halfway through its 300 ms the page is on its way in from the trailing side.
        wait(150)
        verify(data.sign * page.x > 0.2 * stack.width, "x = " + page.x)
        verify(data.sign * page.x < 0.8 * stack.width, "x = " + page.x)
        tryCompare(page, "x", 0, 1000)
        // The navigator's next ordinary push is untouched.
        compare(stack.pushEnter, ordinaryPushEnter)

        stack.pop()
        wait(150)
        verify(data.sign * page.x > 0.2 * stack.width, "leaving x = " + page.x)
        tryCompare(stack, "busy", false, 1000)
        compare(stack.depth, 1)
        compare(stack.popExit, ordinaryPopExit)
    }

    // ---- picture picker -------------------------------------------------------------

    function test_imagePickerFilter() {
        const picker = Builders.myImagePicker(testCase)
        compare(picker.nameFilters.length, 1)
        const filter = picker.nameFilters[0]
        verify(filter.startsWith("Images ("), filter)
        for (const ext of ["jpg", "jpeg", "png", "bmp", "webp", "gif", "tif", "tiff", "apng"]) {
            verify(filter.indexOf("*." + ext + " ") >= 0, ext)
            verify(filter.indexOf("*." + ext.toUpperCase()) >= 0, ext)
        }
        picker.reject()
    }

    Component {
        id: openFileDialogComponent
        OpenFileDialog {}
    }
    Component {
        id: signalSpyComponent
        SignalSpy {}
    }

    // The dialog itself: what the user chose comes out as a local path.
    function test_openFileDialogGivesLocalPath() {
        const dialog = createTemporaryObject(openFileDialogComponent, testCase)
        const picked = createTemporaryObject(signalSpyComponent, testCase, { target: dialog, signalName: "picked" })
        // Qt's own dialog takes a chosen file only while it is closed, as the user's pick.
        const file = Qt.resolvedUrl("tst_builders.qml")
        dialog.selectedFile = file
        dialog.open()
        dialog.accept()
        tryCompare(picked, "count", 1)
        compare(picked.signalArguments[0][0], Platform.localFilePath(file))
        verify(picked.signalArguments[0][0].startsWith("/"))
    }

    // Its answer: null on cancel; the path as it is and the file's name on a choice. The
    // picker is the window's while it is open, and gone once it has answered.
    function test_imagePickerAnswers() {
        const app = openApp()
        const result = { settled: false, value: "unset" }
        const cancelled = Builders.myImagePicker(app)
        cancelled.finished.connect(v => { result.settled = true; result.value = v })
        compare(findChild(app, "imagePicker"), cancelled)
        cancelled.reject()
        tryVerify(() => result.settled)
        compare(result.value, null)
        tryVerify(() => findChild(app, "imagePicker") === null)

        const chosen = { settled: false, value: null }
        Builders.myImagePicker(app).finished.connect(v => { chosen.settled = true; chosen.value = v })
        findChild(app, "imagePicker").picked("/tmp/pantrova pictures/Koshari plate.WEBP")
        tryVerify(() => chosen.settled)
        compare(chosen.value.path, "/tmp/pantrova pictures/Koshari plate.WEBP")
        compare(chosen.value.name, "Koshari plate.WEBP")
        tryVerify(() => findChild(app, "imagePicker") === null)
    }

    function collectTexts(item, into) {
        if (item.text !== undefined && typeof item.text === "string" && item.visible)
            into.push(item.text)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            collectTexts(kids[i], into)
    }

    // Qt's own dialog, shown where the desktop offers none, speaks the interface's language:
    // the texts Qt has no Arabic for come from our catalogue.
    function test_imagePickerSpeaksArabic() {
        GeneralSettings.setLanguage(true)
        const app = openApp()
        const picker = Builders.myImagePicker(app)
        const texts = []
        tryVerify(() => {
            texts.length = 0
            collectTexts(app.contentItem.parent, texts)
            return texts.indexOf("التصفية") >= 0
        }, 5000, "the dialog's texts: " + texts.join(" | "))
        verify(texts.indexOf("Filter") < 0)
        picker.reject()
    }

    // Qt's own picker (where the desktop offers none) wears the theme: the dialog, its folder
    // bar and its current row are the theme's surfaces, and every row's name reads on its
    // background (WCAG AA), in both themes. Left alone it was white in a dark window, with
    // the current row white on pale blue.
    function test_imagePickerWearsTheTheme_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_imagePickerWearsTheTheme(data) {
        GeneralSettings.setThemeMode(data.dark)
        const app = openApp()
        tryCompare(Theme, "dark", data.dark)
        // The picker takes the window's colours as they are when it opens.
        tryCompare(Theme, "moving", false)
        const picker = Builders.myImagePicker(app)
        const overlay = app.overlayLayer
        let title = null
        tryVerify(() => (title = findByName(overlay, "dialogTitleBarLabel")) !== null && title.visible, 5000)
        const bar = title.parent.children[1]
        tryVerify(() => Qt.colorEqual(bar.background.color, Theme.surfaceContainerHighest))
        const luminance = c => {
            const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
        }
        const contrast = (a, b) => {
            const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x)
            return (hi + 0.05) / (lo + 0.05)
        }
        const list = findByName(overlay, "fileDialogListView")
        let popup = list.parent
        while (popup && !popup.background)
            popup = popup.parent
        verify(popup && Qt.colorEqual(popup.background.color, Theme.surfaceContainerHigh), "the dialog's own surface")
        tryVerify(() => list.count > 0)
        list.currentIndex = 0
        for (let i = 0; i < Math.min(list.count, 3); ++i) {
            const row = findByName(overlay, "fileDialogDelegate" + i)
            verify(row, "row " + i)
            tryVerify(() => contrast(row.icon.color, row.background.color) >= 4.5, 3000,
                      "row " + i + (row.highlighted ? " (current)" : "") + ": " + row.icon.color + " on "
                      + row.background.color + " is " + contrast(row.icon.color, row.background.color).toFixed(2) + ":1")
        }
        picker.reject()
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // ---- back button ----------------------------------------------------------------

    Component {
        id: pageWithBack
        Item {
            property alias plain: plain
            property alias onPicture: onPicture
            CustomBackButton { id: plain }
            CustomBackButton { id: onPicture; x: 60; withBackground: true }
        }
    }

    function test_backButton_data() {
        return [
            { tag: "English", arabic: false, tip: "Back" },
            { tag: "Arabic", arabic: true, tip: "رجوع" }
        ]
    }

    function test_backButton(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp()
        const page = Builders.goToScreenWithSlideTransition(app.homePage, pageWithBack)
        tryCompare(app.stack, "busy", false)
        compare(page.plain.ToolTip.text, data.tip)
        compare(page.plain.contentItem.name, "arrow_back_ios_rounded")
        compare(page.plain.contentItem.size, 28)
        compare(page.plain.background.color.a, 0)
        compare(page.onPicture.contentItem.color, Qt.color("black"))
        fuzzyCompare(page.onPicture.background.color.a, 0.5, 0.01)
        mouseClick(page.plain)
        tryCompare(app.stack, "depth", 1)
    }
}
