import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// A list item: a bullet (a dot unless one is given) on the start side, the item beside it.
// Kept to few objects: a long answer holds many items.
Item {
    id: root

    // The item, usually a TextWellFormattedWitouthBulleted; it takes the remaining width.
    default property Item child
    // A component for the bullet, or null for the 5-pixel dot.
    property Component bullet: null
    // {start, top, end, bottom}, or null to centre the dot on the first line.
    property var padding: null
    property int textDirection: Qt.LeftToRight

    // The height of one line of text at size 16 in the toolkit's default font.
    readonly property real charHeight: TextRuns.charHeight
    readonly property var effectivePadding: padding ? padding : {
        "start": 20, "end": 10, "bottom": 0,
        "top": charHeight - 7 >= 0 ? (charHeight - 5) / 2 : 0
    }
    readonly property bool rtl: textDirection === Qt.RightToLeft
    readonly property Item bulletItem: bullet ? bulletLoader : dot
    // The bullet with its padding: the part of the row before the item.
    readonly property real bulletWidth: effectivePadding.start + bulletItem.width + effectivePadding.end
    readonly property real bulletHeight: effectivePadding.top + bulletItem.height + effectivePadding.bottom

    implicitHeight: Math.max(bulletHeight, child ? child.implicitHeight : 0)

    function placeChild() {
        if (!child)
            return
        child.parent = root
        child.x = rtl ? 0 : bulletWidth
        child.width = Math.max(0, width - bulletWidth)
    }
    onChildChanged: placeChild()
    onWidthChanged: placeChild()
    onRtlChanged: placeChild()
    onBulletWidthChanged: placeChild()

    // Set explicitly: the default property above takes the item given by the user.
    data: [
        // The start padding lies on the side the row starts from.
        Rectangle {
            id: dot
            objectName: "bulletDot"
            visible: !root.bullet
            x: root.rtl ? root.width - root.effectivePadding.start - width : root.effectivePadding.start
            y: root.effectivePadding.top
            width: 5
            height: 5
            radius: 2.5
            color: Theme.rule
        },
        Loader {
            id: bulletLoader
            active: root.bullet !== null
            sourceComponent: root.bullet
            x: root.rtl ? root.width - root.effectivePadding.start - width : root.effectivePadding.start
            y: root.effectivePadding.top
        }
    ]
}
