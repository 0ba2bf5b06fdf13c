import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// One paragraph of a model answer: bold, highlighted code and tappable web addresses, e-mail
// addresses and telephone numbers, in one non-selectable rich text.
Item {
    id: root

    property string text
    // Qt.LeftToRight or Qt.RightToLeft, decided by whoever shows the paragraph.
    property int textDirection: Qt.LeftToRight
    // The link run under a press, or -1. Only the pressed link gets a background.
    property int pressedIndex: -1

    readonly property bool rtl: textDirection === Qt.RightToLeft
    // Rich text when the paragraph has marks; plain text (much cheaper to lay out) otherwise.
    readonly property string shown: TextRuns.paragraph(text, rtl, pressedIndex, Theme.dark, Theme.secondary)
    readonly property bool rich: shown.startsWith("<div")
    readonly property bool hasLinks: rich && shown.indexOf("<a href=") >= 0

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    // The paragraph chooses its own side; an inherited mirror would flip its alignment.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function openLink(index) {
        const address = TextRuns.linkAddress(root.text, index)
        if (address !== "")
            Platform.openUrl(address)
    }

    function linkIndexAt(x, y) {
        const href = label.linkAt(x, y)
        return href === "" ? -1 : Number(href)
    }

    Text {
        id: label
        objectName: "paragraphText"
        width: root.width
        textFormat: root.rich ? Text.RichText : Text.PlainText
        wrapMode: Text.Wrap
        text: root.shown
        font.family: Theme.bodyMedium.font.family
        font.pixelSize: Theme.fontSize.lead
        color: Theme.bodyMedium.color
        horizontalAlignment: root.rtl ? Text.AlignRight : Text.AlignLeft
    }

    MouseArea {
        id: links
        objectName: "paragraphLinks"
        anchors.fill: label
        enabled: root.hasLinks
        hoverEnabled: enabled
        property bool overLink: false
        cursorShape: overLink ? Qt.PointingHandCursor : Qt.ArrowCursor

        onPositionChanged: mouse => overLink = root.linkIndexAt(mouse.x, mouse.y) >= 0
        onExited: overLink = false
        onPressed: mouse => {
            const index = root.linkIndexAt(mouse.x, mouse.y)
            // Presses beside the links belong to whatever lies below (a scrolling view).
            mouse.accepted = index >= 0
            if (index >= 0)
                root.pressedIndex = index
        }
        onReleased: mouse => {
            const index = root.pressedIndex
            root.pressedIndex = -1
            if (index >= 0 && root.linkIndexAt(mouse.x, mouse.y) === index)
                root.openLink(index)
        }
        onCanceled: root.pressedIndex = -1
    }
}
