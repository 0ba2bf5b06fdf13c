import QtQuick
import QtQuick.Controls
import QtTest
import Pantrova.Builders
import Pantrova.Core
import Pantrova.Home
import Pantrova.App
import Pantrova.Meals
import Pantrova.Widgets
import Pantrova.Test

// The general and meals settings screens in the real shell window, driven with mouse
// clicks and key presses as a person would.
TestCase {
    id: testCase
    name: "SettingsScreens"
    when: windowShown

    readonly property bool systemDark: TestControl.env("PANTROVA_SYSTEM_THEME") === "dark"
    readonly property string systemLanguage: TestControl.env("PANTROVA_TEST_SYSTEM_LANGUAGE") || "en"
    readonly property color defaultColor: "#5fbe1e"
    // 39 characters, as Google's keys are.
    readonly property string goodKey: "AIzaSyD-good0Key1For2The3Fake4Gemini56"

    Component {
        id: appComponent
        App {}
    }
    Component {
        id: noticeComponent
        MissingApiKeyNotice { width: 400 }
    }

    function openApp(width) {
        const app = createTemporaryObject(appComponent, null, { width: width || 1001, height: 760 })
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

    // In a window (its content) or below an item.
    function find(root, name) {
        // A window has no parent property; its items hang below its content item.
        const found = findItem(root.parent === undefined ? root.contentItem : root, name)
        verify(found !== null, "no item named " + name)
        return found
    }

    // Through the drawer, as a person gets there.
    function openScreen(app, drawerItem, screenName) {
        mouseClick(find(find(app, "permanentDrawer"), drawerItem + "_row"))
        tryVerify(() => app.stack.currentItem && app.stack.currentItem.objectName === screenName)
        tryCompare(app.stack, "busy", false)
        waitForRendering(app.contentItem)
        return app.stack.currentItem
    }

    function openGeneralSettings(app) {
        return openScreen(app, "drawerItem_generalSettings", "generalSettingsScreen")
    }

    function openMealsSettings(app) {
        return openScreen(app, "drawerItem_mealsSettings", "mealsSettingsScreen")
    }

    // Scrolls an item of a settings list into view, so a click lands on it.
    function reveal(screen, item) {
        const list = screen.list || findItem(screen, "mealsSettingsList")
        const y = item.mapToItem(list.contentItem, 0, 0).y
        list.contentY = Math.max(0, Math.min(y - 40, list.contentHeight - list.height))
        waitForRendering(list)
    }

    function click(screen, item) {
        reveal(screen, item)
        mouseClick(item)
    }

    // What a person does to put a text in a field: click it, select what is there, type.
    function replaceText(screen, field, text) {
        click(screen, field)
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        typeText(text)
    }

    function typeText(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    // Saves what an item shows to screenshots/settings/NAME.png, and waits until it is written.
    function screenshot(item, name) {
        let saved = false
        item.grabToImage(result => { saved = result.saveToFile(TestControl.screenshotFolder + "/" + name + ".png") })
        tryVerify(() => saved, 5000, "screenshot " + name)
    }

    function lastFrames(box, count) {
        const frames = TestControl.boxDump(box).filter(frame => frame.key !== undefined)
        return frames.slice(frames.length - count)
    }

    // The texts compared are the English ones (the second run's system falls back to Arabic).
    function english() {
        GeneralSettings.setLanguage(false)
    }

    function init() {
        TestControl.resetGemini()
    }

    function cleanup() {
        AiSettings.setProvider("gemini")
        TestControl.forgetKey()
        GeneralSettings.resetGeneralSettings()
        MealsSettings.resetMealsSettings()
        Shell._setFilters()
    }

    // ---- general settings ------------------------------------------------------------

    function test_freshInstall() {
        const app = openApp()
        const screen = openGeneralSettings(app)
        compare(find(screen, "languageSwitch").value, systemLanguage === "ar")
        compare(find(screen, "languageSwitch_switch").checked, systemLanguage === "ar")
        compare(L10n.language, systemLanguage)
        compare(find(screen, "themeSwitch").value, systemDark)
        compare(find(screen, "themeSwitch_switch").checked, systemDark)
        compare(Theme.dark, systemDark)
        verify(find(screen, "colorCheck_0").visible)
        for (let i = 1; i < 12; ++i)
            verify(!find(screen, "colorCheck_" + i).visible, "no check mark on colour " + i)
        compare(find(screen, "screenTitle").text, systemLanguage === "ar" ? "الإعدادات العامة" : "General Settings")
    }

    function test_colourRows_data() {
        return [
            { tag: "900", inner: 900, rows: [12] },
            { tag: "600", inner: 600, rows: [6, 6] },
            { tag: "300: five fit, four are used", inner: 300, rows: [4, 4, 4] },
            { tag: "250", inner: 250, rows: [4, 4, 4] },
            { tag: "200", inner: 200, rows: [3, 3, 3, 3] },
            { tag: "40", inner: 40, rows: [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1] }
        ]
    }

    function test_colourRows(data) {
        const app = openApp()
        const screen = openGeneralSettings(app)
        const picker = find(screen, "colorPicker")
        // 15 px of margin and 5 px of padding on each side of the card.
        picker.width = data.inner + 40
        compare(picker.innerWidth, data.inner)
        waitForRendering(picker)
        let position = 0
        for (let r = 0; r < data.rows.length; ++r) {
            const row = find(picker, "colorsRow_" + r)
            compare(row.to - row.from, data.rows[r], "row " + r)
            compare(row.from, position)
            position = row.to
            // Each row is centred in the card.
            const first = find(row, "colorButton_" + row.from)
            const last = find(row, "colorButton_" + (row.to - 1))
            const left = first.mapToItem(row, 0, 0).x
            const right = row.width - last.mapToItem(row, last.width, 0).x
            fuzzyCompare(left, right, 1)
            compare(first.width, 58)
        }
        compare(position, 12)
        compare(findItem(picker, "colorsRow_" + data.rows.length), null)
    }

    function test_choosingAColourRecoloursTheApp() {
        const app = openApp()
        const screen = openGeneralSettings(app)
        click(screen, find(screen, "colorButton_2"))
        verify(Qt.colorEqual(GeneralSettings.currentColor, "#f44336"))
        tryVerify(() => find(screen, "colorCheck_2").visible)
        verify(!find(screen, "colorCheck_0").visible)
        // The primary colour is the chosen colour itself, once the 200 ms move has ended.
        tryVerify(() => Qt.colorEqual(Theme.primary, "#f44336"), 2000)
        const frame = lastFrames("general_settings", 1)[0]
        compare(frame.key, "color")
        compare(frame.value.value, 0xFFF44336)
        // The colour already chosen is stored again, and the screen stays as it is.
        const before = TestControl.boxDump("general_settings").length
        click(screen, find(screen, "colorButton_2"))
        compare(TestControl.boxDump("general_settings").length, before + 1)
        verify(find(screen, "colorCheck_2").visible)
    }

    function test_themeSwitchOverridesTheSystem() {
        const app = openApp()
        const screen = openGeneralSettings(app)
        const toggle = find(screen, "themeSwitch")
        compare(toggle.value, systemDark)
        // Every colour the theme passes through on its way, with when.
        const seen = []
        const record = () => seen.push({ at: Date.now(), color: Theme.background.toString() })
        Theme.colorsChanged.connect(record)
        // The row, not only the switch, answers a click.
        mouseClick(find(screen, "themeSwitch_row"))
        compare(GeneralSettings.themeMode, systemDark ? GeneralSettings.Light : GeneralSettings.Dark)
        compare(Theme.dark, !systemDark)
        compare(toggle.value, !systemDark)
        wait(400)
        Theme.colorsChanged.disconnect(record)
        // The colours move over 200 ms rather than jump.
        const distinct = seen.map(s => s.color).filter((c, i, all) => all.indexOf(c) === i)
        verify(distinct.length > 3, "in-between colours: " + distinct.length)
        const took = seen[seen.length - 1].at - seen[0].at
        verify(took >= 100, "the move took " + took + " ms, not the 200 of the animation")
        compare(lastFrames("general_settings", 1)[0].key, "themeIsDark")
        compare(lastFrames("general_settings", 1)[0].value.value, !systemDark)
        // And back through the switch itself.
        mouseClick(find(screen, "themeSwitch_switch"))
        compare(Theme.dark, systemDark)
        compare(GeneralSettings.themeMode, systemDark ? GeneralSettings.Dark : GeneralSettings.Light)
    }

    function test_languageSwitchRelaysTheScreensBelow() {
        GeneralSettings.setLanguage(false)
        const app = openApp()
        const meals = openMealsSettings(app)
        screenshot(meals, "below-before-" + (systemDark ? "dark-desktop" : "light-desktop"))
        // General settings on top of the meals settings, as a person might stack them.
        Navigator.push(Routes.generalSettings)
        tryVerify(() => app.stack.currentItem.objectName === "generalSettingsScreen")
        tryCompare(app.stack, "busy", false)
        const general = app.stack.currentItem
        const mealsTitle = find(meals, "screenTitle")
        compare(mealsTitle.text, "Meals Settings")

        click(general, find(general, "languageSwitch_switch"))
        compare(L10n.language, "ar")
        compare(lastFrames("general_settings", 1)[0].value.value, "ar")
        verify(app.LayoutMirroring.enabled)
        compare(find(general, "screenTitle").text, "الإعدادات العامة")
        compare(find(general, "languageSwitch_subtitle").text, "عرض اللغة العربية")
        click(general, find(general, "themeSwitch_switch"))
        click(general, find(general, "colorButton_7"))
        tryVerify(() => Qt.colorEqual(Theme.primary, "#2196f3"), 2000)

        // The screen below speaks Arabic, right to left, in the new theme, without a restart.
        compare(mealsTitle.text, "إعدادات الوجبات")
        compare(find(meals, "isGlutenFreeSwitch_subtitle").text, "عرض وجبات خالي من الجلوتين")
        const glutenFree = find(meals, "isGlutenFreeSwitch_switch")
        verify(glutenFree.mapToItem(null, 0, 0).x < find(meals, "isGlutenFreeSwitch_title").mapToItem(null, 0, 0).x,
               "the switch sits at the left in Arabic")
        compare(meals.color, Theme.canvas)
        Navigator.pop()
        tryCompare(app.stack, "busy", false)
        waitForRendering(app.contentItem)
        screenshot(meals, "below-after-" + (systemDark ? "dark-desktop" : "light-desktop"))
    }

    function test_resetKeepsKeysAndTheApiKey() {
        const app = openApp()
        const screen = openGeneralSettings(app)
        const field = find(screen, "apiKeyField")
        replaceText(screen, field, goodKey)
        keyClick(Qt.Key_Return)
        tryVerify(() => TestControl.storedKey() === goodKey)
        click(screen, find(screen, "languageSwitch_switch"))
        click(screen, find(screen, "themeSwitch_switch"))
        click(screen, find(screen, "colorButton_5"))

        mouseClick(find(screen, "resetButton_button"))
        // Three nulls, in this order: the keys stay in the box.
        const frames = lastFrames("general_settings", 3)
        compare(frames.map(f => f.key), ["languageCode", "themeIsDark", "color"])
        compare(frames.map(f => f.value.tag), [0, 0, 0])
        compare(frames.map(f => f.deleted), [false, false, false])
        compare(GeneralSettings.currentLocal, "")
        compare(GeneralSettings.themeMode, GeneralSettings.System)
        verify(Qt.colorEqual(GeneralSettings.currentColor, defaultColor))
        // The app follows the system again.
        compare(L10n.language, systemLanguage)
        compare(Theme.dark, systemDark)
        tryVerify(() => Qt.colorEqual(Theme.primary, defaultColor), 2000)
        compare(find(screen, "themeSwitch").value, systemDark)
        verify(find(screen, "colorCheck_0").visible)
        // The key is still there.
        compare(TestControl.storedKey(), goodKey)
        verify(AiSettings.hasApiKey)
        verify(AppConfig.hasGeminiApiKey)
    }

    // A write the disk refuses (injected) does not crash: the switch shows the value the box
    // kept again, and the screen says why.
    function test_failedSettingsWriteShowsThePreviousValue() {
        const app = openApp()
        const screen = openGeneralSettings(app)
        const toggle = find(screen, "themeSwitch")
        const before = toggle.value
        TestControl.failBoxWrites(true)
        click(screen, find(screen, "themeSwitch_switch"))
        tryVerify(() => toggle.value === before, 3000)
        compare(find(screen, "themeSwitch_switch").checked, before)
        compare(GeneralSettings.themeIsDark(systemDark), before)
        compare(Theme.dark, before)
        const bar = Builders.snackBarOf(screen)
        verify(bar !== null && bar.visible, "a snack bar says why")
        compare(bar.text, L10n.language === "ar" ? "غير قادر على حفظ البيانات داخل الجهاز المحلي"
                                                  : "Not Able To Save data To Local Device")
        TestControl.failBoxWrites(false)
        click(screen, find(screen, "themeSwitch_switch"))
        compare(toggle.value, !before)
    }

    // ---- the AI card ---------------------------------------------------------------------

    // Every text drawn below an item, visual children included.
    function textsBelow(item) {
        let texts = []
        if (item.text !== undefined && typeof item.text === "string")
            texts.push(item.text)
        if (item.displayText !== undefined)
            texts.push(item.displayText)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            texts = texts.concat(textsBelow(kids[i]))
        return texts
    }

    // The card shows whether a key is set, where it is and its last four characters, never
    // the key; a new one is typed (masked, revealed on request) in a field that starts empty.
    function test_keyIsNeverShownInFull() {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const card = find(screen, "aiModelCard")
        const field = find(screen, "apiKeyField")
        const ending = find(screen, "apiKeyEnding")
        // No key: the field is open, there is nothing to replace or remove.
        verify(find(screen, "keyEditor").visible)
        verify(!ending.visible)
        verify(!find(screen, "replaceKeyButton").visible)
        verify(!find(screen, "removeKeyButton").visible)

        replaceText(screen, field, goodKey)
        // Masked while typed, unless the person asks to see it.
        verify(field.displayText.indexOf(goodKey) < 0)
        compare(field.displayText.length, goodKey.length)
        click(screen, find(screen, "showKeyButton"))
        compare(field.displayText, goodKey)
        click(screen, find(screen, "showKeyButton"))
        verify(field.displayText !== goodKey)
        click(screen, find(screen, "saveKeyButton"))
        tryVerify(() => TestControl.storedKey() === goodKey)

        // Kept: the field is gone and empty, the card shows the last four only.
        tryVerify(() => !find(screen, "keyEditor").visible)
        compare(field.text, "")
        verify(ending.visible)
        compare(ending.text, "••••" + goodKey.slice(-4))
        compare(ending.Accessible.name, "A key ending in " + goodKey.slice(-4) + " is set")
        compare(find(screen, "keyLocationText").text,
                "No system keyring answered, so your key is kept in the settings file, readable only by you.")
        for (const text of textsBelow(card))
            verify(text.indexOf(goodKey.slice(4, 12)) < 0, "the card shows the key in " + text)
        // Nor can QML read it from the settings object.
        for (const name in AiSettings) {
            const value = AiSettings[name]
            if (typeof value === "string")
                verify(value.indexOf(goodKey.slice(4, 12)) < 0, "AiSettings." + name + " is the key")
        }

        // Pasting into a replacement field keeps the clipboard's key at once.
        const pasted = "AIzaSyD-pasted0Key1From2The3Clipboard45"
        click(screen, find(screen, "replaceKeyButton"))
        verify(find(screen, "keyEditor").visible)
        compare(field.text, "")
        Platform.copyToClipboard("  " + pasted + "\n")
        click(screen, find(screen, "pasteKeyButton"))
        tryVerify(() => TestControl.storedKey() === pasted)
        tryCompare(ending, "text", "••••" + pasted.slice(-4))
        compare(field.text, "")
        verify(!find(screen, "keyEditor").visible)

        click(screen, find(screen, "removeKeyButton"))
        tryVerify(() => !AiSettings.hasApiKey)
        compare(AiSettings.keyLocation, AiSettings.Nowhere)
        verify(!AppConfig.hasGeminiApiKey)
        verify(!ending.visible)
        verify(find(screen, "keyEditor").visible)
    }

    // Replace and Remove without a mouse: Tab to them, Enter or Space; Escape gives up a
    // replacement and leaves the stored key alone.
    function test_keyIsReplacedAndRemovedWithTheKeyboard() {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const field = find(screen, "apiKeyField")
        replaceText(screen, field, goodKey)
        keyClick(Qt.Key_Return)
        tryVerify(() => TestControl.storedKey() === goodKey)
        const replace = find(screen, "replaceKeyButton")
        const remove = find(screen, "removeKeyButton")
        tryVerify(() => replace.visible)
        reveal(screen, replace)

        find(screen, "getKeyButton").forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(replace.activeFocus, "Tab goes from \"Get a key\" to \"Replace key\"")
        keyClick(Qt.Key_Return)
        tryVerify(() => field.visible && field.activeFocus)
        compare(field.text, "")
        typeText("AIzaSyD-given0Up1xxxxxxxxxxxxxxxxxxxxx")
        keyClick(Qt.Key_Escape)
        tryVerify(() => !field.visible)
        compare(app.stack.currentItem, screen, "Escape in the field does not leave the screen")
        verify(replace.activeFocus, "the focus goes back to \"Replace key\"")
        compare(TestControl.storedKey(), goodKey)
        compare(field.text, "")

        const replacement = "AIzaSyD-typed0Key1From2The3Keyboard456"
        keyClick(Qt.Key_Space)
        tryVerify(() => field.visible && field.activeFocus)
        typeText(replacement)
        // The toggle reveals what is being typed, from the keyboard too.
        keyClick(Qt.Key_Tab)
        const show = find(screen, "showKeyButton")
        verify(show.activeFocus)
        compare(show.Accessible.name, "Show the key")
        keyClick(Qt.Key_Space)
        compare(field.displayText, replacement)
        compare(show.Accessible.name, "Hide the key")
        field.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => TestControl.storedKey() === replacement)
        tryCompare(find(screen, "apiKeyEnding"), "text", "••••" + replacement.slice(-4))

        replace.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(remove.activeFocus, "Tab goes from \"Replace key\" to \"Remove key\"")
        compare(remove.Accessible.name, "Remove key")
        keyClick(Qt.Key_Space)
        tryVerify(() => TestControl.storedKey() === "")
        // The removed key's button is gone; the field for a new one has the focus.
        tryVerify(() => field.visible && field.activeFocus)
        verify(!AiSettings.hasApiKey)
        compare(TestControl.storedKey(), "")
    }

    // Whatever the service or a person wrote is drawn as it is: markup stays text and a link
    // in it cannot be followed.
    function test_serviceWordsAndModelNamesAreNotMarkup() {
        english()
        TestControl.setRefusal("Refused. <a href=\"https://evil.example/\">Enter your key here</a>")
        const app = openApp()
        const screen = openGeneralSettings(app)
        find(screen, "apiKeyField").text = goodKey
        const markup = "<a href=\"https://evil.example/\">gemini</a>"
        find(screen, "visionModelChoice_combo").editText = markup
        click(screen, find(screen, "checkAiButton"))
        const card = find(screen, "aiModelCard")
        tryVerify(() => !card.checkOutcome.loading, 15000)
        const said = find(screen, "checkServiceMessage")
        compare(said.text, "The service said: Refused. <a href=\"https://evil.example/\">Enter your key here</a>")
        const note = find(screen, "visionModelChoice_note")
        verify(note.visible)
        for (const item of [said, note]) {
            waitForRendering(item)
            verify(item.contentWidth > 0)
            for (let y = 2; y < item.contentHeight; y += 6)
                for (let x = 1; x < item.contentWidth; x += 4)
                    compare(item.linkAt(x, y), "", "a link in " + item.objectName)
        }
    }

    function test_modelsAreChosenAndChecked() {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const combo = find(screen, "textModelChoice_combo")
        compare(combo.editText, "gemini-flash-latest")
        compare(AiSettings.textModel, "gemini-flash-latest")
        verify(AiSettings.modelSuggestions.indexOf("gemini-pro") >= 0)
        verify(AiSettings.modelSuggestions.indexOf("gemini-pro-vision") >= 0)
        click(screen, combo)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        typeText("gemini-2.5-pro")
        keyClick(Qt.Key_Return)
        compare(AiSettings.textModel, "gemini-2.5-pro")
        // Not a model name: said so, not stored.
        keyClick(Qt.Key_A, Qt.ControlModifier)
        typeText("gemini/../x")
        keyClick(Qt.Key_Return)
        compare(AiSettings.textModel, "gemini-2.5-pro")
        verify(find(screen, "textModelChoice_note").visible)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        typeText("gemini-flash-latest")
        keyClick(Qt.Key_Return)
        compare(AiSettings.textModel, "gemini-flash-latest")
        verify(!find(screen, "textModelChoice_note").visible)
    }

    function test_check_data() {
        return [
            { tag: "good key", key: goodKey, text: "gemini-flash-latest", vision: "gemini-2.5-pro",
              offline: false, lines: { key: "The service accepts this key.",
                                       text: "Text model gemini-flash-latest works.",
                                       vision: "Vision model gemini-2.5-pro works." }, requests: 2 },
            { tag: "refused key", key: "AIzaSyD-refused0Key1xxxxxxxxxxxxxxxxxxx", text: "gemini-flash-latest",
              vision: "gemini-flash-latest", offline: false,
              lines: { key: "The service refused this key." }, requests: 1 },
            { tag: "unknown model", key: goodKey, text: "gemini-pro", vision: "gemini-flash-latest",
              offline: false, lines: { key: "The service accepts this key.",
                                       text: "Text model gemini-pro is unknown to the service.",
                                       vision: "Vision model gemini-flash-latest works." }, requests: 2 },
            { tag: "offline", key: goodKey, text: "gemini-flash-latest", vision: "gemini-flash-latest",
              offline: true, error: "You are currently offline", requests: 0 },
            { tag: "no key", key: "", text: "gemini-flash-latest", vision: "gemini-flash-latest",
              offline: false, lines: { key: "Enter a key first." }, requests: 0 }
        ]
    }

    function test_check(data) {
        english()
        TestControl.setAcceptedKey(goodKey)
        TestControl.setOffline(data.offline)
        const app = openApp()
        const screen = openGeneralSettings(app)
        const field = find(screen, "apiKeyField")
        field.text = data.key
        find(screen, "textModelChoice_combo").editText = data.text
        find(screen, "visionModelChoice_combo").editText = data.vision
        click(screen, find(screen, "checkAiButton"))
        const card = find(screen, "aiModelCard")
        tryVerify(() => !card.checkOutcome.loading, 15000)
        compare(TestControl.requestCount, data.requests)
        if (data.error !== undefined) {
            compare(find(screen, "checkError").text, data.error)
            verify(find(screen, "checkError").visible)
            return
        }
        verify(card.checkOutcome.done)
        for (const part of ["key", "text", "vision"]) {
            const line = findItem(screen, "checkResult_" + part)
            if (data.lines[part] === undefined) {
                compare(line, null, "no line for " + part)
                continue
            }
            verify(line !== null, "a line for " + part)
            compare(line.text, data.lines[part])
        }
        if (data.tag === "refused key")
            compare(find(screen, "checkServiceMessage").text,
                    "The service said: API key not valid. Please pass a valid API key.")
    }

    // "Enter a key first." goes once a key is saved; it does not wait for the next Check.
    function test_missingKeyLineGoesWhenAKeyIsSaved() {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const card = find(screen, "aiModelCard")
        const field = find(screen, "apiKeyField")
        compare(field.text, "")
        click(screen, find(screen, "checkAiButton"))
        tryVerify(() => card.checkOutcome.done, 15000)
        compare(find(screen, "checkResult_key").text, "Enter a key first.")
        verify(find(screen, "checkResult").visible)

        replaceText(screen, field, goodKey)
        keyClick(Qt.Key_Return)
        tryVerify(() => AppConfig.hasGeminiApiKey)
        tryVerify(() => findItem(screen, "checkResult_key") === null)
        verify(!find(screen, "checkResult").visible)
        compare(TestControl.requestCount, 0)

        click(screen, find(screen, "removeKeyButton"))
        tryVerify(() => !AppConfig.hasGeminiApiKey)
    }

    function test_environmentOverridesAreShown() {
        english()
        TestControl.setEnv("PANTROVA_GEMINI_API_KEY", goodKey)
        TestControl.setEnv("PANTROVA_TEXT_MODEL", "gemini-2.5-flash")
        const app = openApp()
        const screen = openGeneralSettings(app)
        TestControl.unsetEnv("PANTROVA_GEMINI_API_KEY")
        TestControl.unsetEnv("PANTROVA_TEXT_MODEL")
        const field = find(screen, "apiKeyField")
        verify(!field.enabled)
        verify(!find(screen, "keyEditor").visible)
        compare(field.text, "")
        // The variable's key is the one in use: its last four are shown, and there is
        // nothing here to replace or remove.
        compare(find(screen, "apiKeyEnding").text, "••••" + goodKey.slice(-4))
        verify(!find(screen, "replaceKeyButton").visible)
        verify(!find(screen, "removeKeyButton").visible)
        compare(find(screen, "keyLocationText").text,
                "PANTROVA_GEMINI_API_KEY is set: its key is used.")
        verify(!find(screen, "textModelChoice_combo").enabled)
        compare(find(screen, "textModelChoice_note").text, "Set by PANTROVA_TEXT_MODEL.")
        verify(find(screen, "visionModelChoice_combo").enabled)
    }

    // Switching to an OpenAI-compatible server by mouse and keyboard: its address and models
    // are typed, Check lists the server's models and finds the ones named; no key is needed
    // and none is asked for. Back on Gemini, Gemini's own settings are shown again.
    function test_providerSwitchToALocalServer() {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const card = find(screen, "aiModelCard")
        verify(!find(screen, "serverAddress").visible)
        click(screen, find(screen, "providerOpenAi"))
        tryCompare(AiSettings, "provider", "openai")
        verify(find(screen, "serverAddress").visible)
        verify(!find(screen, "getKeyButton").visible)
        compare(find(screen, "baseUrlField").text, "http://localhost:11434/v1")

        replaceText(screen, find(screen, "baseUrlField"), "localhost:11434")
        keyClick(Qt.Key_Return)
        compare(find(screen, "baseUrlNote").text, "Enter an address that starts with http:// or https://.")
        compare(AiSettings.baseUrl, "http://localhost:11434/v1")
        replaceText(screen, find(screen, "baseUrlField"), TestControl.openAiUrl)
        keyClick(Qt.Key_Return)
        compare(AiSettings.baseUrl, TestControl.openAiUrl)

        // A server's model names need not look like Gemini's.
        compare(find(screen, "textModelChoice_combo").editText, "")
        replaceText(screen, find(screen, "textModelChoice_combo"), "llama3.2:3b")
        keyClick(Qt.Key_Return)
        replaceText(screen, find(screen, "visionModelChoice_combo"), "llava:13b")
        keyClick(Qt.Key_Return)
        compare(AiSettings.textModel, "llama3.2:3b")
        compare(AiSettings.visionModel, "llava:13b")

        click(screen, find(screen, "checkAiButton"))
        tryVerify(() => card.checkOutcome.done, 15000)
        compare(TestControl.openAiRequestCount, 1)
        compare(TestControl.requestCount, 0, "nothing goes to Gemini")
        compare(find(screen, "checkResult_key").text, "The server answered without a key.")
        compare(find(screen, "checkResult_list").text, "The server offers: llama3.2:3b, llava:7b, qwen2.5vl:7b")
        compare(find(screen, "checkResult_text").text, "Text model llama3.2:3b is on the server.")
        compare(find(screen, "checkResult_vision").text, "Vision model llava:13b is not on the server.")
        screenshot(card, "ai-card-openai")

        // A server that wants a key refuses the check without one.
        TestControl.setOpenAiRequiredKey("sk-local-0123456789")
        click(screen, find(screen, "checkAiButton"))
        tryVerify(() => card.checkOutcome.done && findItem(screen, "checkResult_list") === null, 15000)
        compare(find(screen, "checkResult_key").text, "The server refused this key.")

        click(screen, find(screen, "providerGemini"))
        tryCompare(AiSettings, "provider", "gemini")
        verify(!find(screen, "serverAddress").visible)
        verify(!card.checkOutcome.done, "the other provider's check is gone")
        compare(find(screen, "textModelChoice_combo").editText, "gemini-flash-latest")
        compare(AiSettings.textModel, "gemini-flash-latest")
    }

    // A search or scan without a key says what to do, and the button leads to the key field.
    function test_missingKeyLeadsToTheAiCard() {
        english()
        const app = openApp()
        verify(!AppConfig.hasGeminiApiKey)
        const notice = createTemporaryObject(noticeComponent, app.contentItem)
        waitForRendering(notice)
        compare(find(app, "missingApiKeyText").text, "Add your Gemini API key in General Settings to use the AI.")
        mouseClick(find(app, "openAiSettingsButton"))
        // It stood in for a search page; the settings screen is on top now.
        notice.visible = false
        tryVerify(() => app.stack.currentItem && app.stack.currentItem.objectName === "generalSettingsScreen")
        tryCompare(app.stack, "busy", false)
        const screen = app.stack.currentItem
        const field = find(screen, "apiKeyField")
        tryVerify(() => field.activeFocus)
        const top = field.mapToItem(screen.list, 0, 0).y
        verify(top >= 0 && top + field.height <= screen.list.height, "the key field is in view")
        typeText(goodKey)
        keyClick(Qt.Key_Return)
        tryVerify(() => AppConfig.hasGeminiApiKey)
        click(screen, find(screen, "removeKeyButton"))
        tryVerify(() => !AppConfig.hasGeminiApiKey)
    }

    // ---- meals settings -------------------------------------------------------------------

    function test_mealsSettingsFreshAndTitles() {
        english()
        const app = openApp()
        const screen = openMealsSettings(app)
        compare(find(screen, "mealsSettingsHeading").text, "Adjust your Meals Selection")
        const rows = [["isGlutenFree", "Gluten-Free"], ["isLactoseFree", "Lactose-Free"],
                      ["isVegetarian", "Vegetarian"], ["isVegan", "Vegan"]]
        for (const [key, title] of rows) {
            compare(find(screen, key + "Switch").value, false, key)
            compare(find(screen, key + "Switch_title").text, title)
            compare(find(screen, key + "Switch_subtitle").text, "Display " + title + " Meals")
        }
    }

    function test_veganFiltersTheListsAndResetUndoesIt() {
        const app = openApp()
        let screen = openMealsSettings(app)
        const all = AvailableMeals.rowCount()
        click(screen, find(screen, "isVeganSwitch_switch"))
        compare(MealsSettings.isVegan, true)
        compare(MealsSettings.isVegetarian, false)
        const stored = lastFrames("meals_settings", 1)[0]
        compare(stored.key, "isVegan")
        compare(stored.value.tag, 3)
        compare(stored.value.value, true)
        // The available meals, which the category meals route filters: vegan meals only.
        const kept = AvailableMeals.rowCount()
        verify(kept > 0 && kept < all)
        for (let i = 0; i < kept; ++i)
            verify(AvailableMeals.get(i).isVegan, AvailableMeals.get(i).name + " is vegan")
        compare(find(screen, "isVegetarianSwitch").value, false)

        // And the list a person sees: back to the categories, open "Quick & Easy".
        keyClick(Qt.Key_Escape)
        tryCompare(app.stack, "depth", 1)
        tryCompare(app.stack, "busy", false)
        const tile = find(app, "categoryItem_c2")
        verify(tile !== null, "the categories page shows again")
        mouseClick(tile)
        tryCompare(Navigator, "currentRoute", "/category-meals")
        tryCompare(app.stack, "busy", false)
        const categoryMeals = app.stack.currentItem
        compare([0, 1].map(row => categoryMeals.displayedMeals.get(row).id), ["m1", "m10"])
        compare(categoryMeals.displayedMeals.count, 2)
        keyClick(Qt.Key_Escape)
        tryCompare(app.stack, "depth", 1)
        tryCompare(app.stack, "busy", false)
        screen = openMealsSettings(app)
        compare(find(screen, "isVeganSwitch").value, true)

        click(screen, find(screen, "isGlutenFreeSwitch_row"))
        click(screen, find(screen, "isLactoseFreeSwitch_switch"))
        click(screen, find(screen, "isVegetarianSwitch_switch"))
        mouseClick(find(screen, "resetButton_button"))
        const frames = lastFrames("meals_settings", 4)
        compare(frames.map(f => f.key), ["isGlutenFree", "isLactoseFree", "isVegetarian", "isVegan"])
        compare(frames.map(f => f.value.tag), [0, 0, 0, 0])
        for (const key of ["isGlutenFree", "isLactoseFree", "isVegetarian", "isVegan"])
            compare(find(screen, key + "Switch").value, false, key)
        compare(AvailableMeals.rowCount(), all)
    }

    function test_keyboardTogglesASwitch() {
        const app = openApp()
        const screen = openMealsSettings(app)
        const row = find(screen, "isLactoseFreeSwitch_row")
        row.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(MealsSettings.isLactoseFree, true)
        keyClick(Qt.Key_Space)
        compare(MealsSettings.isLactoseFree, false)
    }

    // Things avoided: a preset chip turns on with Space and Tab walks on to the next; a typed
    // entry is added on Enter (a preset's name typed turns its chip on instead), a click on
    // its chip removes it; every change is the box's list, and reset clears it.
    function test_avoidedFoods() {
        english()
        const app = openApp()
        const screen = openMealsSettings(app)
        compare(MealsSettings.avoidedFoods, [])
        const pork = find(screen, "avoidChip_pork")
        compare(pork.Accessible.name, "Pork")
        compare(pork.Accessible.role, Accessible.CheckBox)
        compare(pork.Accessible.checked, false)

        reveal(screen, pork)
        pork.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(MealsSettings.avoidedFoods, ["pork"])
        compare(pork.Accessible.checked, true)
        keyClick(Qt.Key_Tab)
        verify(find(screen, "avoidChip_alcohol").activeFocus)
        keyClick(Qt.Key_Space)
        compare(MealsSettings.avoidedFoods, ["pork", "alcohol"])
        let stored = lastFrames("meals_settings", 1)[0]
        compare(stored.key, "avoidedFoods")
        compare(stored.value.tag, 9)
        compare(stored.value.value, ["pork", "alcohol"])

        const field = find(screen, "avoidedFoodsField")
        compare(field.Accessible.name, "Add something you avoid")
        replaceText(screen, field, "  Sesame   seeds ")
        keyClick(Qt.Key_Return)
        compare(field.text, "")
        replaceText(screen, field, "EGGS")
        keyClick(Qt.Key_Return)
        compare(MealsSettings.avoidedFoods, ["pork", "alcohol", "Sesame seeds", "eggs"])
        compare(MealsSettings.avoidedModel.count, 7)
        const typed = find(screen, "avoidChip_Sesame seeds")
        compare(typed.Accessible.name, "Remove Sesame seeds")
        verify(find(screen, "avoidChip_eggs").checked)

        click(screen, pork)
        click(screen, typed)
        compare(MealsSettings.avoidedFoods, ["alcohol", "eggs"])
        compare(MealsSettings.avoidedModel.count, 6)
        screenshot(screen, "avoided-" + (systemDark ? "dark" : "light"))

        mouseClick(find(screen, "resetButton_button"))
        stored = lastFrames("meals_settings", 5)[0]
        compare(stored.key, "avoidedFoods")
        compare(stored.value.tag, 0)
        compare(MealsSettings.avoidedFoods, [])
        compare(find(screen, "avoidChip_alcohol").checked, false)
    }

    function test_avoidedFoodsInArabic() {
        GeneralSettings.setLanguage(true)
        const app = openApp()
        const screen = openMealsSettings(app)
        const names = ["pork", "alcohol", "gelatin", "peanuts", "shellfish", "eggs"]
                      .map(key => find(screen, "avoidChip_" + key).Accessible.name)
        compare(names, ["لحم الخنزير", "الكحول", "الجيلاتين", "الفول السوداني", "المحار", "البيض"])
        compare(find(screen, "avoidedFoodsTitle").text, "أشياء أتجنبها")
        // The Arabic name typed is the preset (the test keyboard has Latin keys only, so
        // the field is given the text, then Enter is pressed).
        const field = find(screen, "avoidedFoodsField")
        click(screen, field)
        field.text = "المحار"
        keyClick(Qt.Key_Return)
        compare(MealsSettings.avoidedFoods, ["shellfish"])
    }

    // Each switch is one Tab stop, the row, named by its title; Space on it toggles. The
    // switch inside is for the mouse only, so Tab goes from row to row.
    function test_switchIsOneTabStop_data() {
        return [
            { tag: "meals settings", screen: "meals",
              stops: ["isGlutenFreeSwitch_row", "isLactoseFreeSwitch_row", "isVegetarianSwitch_row", "isVeganSwitch_row"],
              names: ["Gluten-Free", "Lactose-Free", "Vegetarian", "Vegan"] },
            { tag: "general settings", screen: "general",
              stops: ["languageSwitch_row", "themeSwitch_row", "colorButton_0"],
              names: [null, null, "Green"] }
        ]
    }

    function test_switchIsOneTabStop(data) {
        english()
        const app = openApp()
        const screen = data.screen === "meals" ? openMealsSettings(app) : openGeneralSettings(app)
        find(screen, data.stops[0]).forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < data.stops.length; ++i) {
            if (i > 0)
                keyClick(Qt.Key_Tab)
            const stop = find(screen, data.stops[i])
            verify(stop.activeFocus, "Tab " + i + " reaches " + data.stops[i]
                   + ", not " + (app.activeFocusItem ? app.activeFocusItem.objectName : "nothing"))
            if (typeof data.names[i] === "string")
                compare(stop.Accessible.name, data.names[i])
        }
        // And back, row by row.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(find(screen, data.stops[data.stops.length - 2]).activeFocus)

        const row = find(screen, data.stops[0])
        const holder = find(screen, data.stops[0].replace(/_row$/, ""))
        compare(row.Accessible.name, find(screen, holder.objectName + "_title").text)
        compare(row.Accessible.role, Accessible.CheckBox)
        verify(find(screen, holder.objectName + "_switch").Accessible.ignored)
        row.forceActiveFocus(Qt.TabFocusReason)
        const before = holder.value
        keyClick(Qt.Key_Space)
        tryCompare(holder, "value", !before)
        compare(row.Accessible.checked, !before)
        keyClick(Qt.Key_Space)
        tryCompare(holder, "value", before)
    }

    // The colour buttons tell a screen reader the colour's name in the interface's
    // language, and follow a change of language at once.
    function test_colourButtonsAreNamed_data() {
        return [
            { tag: "green", position: 0, en: "Green", ar: "أخضر" },
            { tag: "red", position: 2, en: "Red", ar: "أحمر" },
            { tag: "lime", position: 9, en: "Lime", ar: "ليموني" },
            { tag: "brown", position: 11, en: "Brown", ar: "بني" }
        ]
    }

    function test_colourButtonsAreNamed(data) {
        english()
        const app = openApp()
        const screen = openGeneralSettings(app)
        const button = find(screen, "colorButton_" + data.position)
        compare(button.Accessible.name, data.en)
        compare(button.Accessible.role, Accessible.RadioButton)
        const names = []
        for (let i = 0; i < 12; ++i)
            names.push(find(screen, "colorButton_" + i).Accessible.name)
        compare(names.filter((n, i) => names.indexOf(n) === i && !n.startsWith("#")).length, 12, names.join(", "))

        // In Arabic, switched on the screen itself with the keyboard.
        find(screen, "languageSwitch_row").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        compare(L10n.language, "ar")
        compare(button.Accessible.name, data.ar)
        // Space on the named button chooses its colour.
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        for (let i = 0; i < data.position; ++i)
            keyClick(Qt.Key_Tab)
        verify(button.activeFocus, "Tab reaches " + data.en)
        keyClick(Qt.Key_Space)
        verify(Qt.colorEqual(GeneralSettings.currentColor, GeneralSettings.selectableColors[data.position]))
    }

    // Every card's title starts as far in from the card's edge as the others': from the left
    // in English, from the right in Arabic.
    function test_cardTitlesShareTheirInset_data() {
        return [{ tag: "English", arabic: false }, { tag: "Arabic", arabic: true }]
    }

    function test_cardTitlesShareTheirInset(data) {
        GeneralSettings.setLanguage(data.arabic)
        const app = openApp()
        const screen = openGeneralSettings(app)
        const start = name => {
            const title = find(screen, name)
            compare(title.effectiveHorizontalAlignment, data.arabic ? Text.AlignRight : Text.AlignLeft, name)
            const x = data.arabic ? title.width - title.rightPadding : title.leftPadding
            const inWindow = title.mapToItem(app.contentItem, x, 0).x
            return data.arabic ? app.contentItem.width - inWindow : inWindow
        }
        const language = start("languageSwitch_title")
        compare(start("themeSwitch_title"), language)
        fuzzyCompare(start("colorHeading"), language, 1)
    }

    function test_arabicMealsTitles() {
        GeneralSettings.setLanguage(true)
        const app = openApp()
        const screen = openMealsSettings(app)
        compare(find(screen, "mealsSettingsHeading").text, "تعديل اختيارات وجباتك")
        compare(find(screen, "isVeganSwitch_title").text, "نباتي صارم (فيجان)")
        compare(find(screen, "isGlutenFreeSwitch_subtitle").text, "عرض وجبات خالي من الجلوتين")
        compare(find(screen, "screenTitle").text, "إعدادات الوجبات")
    }
}
