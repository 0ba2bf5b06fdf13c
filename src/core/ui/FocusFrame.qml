import QtQuick
import Pantrova.Core

// Where the keyboard is, drawn the same way on every control: a frame in the theme's focus
// colour just outside the control it is put in. Controls show it on focus from the
// keyboard (a click gives no frame); plain items, which have no such notion, whenever
// they hold the focus. Put it in the control; `anchors.fill` may name a sibling instead
// (a button's background) when the control is larger than what it draws. Cards draw it
// themselves (CustomCard), round their surface; a card adds none of its own.
Rectangle {
    id: frame
    objectName: "focusFrame"

    property Item control: parent
    // The corner radius of what it surrounds; the frame's corners follow at its distance.
    property real targetRadius: 0
    property real gap: 3
    readonly property bool shown: control !== null && control.visible
                                  && (control.visualFocus !== undefined ? control.visualFocus : control.activeFocus)

    anchors.fill: parent
    anchors.margins: -gap
    radius: targetRadius > 0 ? targetRadius + gap : 0
    color: "transparent"
    border.width: Theme.focusFrameWidth
    border.color: Theme.focusFrame
    visible: shown
}
