import QtQuick
import QtQuick.Controls
import QtTest
import Pantrova.Core
import Pantrova.ShareAsPdf

// The share dialog over a screen: nothing gets past it while it is open, it closes itself
// once the report is saved (offering the file to share), and after a failure only "Ok"
// closes it.
TestCase {
    id: testCase
    name: "ShareDialog"
    when: windowShown
    width: 800
    height: 600

    readonly property string photo: Platform.localFilePath(Qt.resolvedUrl("../../data/food_scanning/dish.png"))

    function record(id, imagePath) {
        return {
            id: id,
            dateTime: "2024-05-01T13:45:12.123",
            imagePath: imagePath,
            resultOverview: "A plate of food.",
            questionsResults: [null, "Facts.", null, null]
        }
    }

    Component {
        id: screenComponent
        Rectangle {
            // The screen below: counts what reaches it.
            property int escapes: 0
            property int clicks: 0
            property alias button: shareButton
            width: 800
            height: 600
            color: "white"
            focus: true
            Keys.onEscapePressed: escapes++
            MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
            ShareFoodScanningResultButton {
                id: shareButton
                x: 700
                y: 500
                record: testCase.record("42", testCase.photo)
            }
        }
    }

    SignalSpy {
        id: shareSpy
        target: Platform
        signalName: "shareRequested"
    }

    function openScreen() {
        const screen = createTemporaryObject(screenComponent, testCase.parent)
        verify(screen !== null)
        screen.forceActiveFocus()
        waitForRendering(screen)
        return screen
    }

    // Escape and a click beside the dialog do nothing, to the dialog or to the screen.
    function pushAgainst(dialog, screen) {
        keyClick(Qt.Key_Escape)
        mouseClick(screen, 10, 10)
        mouseClick(screen, 790, 590)
        wait(50)
        verify(dialog.opened)
        compare(screen.escapes, 0)
        compare(screen.clicks, 0)
    }

    function test_savesThenClosesAndShares() {
        shareSpy.clear()
        const screen = openScreen()
        mouseClick(screen.button)
        const dialog = screen.button.dialog
        verify(dialog !== null)
        tryCompare(dialog, "opened", true)
        const work = dialog.body.work
        compare(work.stage, ShareWithStateWork.Start)
        compare(dialog.width, 400)
        pushAgainst(dialog, screen)
        tryCompare(work, "stage", ShareWithStateWork.Saving, 10000)
        pushAgainst(dialog, screen)
        tryCompare(shareSpy, "count", 1, 10000)
        verify(String(shareSpy.signalArguments[0][1]).endsWith("/desktop/food_report_42.pdf"))
        tryVerify(() => !dialog || !dialog.visible)
        compare(screen.escapes, 0)
        compare(screen.clicks, 0)
    }

    function test_errorStaysUntilOk() {
        shareSpy.clear()
        const screen = openScreen()
        screen.button.record = record("43", "/nonexistent/gone.png")
        const dialog = screen.button.share(300)
        tryCompare(dialog, "opened", true)
        const work = dialog.body.work
        pushAgainst(dialog, screen)
        tryCompare(work, "error", true, 10000)
        compare(work.icon, "error")
        compare(work.progress, 0.9)
        compare(work.message, "Error happened, Couldn't share the PDF!!!")
        const ok = findChild(dialog.contentItem, "shareStateOk")
        verify(ok !== null && ok.visible)
        compare(ok.text, "Ok")
        pushAgainst(dialog, screen)
        mouseClick(ok)
        tryVerify(() => !dialog || !dialog.visible)
        compare(shareSpy.count, 0)
        // The screen below is as it was.
        compare(screen.escapes, 0)
        compare(screen.clicks, 0)
    }
}
