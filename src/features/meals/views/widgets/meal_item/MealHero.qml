pragma Singleton
import QtQuick

// The picture that flies from a meal card into the detail screen's header: the card says
// where it took off, the detail screen flies it home.
QtObject {
    property string source
    // Where the picture was, in window coordinates.
    property rect from
    property bool pending: false

    function takeOff(item, source) {
        const corner = item.mapToItem(null, 0, 0)
        from = Qt.rect(corner.x, corner.y, item.width, item.height)
        this.source = source
        pending = true
    }

    // The take-off for `source`, once; null when the screen was opened another way.
    function land(source) {
        const flight = pending && this.source === source ? { source: this.source, from: from } : null
        pending = false
        return flight
    }
}
