import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// A model answer read as GitHub-flavoured Markdown, in the theme's styles and in the
// answer's own direction (its first strong letter; a blank answer follows the interface).
// As tall as its content; the screen around it scrolls. Links are inert; unless
// `selectable`, nothing in it reacts to the pointer and nothing can be selected.
Item {
    id: root

    property string text
    // The text can be selected with the mouse or the keyboard and copied (Ctrl+C). Drags
    // then select instead of reaching the scrolling area underneath.
    property bool selectable: false
    readonly property bool rtl: markdown.rtl
    readonly property alias textItem: edit
    // The selection as the answer has it: without the zero-width spaces that let a very long
    // word break (MarkdownDocument). Ctrl+C copies this.
    readonly property string selectedText: edit.selectedText.replace(/\u200b/g, "")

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
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Copy)) {
                if (root.selectedText.length > 0)
                    Platform.copyToClipboard(root.selectedText)
                event.accepted = true
            }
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
