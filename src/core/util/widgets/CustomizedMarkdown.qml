import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// A model answer read as GitHub-flavoured Markdown, in the theme's styles and in the
// answer's own direction (its first strong letter; a blank answer follows the interface).
// As tall as its content; the screen around it scrolls. Unless `selectable`, nothing can be
// selected and drags reach the scrolling area underneath. Links open on a click, and each
// is a stop of the Tab chain that Enter or Space opens, framed while it has the focus.
Item {
    id: root

    property string text
    // The text can be selected with the mouse or the keyboard and copied (Ctrl+C). Drags
    // then select instead of reaching the scrolling area underneath.
    property bool selectable: false
    readonly property bool rtl: markdown.rtl
    readonly property alias textItem: edit
    // A link took the keyboard focus: the screen around it scrolls it into view.
    signal linkFocused(Item link)

    // The one way a link of an answer opens, for the mouse and the keyboard alike: web
    // addresses only, through the platform's check.
    function openLink(href) {
        if (markdown.isWebLink(href))
            Platform.openUrl(href)
    }

    implicitHeight: edit.contentHeight

    // The answer's direction is its own, not the interface's.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    TextEdit {
        id: edit
        objectName: "markdownText"
        width: root.width
        readOnly: true
        // Disabled unless selectable: no selection, no focus, no link cursor, and drags reach
        // the screen's scrolling area underneath.
        enabled: root.selectable
        selectByMouse: root.selectable
        selectByKeyboard: root.selectable
        persistentSelection: root.selectable
        activeFocusOnPress: root.selectable
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        color: Theme.onSurface
        font: Theme.bodyMedium.font
        onLinkActivated: link => root.openLink(link)
    }

    // A disabled (unselectable) text takes no clicks: its links are opened from here.
    TapHandler {
        enabled: !root.selectable
        onTapped: point => {
            const href = edit.linkAt(point.position.x, point.position.y)
            if (href !== "")
                root.openLink(href)
        }
    }
    HoverHandler {
        enabled: !root.selectable && markdown.links.length > 0
        cursorShape: edit.linkAt(point.position.x, point.position.y) !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    // The keyboard's stops, one over each link's text: from its first letter to its last on
    // one line, the whole width of the lines a broken link spans.
    Repeater {
        model: markdown.links
        delegate: Item {
            id: stop
            required property var modelData
            required property int index
            objectName: "answerLink_" + index

            readonly property rect first: (edit.contentHeight, edit.width, edit.positionToRectangle(modelData.start))
            readonly property rect last: (edit.contentHeight, edit.width, edit.positionToRectangle(modelData.end))
            readonly property bool oneLine: Math.abs(first.y - last.y) < 1

            x: oneLine ? Math.min(first.x, last.x) : 0
            y: first.y
            width: oneLine ? Math.abs(last.x - first.x) : root.width
            height: last.y + last.height - first.y

            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: modelData.text
            Accessible.description: modelData.href
            Accessible.onPressAction: root.openLink(modelData.href)
            Keys.onReturnPressed: root.openLink(modelData.href)
            Keys.onEnterPressed: root.openLink(modelData.href)
            Keys.onSpacePressed: root.openLink(modelData.href)
            onActiveFocusChanged: if (activeFocus) root.linkFocused(stop)

            FocusFrame { targetRadius: 2 }
        }
    }

    MarkdownDocument {
        id: markdown
        objectName: "markdownDocument"
        document: edit.textDocument
        markdown: root.text
    }

    // After every child is complete, so the TextEdit no longer resets its document.
    Component.onCompleted: markdown.attach()
}
