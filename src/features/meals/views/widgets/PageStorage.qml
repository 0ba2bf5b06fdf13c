pragma Singleton
import QtQml

// Scroll positions of pages that are built anew when they come back into view, by the
// page's storage key. Lives as long as the app.
QtObject {
    property var _positions: ({})

    function save(key, contentY) {
        _positions[key] = contentY
    }
    // The position saved under `key`, or `fallback`.
    function restore(key, fallback) {
        return _positions[key] !== undefined ? _positions[key] : fallback
    }
}
