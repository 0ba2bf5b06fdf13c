import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core
import Pantrova.Widgets

// The warning dialog: a red warning sign, a red title, the message laid out as a formatted
// answer in a scrolling column, and the caller's actions. Modal over the whole window;
// tapping outside or Escape closes it with no result (null). Screen readers meet it as a
// dialog named by its title, the question it asks.
Popup {
    id: dialog
    objectName: "customAlretDialog"

    property string title
    property string content
    // The value the dialog closed with; null unless an action gave one.
    property var result: null
    readonly property alias actionBar: actions

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    // The message is at most 500 wide, and keeps 40 px of the window free on each side.
    readonly property real messageWidth: Math.max(0, Math.min(500, windowWidth - 80 - 2 * 20))

    // Once closed, with the value it closed with; the dialog then removes itself.
    signal finished(var value)

    onClosed: {
        finished(result)
        destroy()
    }

    function closeWith(value) {
        result = value === undefined ? null : value
        close()
    }

    // Puts the actions into the bar: Components are created there (with `dialog` set when
    // they declare it), plain { text, value, objectName } become text buttons.
    function setActions(list) {
        for (const action of list) {
            let item = null
            if (action instanceof Component) {
                item = action.createObject(actions)
                if (item && item.dialog !== undefined)
                    item.dialog = dialog
            } else if (action instanceof Item) {
                action.parent = actions
                item = action
            } else if (action) {
                item = textAction.createObject(actions, {
                    text: String(action.text),
                    value: action.value === undefined ? null : action.value,
                    objectName: action.objectName || ""
                })
            }
            if (!item)
                console.warn("showCustomAlretDialog: unusable action", action)
        }
    }

    // The popup's own item is what assistive tools see, not the Popup object.
    Binding { target: dialog.contentItem.parent.Accessible; property: "role"; value: Accessible.Dialog }
    Binding { target: dialog.contentItem.parent.Accessible; property: "name"; value: dialog.title }
    Binding { target: dialog.contentItem.parent.Accessible; property: "description"; value: dialog.content }

    modal: true
    Overlay.modal: Rectangle { color: Theme.modalScrim }
    dim: true
    focus: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.max(280, messageWidth + 2 * 20)
    height: Math.min(implicitHeight, windowHeight - 48)
    padding: 0

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    contentItem: Column {
        id: column

        MaterialIcon {
            id: icon
            objectName: "dialogIcon"
            name: "warning_rounded"
            size: 55
            color: Theme.danger
            anchors.horizontalCenter: parent.horizontalCenter
            // M3's spacing above and below a dialog's icon.
            topPadding: 24
            bottomPadding: 16
            height: size + topPadding + bottomPadding
        }

        Text {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            leftPadding: dialog.mirrored ? 10 : 20
            rightPadding: dialog.mirrored ? 20 : 10
            topPadding: 10
            bottomPadding: 10
            text: dialog.title
            color: Theme.danger
            font: Theme.headlineSmall.font
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Flickable {
            id: scroller
            objectName: "dialogScroller"
            width: parent.width
            height: Math.max(0, Math.min(contentHeight,
                                         dialog.windowHeight - 48 - icon.height - titleText.height - actionsHolder.height))
            contentHeight: message.height + 2 * 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            TextWellFormattedWithBulleted {
                id: message
                objectName: "dialogContent"
                x: 20
                y: 20
                width: dialog.messageWidth
                text: dialog.content
            }
        }

        Item {
            id: actionsHolder
            width: parent.width
            height: actions.implicitHeight + 2 * 10
            DialogActions {
                id: actions
                objectName: "dialogActions"
                x: 10
                y: 10
                width: parent.width - 20
            }
        }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }

    Component {
        id: textAction
        Button {
            property var value: null
            flat: true
            Material.foreground: Theme.primaryText
            font: Theme.labelLarge.font
            onClicked: dialog.closeWith(value)
        }
    }
}
