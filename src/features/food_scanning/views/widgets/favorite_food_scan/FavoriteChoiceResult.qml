import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.State
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// One question page of a favourite scan, as a live scan's page: made when it comes into
// view, it asks for its answer. A stored answer shows at once; a missing one is asked about
// the stored picture and then kept with the favourite. Waiting shows a spinner, a failure
// its message; an answer that could not be stored still shows, and a snack bar says so.
Item {
    id: page
    objectName: "favoriteChoiceResult" + index

    property string scanId
    property int index: 0
    property string title
    property string iconName
    // Room at the top for the part of the header that lies over the page.
    property real headerSpace: 0
    readonly property alias answer: answer
    readonly property Flickable flickable: noteLoader.item

    AsyncState { id: answer }
    Component.onCompleted: FavoritesFoodScan.getfoodMoreDetails(scanId, index, answer)

    BusyIndicator {
        objectName: "choiceProgress"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: page.headerSpace / 2
        running: answer.loading || answer.idle
        visible: running
    }

    Text {
        objectName: "choiceError"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: page.headerSpace / 2
        width: Math.min(parent.width - 40, 500)
        visible: answer.failed
        text: answer.errorText
        color: Theme.onSurface
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.lead
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Loader {
        id: noteLoader
        anchors.fill: parent
        active: answer.done
        sourceComponent: ResultNote {
            objectName: "favoriteChoiceNote"
            iconName: page.iconName
            title: page.title
            headerSpace: page.headerSpace
            text: answer.done ? String(answer.result) : ""
        }
    }
}
