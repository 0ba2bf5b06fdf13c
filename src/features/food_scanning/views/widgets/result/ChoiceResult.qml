import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The page of question choice `index` of a live scan. Each time it is made (a tab's page is
// made when it comes into view) it asks the scan, which answers at once when it already
// knows the answer, and keeps a question asked while the overview still streams until the
// overview has all arrived, even when this page is gone by then. Waiting: a spinner;
// failed: the message; answering: the note growing as the answer streams in; answered: the
// note.
Item {
    id: page
    objectName: "choiceResult" + index

    required property FoodScan scan
    property int index: 0
    property string title
    property string iconName
    // Room at the top for the part of the header that lies over the page.
    property real headerSpace: 0
    readonly property var question: scan ? scan.questionState(index) : null
    // An answer that arrived for an earlier visit of this page counts too.
    readonly property var answer: {
        const known = scan ? scan.questionsResults[index] : null
        if (typeof known === "string")
            return known
        if (!question)
            return null
        if (question.done)
            return String(question.result)
        const sofar = question.progress
        return question.loading && typeof sofar === "string" && sofar.length > 0 ? sofar : null
    }
    readonly property Flickable flickable: noteLoader.item

    BusyIndicator {
        objectName: "choiceProgress"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: page.headerSpace / 2
        running: page.answer === null && !(page.question && page.question.failed)
        visible: running
    }

    Text {
        objectName: "choiceError"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: page.headerSpace / 2
        width: Math.min(parent.width - 40, 500)
        visible: page.answer === null && page.question !== null && page.question.failed
        text: page.question ? page.question.errorText : ""
        color: Theme.onSurface
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.lead
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Loader {
        id: noteLoader
        anchors.fill: parent
        active: page.answer !== null
        sourceComponent: ResultNote {
            iconName: page.iconName
            title: page.title
            headerSpace: page.headerSpace
            text: page.answer !== null ? page.answer : ""
        }
    }

    Component.onCompleted: scan.startFoodMoreDetails(index)
}
