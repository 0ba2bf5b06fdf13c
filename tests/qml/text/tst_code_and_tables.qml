import QtQuick
import QtTest
import Pantrova.Core
import Pantrova.Widgets

// Code boxes, the copy control and tables.
Item {
    id: scene
    width: 600
    height: 800

    Component {
        id: blockLayout
        TextWellFormattedWithBulleted { width: 500 }
    }
    Component {
        id: table
        ParseMarkdownTable { width: 500 }
    }
    Component {
        id: copyCode
        CopyCode { code: "print(1)\n" }
    }

    TestCase {
        name: "CodeAndTables"
        when: windowShown

        function findAll(item, name, found) {
            found = found || []
            if (item.objectName === name)
                found.push(item)
            for (let k = 0; k < item.children.length; ++k)
                findAll(item.children[k], name, found)
            return found
        }

        function find(item, name) {
            const all = findAll(item, name)
            verify(all.length > 0, "no " + name)
            return all[0]
        }

        function test_copyControlSaysCopiedForThreeSeconds() {
            const control = createTemporaryObject(copyCode, scene)
            const label = find(control, "copyCodeLabel")
            const copyIcon = find(control, "copyCodeIcon")
            const doneIcon = find(control, "copyCodeDoneIcon")
            compare(label.text, "Copy code")
            verify(copyIcon.visible && !doneIcon.visible)
            mouseClick(control)
            compare(label.text, "Copid!")
            verify(!copyIcon.visible && doneIcon.visible)
            compare(Platform.clipboardText(), "print(1)\n")
            // A second tap while copied neither copies again nor restarts the three seconds.
            Platform.copyToClipboard("something else")
            wait(1500)
            mouseClick(control)
            compare(Platform.clipboardText(), "something else")
            wait(1300)
            compare(label.text, "Copid!")
            tryCompare(label, "text", "Copy code", 500)
            verify(copyIcon.visible && !doneIcon.visible)
        }

        function test_codeBoxShowsNameAndCodeLines_data() {
            return [
                { tag: "json fence", text: "```json\n{\n  \"a\": 1\n}\n```", language: "json", code: "{\n  \"a\": 1\n}" },
                { tag: "bare fence keeps the copy control right", text: "```\nx = 1\n```", language: "", code: "x = 1" },
                { tag: "fence-only run: empty box", text: "```json```", language: "json", code: "" },
            ]
        }

        function test_codeBoxShowsNameAndCodeLines(data) {
            const layout = createTemporaryObject(blockLayout, scene, { text: data.text })
            compare(find(layout, "codeLanguage").text, data.language)
            compare(find(layout, "codeText").text, data.code)
            const header = find(layout, "codeHeader")
            const copy = find(layout, "copyCode")
            verify(copy.mapToItem(header, 0, 0).x > header.width / 2)
        }

        function test_codeReadsFromTheLeftInAnArabicAnswer() {
            const layout = createTemporaryObject(blockLayout, scene, {
                text: "مثال:\n```python\nprint('a very long line of code that is wider than the box, so it scrolls sideways')\n```"
            })
            verify(layout.rtl)
            const body = find(layout, "codeBody")
            const code = find(layout, "codeText")
            verify(body.contentWidth > body.width)
            compare(body.contentX, 0)
            compare(code.mapToItem(body, 0, 0).x, 15)
            verify(find(layout, "codeLanguage").mapToItem(layout, 0, 0).x < 30)
            verify(find(layout, "codeScrollBar").visible)
        }

        function test_tableShowsRowsWithSpacesKept() {
            const layout = createTemporaryObject(blockLayout, scene, {
                text: "|  a  | b |\n|---|---|\n| 1 | 2 |\n\n| 3 | - item |\n"
            })
            const rows = findAll(layout, "tableRow")
            compare(rows.length, 3)
            const cells = findAll(layout, "tableCell")
            compare(cells.length, 6)
            compare(cells[0].modelData, "  a  ")
            compare(cells[0].width, cells[1].width)
            // The cell is a block layout: a dash and a space make a bullet item inside it.
            compare(findAll(cells[5], "bulletDot").length, 1)
        }

        function test_arabicTableStartsAtTheRight() {
            const shown = createTemporaryObject(table, scene, {
                text: "| الاسم | الكمية |\n|---|---|\n| ملح | ١ |\n", textDirection: Qt.RightToLeft
            })
            const cells = findAll(shown, "tableCell")
            compare(cells[0].modelData, " الاسم ")
            verify(cells[0].mapToItem(shown, 0, 0).x > cells[1].mapToItem(shown, 0, 0).x)
            verify(cells[0].mapToItem(shown, 0, 0).x >= shown.width / 2 - 1)
        }

        function test_mismatchedRowsKeepEveryCell() {
            const shown = createTemporaryObject(table, scene, {
                text: "\n```\n| a | b |\n|---|---|\n| 1 |\n| 1 | 2 | 3 |\n"
            })
            compare(findAll(shown, "tableRow").length, 4)
            const cells = findAll(shown, "tableCell")
            // "```" spans the grid, then three rows of three columns.
            compare(cells.length, 1 + 3 * 3)
            compare(cells[0].width, shown.width)
            compare(cells[9].modelData, " 3 ")
            compare(cells[1].width, cells[9].width)
        }
    }
}
