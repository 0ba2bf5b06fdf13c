import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pantrova.Core

// The heart of a saved thing (a meal, a favourite scan): an empty heart saves at once, a
// filled one asks "Confirm Remove?" first. What it saves or removes is the caller's: it only
// says `saveRequested()`, or `removeConfirmed(subject)` once Remove was chosen, with the
// `subject` the question was asked about; Cancel, Escape or a click outside say nothing.
AbstractButton {
    id: button

    property bool filled: false
    // What the heart stands for (a meal, a scan's id).
    property var subject
    // The question's text under "Confirm Remove?", naming what goes.
    property string removeQuestion
    property real radius: 16
    property color heartColor: Theme.favorite
    readonly property string toolTipText: filled ? qsTr("Remove from favorites") : qsTr("Save to favorites")

    signal saveRequested()
    signal removeConfirmed(var subject)

    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: toolTipText
    // A tooltip of its own, not the window's shared one: that one keeps the text it opened
    // with, and the heart's changes under the pointer the moment it is pressed. Made only
    // while the heart is pointed at or focused, so a grid of cards does not pay for one each.
    readonly property var toolTip: tipLoader.item
    Loader {
        id: tipLoader
        active: button.visible && button.enabled && (button.hovered || button.visualFocus)
        sourceComponent: ToolTip {
            objectName: "favoriteToolTip"
            parent: button
            text: button.toolTipText
            visible: tipLoader.active
            delay: 600
        }
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: 24
        implicitHeight: 24
        MaterialIcon {
            objectName: "favoriteIcon"
            anchors.centerIn: parent
            visible: !button.filled
            name: "favorite_border_rounded"
            size: 24
            color: Theme.onPrimaryContainer
        }
        FilledHeart {
            objectName: "favoriteFilledIcon"
            anchors.centerIn: parent
            visible: button.filled
            color: button.heartColor
        }
    }

    background: ElevatedSurface {
        radius: button.radius
        color: Theme.primaryContainer
        elevation: button.down ? 12 : button.hovered ? 8 : 6
        stateLayerColor: Theme.onPrimaryContainer
        stateLayerOpacity: button.down ? 0.12 : button.hovered ? 0.08 : 0
    }
    FocusFrame { targetRadius: button.radius }

    // Acts on what the heart showed when it was pressed.
    onClicked: {
        if (!filled) {
            saveRequested()
            return
        }
        _asked = subject
        const dialog = Builders.showCustomAlretDialog(button, qsTr("Confirm Remove?"), removeQuestion,
                                                      () => [removeAction, cancelAction])
        // Tied to the heart: a heart that is gone by the answer hears nothing.
        if (dialog)
            dialog.finished.connect(button, button._answered)
    }

    property var _asked
    function _answered(value) {
        if (value === true)
            removeConfirmed(_asked)
    }

    Component {
        id: removeAction
        RedTextButton { objectName: "confirmRemove"; text: qsTr("Remove"); value: true }
    }
    Component {
        id: cancelAction
        RedTextButton { objectName: "cancelRemove"; text: qsTr("Cancel"); value: false }
    }

    component RedTextButton: Button {
        property var dialog: null
        property bool value
        flat: true
        Material.foreground: Theme.danger
        Accessible.name: text
        onClicked: if (dialog) dialog.closeWith(value)
    }
}
