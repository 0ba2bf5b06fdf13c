import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.State
import Pantrova.FoodScanning

// One question page of a favourite scan. Made when it comes into view, it asks for its
// answer: a stored answer shows at once, a missing one is asked about the stored picture
// and then kept with the favourite. Waiting shows a spinner, a failure its message.
Item {
    id: page
    objectName: "favoriteChoiceResult" + index

    property string scanId
    property int index: 0
    property string title
    property string icon

    readonly property alias answer: answer

    AsyncState { id: answer }
    Component.onCompleted: FavoritesFoodScan.getfoodMoreDetails(scanId, index, answer)

    BusyIndicator {
        objectName: "choiceLoading"
        anchors.centerIn: parent
        running: answer.loading || answer.idle
        visible: running
    }

    Text {
        objectName: "choiceError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, implicitWidth)
        visible: answer.failed
        text: answer.errorText
        color: Theme.onSurface
        font: Theme.bodyLarge.font
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Flickable {
        id: scroller
        objectName: "choiceScroller"
        anchors.fill: parent
        visible: answer.done
        contentHeight: note.height + 20 + 140
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        NoteDescription {
            id: note
            objectName: "choiceNote"
            x: 10
            y: 20
            width: scroller.width - 20
            title: page.title
            icon: MaterialIcon { name: page.icon; color: Theme.primary }
            opacity: 0
            transform: Translate { id: shift }

            CustomizedMarkdown {
                objectName: "choiceAnswer"
                text: answer.done ? String(answer.result) : ""
            }

            SequentialAnimation {
                running: answer.done
                PauseAnimation { duration: 200 }
                ParallelAnimation {
                    NumberAnimation { target: shift; property: "y"; from: -0.07 * note.height; to: 0; duration: 300 }
                    NumberAnimation { target: note; property: "opacity"; from: 0; to: 1; duration: 300 }
                }
            }
        }
    }
}
