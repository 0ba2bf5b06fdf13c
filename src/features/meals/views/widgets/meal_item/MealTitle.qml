import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// The meal's name over the bottom of its picture, white on translucent black, in a box 300
// wide whose only rounded corner is the top one on the reading direction's end.
Item {
    id: mealTitle

    property string title
    // The tallest the box may grow (the picture's height); a longer name fades out there.
    property real maximumHeight: 250

    width: 300
    height: Math.min(label.implicitHeight + 10, maximumHeight)
    clip: true

    // One rounded corner: a larger rectangle, rounded all round, of which the clip shows
    // only that corner (one translucent layer, so no corner is darker than the rest).
    Rectangle {
        x: mealTitle.LayoutMirroring.enabled ? 0 : -40
        width: parent.width + 40
        height: parent.height + 40
        radius: 40
        color: Theme.photoScrim
    }

    Text {
        id: label
        objectName: "mealTitleText"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        leftPadding: 30
        rightPadding: 30
        topPadding: 5
        bottomPadding: 5
        text: mealTitle.title
        color: Theme.onPhoto
        font.pixelSize: Theme.fontSize.overlay
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

    // The fade where a name too long for the box is cut.
    Rectangle {
        visible: label.implicitHeight + 10 > mealTitle.maximumHeight
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 24
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.photoScrimClear }
            GradientStop { position: 1; color: Theme.photoScrim }
        }
    }
}
