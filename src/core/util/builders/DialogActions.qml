import QtQuick

// The action bar of the warning dialog. Exactly two actions sit together at the end;
// any other number is spread with equal space around each. When they do not fit on one
// line they are stacked, each centred.
Item {
    id: bar

    property real spacing: 8
    property real overflowSpacing: 4
    readonly property bool stacked: _stacked
    property bool _stacked: false

    implicitWidth: {
        let sum = 0
        for (let i = 0; i < children.length; ++i)
            sum += children[i].implicitWidth
        return sum + Math.max(0, children.length - 1) * spacing
    }
    implicitHeight: _height

    property real _height: 0

    onWidthChanged: relayout()
    onChildrenChanged: {
        for (let i = 0; i < bar.children.length; ++i) {
            const child = bar.children[i]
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
        const items = []
        for (let i = 0; i < bar.children.length; ++i) {
            if (bar.children[i].visible)
                items.push(bar.children[i])
        }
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
}
