import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// One paragraph of a model answer: bold, highlighted code and tappable web addresses, e-mail
// addresses and telephone numbers, in one non-selectable rich text. The links are reached
// with Tab too.
Item {
    id: root

    property string text
    // Qt.LeftToRight or Qt.RightToLeft, decided by whoever shows the paragraph.
    property int textDirection: Qt.LeftToRight
    // The link run under a press, or -1. Only the pressed link gets a background.
    property int pressedIndex: -1
    // Which of `linkRuns` the keyboard has reached while the paragraph has the focus, or -1.
    property int keyboardLink: -1

    readonly property bool rtl: textDirection === Qt.RightToLeft
    // Rich text when the paragraph has marks; plain text (much cheaper to lay out) otherwise.
    readonly property string _unpressed: TextRuns.paragraph(text, rtl, -1, Theme.dark, Theme.secondary)
    readonly property bool rich: _unpressed.startsWith("<div")
    readonly property bool hasLinks: rich && _unpressed.indexOf("<a href=") >= 0
    // The link runs' numbers in reading order.
    readonly property var linkRuns: hasLinks ? _linkRunsOf(_unpressed) : []
    // A link the keyboard reached looks pressed, as the mouse's does.
    readonly property int _shownPressed: pressedIndex >= 0 ? pressedIndex
                                         : activeFocus && keyboardLink >= 0 ? linkRuns[keyboardLink] : -1
    readonly property string shown: _shownPressed < 0 ? _unpressed
                                    : TextRuns.paragraph(text, rtl, _shownPressed, Theme.dark, Theme.secondary)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    // The paragraph chooses its own side; an inherited mirror would flip its alignment.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // Each link is a stop of the Tab chain: Tab and Shift+Tab walk the paragraph's links
    // before leaving it, and Enter or Space opens the one reached, as a click does.
    activeFocusOnTab: hasLinks
    onActiveFocusChanged: keyboardLink = activeFocus && linkRuns.length > 0 ? 0 : -1
    Keys.onTabPressed: event => {
        event.accepted = keyboardLink + 1 < linkRuns.length
        if (event.accepted)
            ++keyboardLink
    }
    Keys.onBacktabPressed: event => {
        event.accepted = keyboardLink > 0
        if (event.accepted)
            --keyboardLink
    }
    Keys.onReturnPressed: openReached()
    Keys.onEnterPressed: openReached()
    Keys.onSpacePressed: openReached()
    // Read out as the link reached (the text itself is read from the label below).
    Accessible.ignored: !hasLinks
    Accessible.role: Accessible.Link
    Accessible.name: hasLinks ? TextRuns.linkAddress(text, linkRuns[Math.max(0, keyboardLink)]) : ""
    Accessible.onPressAction: openReached()

    function _linkRunsOf(html) {
        const runs = []
        const pattern = /<a href="(\d+)"/g
        for (let match = pattern.exec(html); match !== null; match = pattern.exec(html))
            runs.push(Number(match[1]))
        return runs
    }

    function openReached() {
        if (keyboardLink >= 0)
            openLink(linkRuns[keyboardLink])
    }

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
