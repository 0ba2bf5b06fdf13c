import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Widgets

// The formatted-text components as a reader sees them: bullets, numbers, bold, highlights
// and links, in both directions.
Item {
    id: scene
    width: 600
    height: 800

    Component {
        id: blockLayout
        TextWellFormattedWithBulleted { width: 500 }
    }
    Component {
        id: paragraph
        TextWellFormattedWitouthBulleted { width: 500 }
    }
    Component {
        id: plain
        Text {}
    }
    SignalSpy {
        id: opened
        target: Platform
        signalName: "lastOpenedUrlChanged"
    }
    Component {
        id: flickable
        Flickable {
            width: 500
            height: 200
            contentHeight: 400
            property alias paragraph: inner
            TextWellFormattedWitouthBulleted {
                id: inner
                width: 500
                text: "Call 555 123 456 today"
            }
        }
    }

    Component {
        id: paragraphBetweenStops
        Column {
            property alias before: before
            property alias paragraph: inner
            property alias after: after
            Rectangle { id: before; width: 10; height: 10; activeFocusOnTab: true }
            TextWellFormattedWitouthBulleted {
                id: inner
                width: 500
                text: "Call 555 123 456 or mail a@b.io"
            }
            Rectangle { id: after; width: 10; height: 10; activeFocusOnTab: true }
        }
    }

    TestCase {
        name: "FormattedText"
        when: windowShown

        function findAll(item, name, found) {
            found = found || []
            if (item.objectName === name)
                found.push(item)
            for (let k = 0; k < item.children.length; ++k)
                findAll(item.children[k], name, found)
            return found
        }

        // The first point of a paragraph's label that lies over link run `index`.
        function linkPoint(label, index) {
            for (let y = 2; y < label.height; y += 4)
                for (let x = 1; x < label.width; x += 2)
                    if (label.linkAt(x, y) === String(index))
                        return Qt.point(x + 3, y)
            return null
        }

        function test_arabicAnswerPutsDotsOnTheRight() {
            const layout = createTemporaryObject(blockLayout, scene, {
                text: "مكونات السلطة\n- Tomato طماطم\n- ملح"
            })
            verify(layout.rtl)
            const dots = findAll(layout, "bulletDot")
            compare(dots.length, 2)
            for (const dot of dots)
                verify(dot.mapToItem(layout, 0, 0).x > layout.width - 40, "dot at " + dot.mapToItem(layout, 0, 0).x)
            // The English item reads left to right inside its own paragraph, beside the dot.
            const labels = findAll(layout, "paragraphText")
            const english = labels.find(l => l.text.indexOf("Tomato") >= 0)
            compare(english.effectiveHorizontalAlignment, Text.AlignLeft)
            verify(english.parent.rtl === false)
            verify(english.mapToItem(layout, 0, 0).x < 5)
        }

        function test_englishAnswerPutsDotsOnTheLeft() {
            const layout = createTemporaryObject(blockLayout, scene, { text: "- one\n- two" })
            const dots = findAll(layout, "bulletDot")
            compare(dots.length, 2)
            compare(dots[0].mapToItem(layout, 0, 0).x, 20)
            // A text that starts with a bullet line has an empty paragraph above the first item,
            // and a line-break paragraph between the items.
            const blanks = findAll(layout, "blankParagraph")
            compare(blanks.length, 3)
            verify(blanks[0].height > 0)
            compare(dots[0].mapToItem(layout, 0, 0).y, blanks[0].height + dots[0].y)
            compare(blanks[1].height, 2 * blanks[0].height)
        }

        function test_numberedBulletsShowTheirNumber() {
            const layout = createTemporaryObject(blockLayout, scene, { text: "11. first\n12. second" })
            const numbers = findAll(layout, "bulletNumber")
            compare(numbers.map(n => n.text), ["11.", "12."])
            compare(numbers[1].font.pixelSize, 16)
            compare(numbers[1].mapToItem(layout, 0, 0).x, 20)
        }

        function test_emptyTextShowsOneEmptyParagraph() {
            const layout = createTemporaryObject(blockLayout, scene, { text: "" })
            const blanks = findAll(layout, "blankParagraph")
            compare(blanks.length, 1)
            // As tall as a paragraph of one line, though no text item is made for it.
            const oneLine = createTemporaryObject(paragraph, scene, { text: "x" })
            compare(layout.height, oneLine.height)
        }

        function test_marksChangeHowRunsLook_data() {
            return [
                { tag: "bold: no asterisks, size 17, weight 900", text: "**Bold**",
                  shown: "Bold", size: 17, weight: Font.Black },
                { tag: "highlight: backticks become spaces, size 17", text: "`code`",
                  shown: " code ", size: 17, weight: Font.Normal },
                { tag: "plain: size 16", text: "plain", shown: "plain", size: 16, weight: Font.Normal },
            ]
        }

        function test_marksChangeHowRunsLook(data) {
            const shown = createTemporaryObject(paragraph, scene, { text: data.text })
            const label = findAll(shown, "paragraphText")[0]
            const reference = createTemporaryObject(plain, scene, {
                text: data.shown.replace(/ /g, "\u00a0"),
                "font.family": label.font.family,
                "font.pixelSize": data.size,
                "font.weight": data.weight
            })
            verify(Math.abs(shown.implicitWidth - reference.implicitWidth) <= 1,
                   shown.implicitWidth + " vs " + reference.implicitWidth)
        }

        function test_pressedLinkShowsItsBackgroundUntilRelease() {
            Platform.dryRun = true
            const shown = createTemporaryObject(paragraph, scene, { text: "Call 555 123 456 or mail a@b.io" })
            const label = findAll(shown, "paragraphText")[0]
            const phone = linkPoint(label, 1)
            verify(phone !== null)
            const before = grabImage(label).pixel(phone.x, phone.y)
            mousePress(label, phone.x, phone.y)
            compare(shown.pressedIndex, 1)
            waitForRendering(label)
            const during = grabImage(label).pixel(phone.x, phone.y)
            verify(!Qt.colorEqual(before, during), "no background while pressed")
            mouseRelease(label, phone.x, phone.y)
            compare(shown.pressedIndex, -1)
            compare(Platform.lastOpenedUrl, "tel:555123456")
            waitForRendering(label)
            verify(Qt.colorEqual(grabImage(label).pixel(phone.x, phone.y), before))
        }

        function test_pressOutsideLinksIsNotTaken() {
            const shown = createTemporaryObject(paragraph, scene, { text: "plain words then www.food.com" })
            const label = findAll(shown, "paragraphText")[0]
            mousePress(label, 3, 5)
            compare(shown.pressedIndex, -1)
            mouseRelease(label, 3, 5)
            const link = linkPoint(label, 1)
            mouseClick(label, link.x, link.y)
            compare(Platform.lastOpenedUrl, "https://www.food.com")
        }

        // What a click does, the keyboard does: Tab reaches each link in turn (shown pressed),
        // Enter or Space opens it, and Tab past the last one leaves the paragraph.
        function test_linksByKeyboard() {
            Platform.dryRun = true
            const view = createTemporaryObject(paragraphBetweenStops, scene)
            const shown = view.paragraph
            const label = findAll(shown, "paragraphText")[0]
            view.before.forceActiveFocus()
            const idle = grabImage(label)
            keyClick(Qt.Key_Tab)
            verify(shown.activeFocus)
            compare(shown.keyboardLink, 0)
            waitForRendering(label)
            verify(!grabImage(label).equals(idle), "the reached link looks pressed")
            keyClick(Qt.Key_Return)
            compare(Platform.lastOpenedUrl, "tel:555123456")
            keyClick(Qt.Key_Tab)
            compare(shown.keyboardLink, 1)
            keyClick(Qt.Key_Space)
            compare(Platform.lastOpenedUrl, "mailto:a@b.io")
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus)
            waitForRendering(label)
            verify(grabImage(label).equals(idle), "no link looks pressed once the focus left")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(shown.activeFocus)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(view.before.activeFocus)
        }

        function test_cancelledPressClearsTheBackground() {
            Platform.dryRun = true
            const view = createTemporaryObject(flickable, scene)
            opened.clear()
            const label = findAll(view.paragraph, "paragraphText")[0]
            const phone = linkPoint(label, 1)
            mousePress(label, phone.x, phone.y)
            compare(view.paragraph.pressedIndex, 1)
            // Dragging hands the press to the scrolling view, which cancels the tap.
            for (let k = 1; k <= 10; ++k)
                mouseMove(label, phone.x, phone.y + 10 * k, 10, Qt.LeftButton)
            tryCompare(view.paragraph, "pressedIndex", -1)
            mouseRelease(label, phone.x, phone.y + 100)
            compare(opened.count, 0)
        }
    }
}
