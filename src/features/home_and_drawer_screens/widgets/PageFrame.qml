import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Home

// Hosts one page of the home page. On narrow windows it installs the shared drawer as the
// page's slide-out drawer; pages open it with `frame.openDrawer()`.
//
// Only the current page takes keys: the view keeps pages next to the one in sight, and a
// field there that kept the keyboard would take what is typed or pasted on another page
// (Ctrl+V on Scan Food landed in the search field). The others are disabled, which also
// leaves them out of Tab's way, and the page that becomes current takes the keyboard.
FocusScope {
    id: frame

    property bool drawerEnabled: false
    property bool current: true
    property string storageKey
    default property alias content: holder.data

    // Made at the first opening: most pages never open it, and start-up should not pay.
    property var slideOut: null

    function openDrawer() {
        if (!drawerEnabled)
            return
        if (!slideOut)
            slideOut = slideOutComponent.createObject(frame)
        slideOut.open()
    }
    function closeDrawer() {
        if (slideOut)
            slideOut.close()
    }

    enabled: current
    onCurrentChanged: if (current) _takeKeyboard()
    Component.onCompleted: if (current) _takeKeyboard()
    // Not while a screen lies over the home page: that one keeps the keyboard.
    function _takeKeyboard() {
        if (Navigator.depth <= 1 && !activeFocus)
            forceActiveFocus()
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Component {
        id: slideOutComponent
        Drawer {
            id: slideOut
            objectName: "slideOutDrawer_" + frame.storageKey
            parent: Overlay.overlay
            interactive: frame.drawerEnabled
            edge: frame.LayoutMirroring.enabled ? Qt.RightEdge : Qt.LeftEdge
            width: Math.min(304, (parent ? parent.width : 304) * 0.85)
            height: parent ? parent.height : 0
            padding: 0
            Overlay.modal: Rectangle { color: Theme.modalScrim }
            background: Rectangle {
                color: Theme.surfaceContainerLow
                radius: 16
                Rectangle {
                    // Only the trailing corners are round.
                    width: parent.radius
                    height: parent.height
                    color: parent.color
                    x: slideOut.edge === Qt.LeftEdge ? 0 : parent.width - width
                }
            }
            contentItem: Loader {
                sourceComponent: MainDrawer {
                    color: "transparent"
                    onCloseRequested: frame.closeDrawer()
                }
            }
        }
    }

    onDrawerEnabledChanged: if (!drawerEnabled) closeDrawer()
}
