import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.FoodScanning
import Pantrova.ShareAsPdf
import Pantrova.FoodScanScreens

// The answers of a live scan (the scan result view) with the share and save buttons.
Rectangle {
    id: info
    objectName: "resultInfo"

    property string imagePath
    property string resultOverview
    // The overview is still streaming in: nothing to share or save yet.
    property bool answering: false
    required property FoodScan scan
    readonly property alias currentIndex: view.currentIndex
    readonly property alias appBar: view.appBar
    readonly property alias pages: view.pages
    readonly property alias activeList: view.activeList
    readonly property alias headerSpace: view.headerSpace
    readonly property alias shareButton: shareButton
    readonly property alias saveButton: saveButton

    color: Theme.canvas

    function showTab(index) { view.showTab(index) }

    ScanResultView {
        id: view
        anchors.fill: parent
        pagesName: "scanPages"
        imagePath: info.imagePath
        resultOverview: info.resultOverview
        // Shown once it has come; a verdict still asked or failed shows nothing.
        verdict: info.scan.verdict.done ? info.scan.verdict.result : null
        choicePage: Component {
            ChoiceResult {
                // The Loader's index: question choice index - 1.
                scan: info.scan
                headerSpace: view.headerSpace
                index: parent ? parent.index - 1 : 0
                title: ScanChoices.titles[index + 1]
                iconName: ScanChoices.icons[index + 1]
            }
        }
    }

    // The share button, 20 px, the heart; they slide in from beyond the end edge 500 ms
    // after the view is first shown (or the overview has all arrived), 50 ms apart.
    Column {
        id: buttons
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
        spacing: 20
        z: 2
        visible: !info.answering

        ShareFoodScanningResultButton {
            id: shareButton
            anchors.horizontalCenter: parent.horizontalCenter
            // As large as the heart below it: the style's insets would shrink its face.
            topInset: 0
            bottomInset: 0
            leftInset: 0
            rightInset: 0
            // A new record at every change of the scan; never stored.
            record: {
                info.scan.questionsResults
                info.scan.resultOverview
                info.scan.isFavorite
                return ImageIntake.shareRecord(info.scan)
            }
            transform: Translate { id: shareSlide; x: info._slideFrom(shareButton.width) }
        }
        SaveFoodScanningResultButton {
            id: saveButton
            anchors.horizontalCenter: parent.horizontalCenter
            scan: info.scan
            transform: Translate { id: saveSlide; x: info._slideFrom(saveButton.width) }
        }
    }

    // Beyond the end edge: to the right in left-to-right layouts, to the left otherwise.
    function _slideFrom(width) {
        return (L10n.isRtl ? -1.5 : 1.5) * width
    }
    SequentialAnimation {
        id: buttonsEntry
        running: !info.answering
        PauseAnimation { duration: 500 }
        ParallelAnimation {
            NumberAnimation { target: shareSlide; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
            SequentialAnimation {
                PauseAnimation { duration: 50 }
                NumberAnimation { target: saveSlide; property: "x"; to: 0; duration: 300; easing.type: Easing.Linear }
            }
        }
    }
}
