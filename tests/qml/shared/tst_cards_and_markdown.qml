import QtQuick
import QtQuick.Controls
import QtTest
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.Home

// Cards sinking under the pointer, the titled answer card, and the Markdown answer view's
// direction, size and inertness.
Item {
    id: scene
    width: 800
    height: 600

TestCase {
    id: testCase
    name: "CardsAndMarkdown"
    when: windowShown

    function init() {
        GeneralSettings.setLanguage(false)
    }

    function cleanup() {
        GeneralSettings.resetGeneralSettings()
    }

    Component {
        id: cardInList
        Flickable {
            width: 400
            height: 300
            contentHeight: 1000
            property alias card: card
            property int taps: 0
            CustomCard {
                id: card
                width: 400
                margin: 15
                elevation: 10
                tapAction: function () { ++parent.parent.taps }
                Text { text: "Koshari"; height: 80 }
            }
        }
    }

    Component {
        id: plainCard
        CustomCard {
            width: 300
            margin: 15
            padding: 5
            Text { text: "Dark theme"; height: 40 }
        }
    }

    function test_pressedCardSinksAndComesBack_data() {
        return [
            { tag: "released", cancel: false },
            { tag: "cancelled by a scroll", cancel: true }
        ]
    }

    function test_pressedCardSinksAndComesBack(data) {
        const list = createTemporaryObject(cardInList, scene)
        const card = list.card
        compare(card._elevation, 10)
        mousePress(card, 200, 50)
        compare(card._elevation, 5)
        if (data.cancel) {
            // A drag turns the press into a scroll: the list takes the pointer away.
            for (let y = 50; y >= -40; y -= 10)
                mouseMove(card, 200, y)
            tryCompare(card, "pressed", false)
            compare(card._elevation, 10)
            mouseRelease(card, 200, -40)
            compare(list.taps, 0)
        } else {
            mouseRelease(card, 200, 50)
            compare(list.taps, 1)
        }
        compare(card._elevation, 10)
        // Again, to be sure it does not drift.
        mouseClick(card, 200, 50)
        compare(card._elevation, 10)
    }

    function test_cardWithoutTapActionNeverChanges() {
        const card = createTemporaryObject(plainCard, scene)
        compare(card._elevation, 1)
        mousePress(card, 100, 30)
        compare(card.pressed, false)
        compare(card._elevation, 1)
        mouseRelease(card, 100, 30)
        compare(card._elevation, 1)
        // Margin outside, padding inside; the child spans the inner width.
        compare(card.implicitHeight, 40 + 2 * 5 + 2 * 15)
        compare(card.child.width, 300 - 2 * 5 - 2 * 15)
    }

    // A card reached with Tab wears the one focus frame, round its surface, in the theme's
    // colour and width; it goes when the focus does.
    function test_focusedCardIsFramed_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }

    function test_focusedCardIsFramed(data) {
        GeneralSettings.setThemeMode(data.dark)
        tryCompare(Theme, "dark", data.dark)
        wait(400) // the colour move is over
        const card = createTemporaryObject(plainCard, scene, { activeFocusOnTab: true })
        const other = createTemporaryObject(plainCard, scene, { y: 200, activeFocusOnTab: true })
        const frame = findChild(card, "focusFrame")
        const surface = findChild(card, "cardSurface")
        verify(!frame.visible)
        card.forceActiveFocus(Qt.TabFocusReason)
        verify(frame.visible)
        compare(frame.border.color, Theme.focusFrame)
        compare(frame.border.width, Theme.focusFrameWidth)
        compare(Qt.rect(frame.x, frame.y, frame.width, frame.height),
                Qt.rect(surface.x - frame.gap, surface.y - frame.gap,
                        surface.width + 2 * frame.gap, surface.height + 2 * frame.gap))
        // Drawn: the frame's colour on the line beside the surface, at mid-height.
        waitForRendering(card)
        const image = grabImage(card)
        const seen = image.pixel(frame.x + 1, card.height / 2)
        const want = Theme.focusFrame
        verify(Math.abs(seen.r - want.r) < 0.01 && Math.abs(seen.g - want.g) < 0.01 && Math.abs(seen.b - want.b) < 0.01,
               seen + " is not " + want)
        keyClick(Qt.Key_Tab)
        verify(other.activeFocus)
        verify(!frame.visible)
        verify(findChild(other, "focusFrame").visible)
    }

    Component {
        id: note
        NoteDescription {
            width: 500
            title: "Nutritional evaluation"
            icon: MaterialIcon { name: "fact_check_outlined"; size: 30 }
            CustomizedMarkdown { text: "**Balanced** meal." }
        }
    }

    function test_noteDescription() {
        const card = createTemporaryObject(note, scene)
        waitForRendering(card)
        compare(card.radius, 25)
        compare(card.padding, 20)
        compare(card.elevation, 5)
        const heading = findChild(card, "noteHeading")
        const blank = findChild(card, "noteBlankLine")
        const answer = findChild(card, "markdownText")
        // The empty grey line keeps one line's height between heading and answer.
        compare(blank.color, Qt.color("#757575"))
        verify(blank.height >= 16)
        const blankTop = blank.mapToItem(card, 0, 0).y
        const answerTop = answer.mapToItem(card, 0, 0).y
        compare(blankTop - (heading.mapToItem(card, 0, 0).y + heading.height), 15)
        compare(answerTop - (blankTop + blank.height), 10)
        compare(findChild(card, "noteTitle").font.pixelSize, 18)
        compare(findChild(card, "noteTitle").font.weight, Font.Bold)
        // It sinks like any card with an action.
        mousePress(card, 250, 20)
        compare(card._elevation, 2.5)
        mouseRelease(card, 250, 20)
        compare(card._elevation, 5)
    }

    Component {
        id: sideBySide
        Row {
            width: 800
            property alias english: english
            property alias arabic: arabic
            CustomizedMarkdown {
                id: english
                width: 400
                text: "## Koshari\nA hearty Egyptian dish.\n\n| Item | Amount |\n|---|---|\n| Rice | 1 cup |"
            }
            CustomizedMarkdown {
                id: arabic
                width: 400
                text: "## كشري\nطبق مصري شعبي.\n\n| المكون | الكمية |\n|---|---|\n| أرز | كوب |"
            }
        }
    }

    // Where the first letter of a line is drawn, relative to the view.
    function firstLetterX(view, needle) {
        const edit = view.textItem
        const at = edit.getText(0, edit.length).indexOf(needle)
        verify(at >= 0, needle)
        return edit.positionToRectangle(at).x
    }

    function test_answersKeepTheirOwnDirection_data() {
        return [
            { tag: "English interface", arabic: false },
            { tag: "Arabic interface", arabic: true }
        ]
    }

    function test_answersKeepTheirOwnDirection(data) {
        GeneralSettings.setLanguage(data.arabic)
        tryCompare(L10n, "isRtl", data.arabic)
        const row = createTemporaryObject(sideBySide, scene)
        compare(row.english.rtl, false)
        compare(row.arabic.rtl, true)
        // The English paragraph starts at the left edge, the Arabic one at the right.
        verify(firstLetterX(row.english, "A hearty") < 5)
        verify(firstLetterX(row.arabic, "طبق") > 400 - 5 - 10, firstLetterX(row.arabic, "طبق"))
        // Table columns run the answer's way: "Amount" right of "Item", "الكمية" left of "المكون".
        verify(firstLetterX(row.english, "Amount") > firstLetterX(row.english, "Item"))
        verify(firstLetterX(row.arabic, "الكمية") < firstLetterX(row.arabic, "المكون"))
    }

    Component {
        id: single
        CustomizedMarkdown { width: 400 }
    }

    function test_blankAnswerFollowsTheInterface() {
        const view = createTemporaryObject(single, scene, { text: "   " })
        compare(view.rtl, false)
        GeneralSettings.setLanguage(true)
        tryCompare(view, "rtl", true)
        GeneralSettings.setLanguage(false)
        tryCompare(view, "rtl", false)
        // A text with letters does not move with the interface.
        view.text = "Salad"
        GeneralSettings.setLanguage(true)
        tryCompare(L10n, "isRtl", true)
        compare(view.rtl, false)
    }

    function test_heightOfContentAndInertLinks() {
        const view = createTemporaryObject(single, scene, { text: "Short." })
        const oneLine = view.implicitHeight
        verify(oneLine > 10)
        view.text = "Visit https://example.com/recipes for more.\n\n" + "Line.\n\n".repeat(30)
        verify(view.implicitHeight > 10 * oneLine)
        compare(view.height, view.implicitHeight)
        // Clicking the link opens nothing and selects nothing.
        const before = Platform.lastOpenedUrl
        const edit = view.textItem
        const at = edit.positionToRectangle(edit.getText(0, edit.length).indexOf("example"))
        mouseClick(view, at.x + 5, at.y + at.height / 2)
        mouseDoubleClickSequence(view, at.x + 5, at.y + at.height / 2)
        compare(Platform.lastOpenedUrl, before)
        compare(edit.selectedText, "")
    }

    // An answer that grows as it streams in ends up showing what it shows when set whole:
    // the same words (code with a blank line in it and a loose list stay whole) and the
    // same height give or take a line.
    function test_growingAnswerShowsWhatTheWholeShows() {
        const answer = "## Koshari\n\nRice, lentils and **pasta**.\n\n1. Boil\n\n2. Fry onions\n\n"
                     + "```\nlayer rice\n\nthen sauce\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nEnjoy it hot.\n"
        const whole = createTemporaryObject(single, scene, { text: answer })
        const grown = createTemporaryObject(single, scene, { text: answer.slice(0, 3) })
        for (let end = 3; end <= answer.length; end += 7)
            grown.text = answer.slice(0, end)
        grown.text = answer
        const words = edit => edit.getText(0, edit.length).replace(/\s+/g, " ").trim()
        compare(words(grown.textItem), words(whole.textItem))
        verify(Math.abs(grown.implicitHeight - whole.implicitHeight) < 25,
               grown.implicitHeight + " vs " + whole.implicitHeight)
    }

    // A very long word breaks at any letter without searching its end on every line (the
    // view puts zero-width spaces in it); Ctrl+C and the selection give it as written.
    function test_longWordCopiesAsWritten() {
        let word = ""
        for (let n = 0; n < 3000; ++n)
            word += String.fromCharCode(97 + n % 26)
        const view = createTemporaryObject(single, scene, { text: "Key: " + word, selectable: true })
        verify(view.implicitHeight > 20 * 10, "the word wraps: " + view.implicitHeight)
        view.textItem.forceActiveFocus()
        view.textItem.selectAll()
        compare(view.selectedText, "Key: " + word)
        Platform.copyToClipboard("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(Platform.clipboardText(), "Key: " + word)
    }

    function test_themeChangeRestylesOnce() {
        const view = createTemporaryObject(single, scene, { text: "| a | b |\n|---|---|\n| 1 | 2 |" })
        let document = null
        for (let i = 0; i < view.resources.length; ++i)
            if (view.resources[i].objectName === "markdownDocument")
                document = view.resources[i]
        verify(document !== null)
        const before = document.revision
        GeneralSettings.setThemeMode(true)
        tryCompare(Theme, "dark", true)
        wait(400) // the colour move is over
        compare(document.revision, before + 1)
    }
}
}
