import QtQuick
import QtQuick.Controls
import Pantrova.Core

// A floating message near the middle of the window. It cannot be swiped or clicked away;
// it leaves after `duration` or when the next one replaces it. Placed over the whole window
// by Builders.showCustomSnackBar, whose holder removes it once it has closed. Screen
// readers announce its text as an alert as soon as it shows.
Popup {
    id: bar
    objectName: "customSnackBar"

    property string text
    // Width from the text's length; a narrower window gets a bar as wide as itself, so the
    // message stays whole (it wraps) instead of running off both edges.
    property real estimatedWidth: 100
    property int duration: 4000
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    // Leaves at once, skipping the fade: a new message is taking its place.
    function dismissNow() {
        exit = null
        close()
    }

    width: Math.min(estimatedWidth, windowWidth)
    x: (windowWidth - width) / 2
    // Bottom margin (H - 50) / 2: the bar's lower edge sits 25 px below the middle.
    y: (windowHeight + 50) / 2 - height
    margins: 0
    padding: 12
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        radius: 17
        color: Theme.snackBar
    }

    contentItem: Text {
        objectName: "snackBarText"
        text: bar.text
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        color: Theme.onSnackBar
        font: Theme.bodyMedium.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    Timer {
        objectName: "snackBarTimer"
        interval: bar.duration
        running: bar.opened || bar.visible
        onTriggered: bar.close()
    }
}
