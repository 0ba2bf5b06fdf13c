import QtQuick
import Pantrova.Core

// The action bar of the warning dialog. Exactly two actions sit together at the end;
// any other number is spread with equal space around each. When they do not fit on one
// line they are stacked, each centred. Space, Enter and the keypad's Enter press the
// action that has the keyboard, which the frame shows.
Item {
    id: bar

    property real spacing: 8
    property real overflowSpacing: 4
    readonly property bool stacked: _stacked
    property bool _stacked: false

    // The actions: every child but the focus frame.
    readonly property var actions: {
        const list = []
        for (let i = 0; i < children.length; ++i) {
            if (children[i] !== focusFrame)
                list.push(children[i])
        }
        return list
    }
    readonly property Item focusedAction: {
        for (const action of actions) {
            if (action.activeFocus)
                return action
        }
        return null
    }

    implicitWidth: {
        let sum = 0
        for (const action of actions)
            sum += action.implicitWidth
        return sum + Math.max(0, actions.length - 1) * spacing
    }
    implicitHeight: _height

    property real _height: 0

    onWidthChanged: relayout()
    onActionsChanged: {
        for (const child of bar.actions) {
            child.implicitWidthChanged.connect(bar.relayout)
            child.implicitHeightChanged.connect(bar.relayout)
            child.visibleChanged.connect(bar.relayout)
        }
        relayout()
    }
    LayoutMirroring.onEnabledChanged: relayout()

    function relayout() {
        // Children's signals can still arrive while the dialog is being torn down.
        if (bar === null)
            return
        const items = bar.actions.filter(item => item.visible)
        let sum = 0
        let tallest = 0
        for (const item of items) {
            item.width = item.implicitWidth
            item.height = item.implicitHeight
            sum += item.width
            tallest = Math.max(tallest, item.height)
        }
        const needed = sum + Math.max(0, items.length - 1) * spacing
        _stacked = items.length > 1 && needed > bar.width
        if (_stacked) {
            let y = 0
            for (const item of items) {
                item.width = Math.min(item.implicitWidth, bar.width)
                item.x = (bar.width - item.width) / 2
                item.y = y
                y += item.height + overflowSpacing
            }
            _height = Math.max(0, y - overflowSpacing)
            return
        }
        const mirrored = bar.LayoutMirroring.enabled
        const place = (item, x) => { item.x = mirrored ? bar.width - x - item.width : x; item.y = (tallest - item.height) / 2 }
        if (items.length === 2) {
            let x = bar.width - needed
            for (const item of items) {
                place(item, x)
                x += item.width + spacing
            }
        } else {
            const gap = items.length > 0 ? (bar.width - needed) / items.length : 0
            let x = gap / 2
            for (const item of items) {
                place(item, x)
                x += item.width + spacing + gap
            }
        }
        _height = tallest
    }

    // A button takes Space itself and passes Enter on to here.
    function _pressFocused(event) {
        const action = bar.focusedAction
        if (action === null || typeof action.clicked !== "function") {
            event.accepted = false
            return
        }
        action.clicked()
        event.accepted = true
    }
    Keys.onReturnPressed: event => _pressFocused(event)
    Keys.onEnterPressed: event => _pressFocused(event)

    FocusFrame {
        id: focusFrame
        control: bar.focusedAction
        anchors.fill: bar.focusedAction
        targetRadius: 4
    }
}
