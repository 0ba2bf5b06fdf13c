import QtQuick
import QtQuick.Window
import Pantrova.MealScreens
import Pantrova.Core

// A meal's or an ingredient's picture from its address, with the placeholder icon when it
// cannot be shown (no address, not an address, or a failed load of any kind: a network or
// TLS error, something that is no picture). Pictures load off the GUI thread, so a list of
// cards never waits for them.
Item {
    id: picture

    property string source
    property int fillMode: Image.PreserveAspectCrop
    property real placeholderIconSize: 80
    property bool mirrored: false
    // The widest the picture is ever shown when it is fitted in; a larger one is scaled down
    // when decoded. A covering picture is decoded at the size it covers, so drawing it
    // scales nothing.
    property int decodeWidth: 1200
    readonly property bool _covers: fillMode === Image.PreserveAspectCrop && width > 0 && height > 0

    readonly property bool failed: source === "" || image.status === Image.Error
    readonly property bool ready: image.status === Image.Ready
    // A picture on its way over the network shows the placeholder meanwhile, so a
    // connection that stalls (a TLS handshake nobody answers) leaves no empty space until
    // it times out and fails.
    readonly property bool waiting: image.status === Image.Loading && /^https?:/i.test(source)
    readonly property alias image: image

    Image {
        id: image
        objectName: "picture"
        anchors.fill: parent
        source: picture.source
        fillMode: picture.fillMode
        asynchronous: true
        smooth: true
        mipmap: true
        sourceSize.width: picture._covers ? Math.ceil(picture.width * Screen.devicePixelRatio) : picture.decodeWidth
        sourceSize.height: picture._covers ? Math.ceil(picture.height * Screen.devicePixelRatio) : 0
        visible: !picture.failed
        mirror: picture.mirrored
    }

    Item {
        objectName: "placeholder"
        anchors.fill: parent
        visible: picture.failed || picture.waiting
        MaterialIcon {
            anchors.centerIn: parent
            name: "restaurant_rounded"
            size: picture.placeholderIconSize
            color: Theme.onSurfaceVariant
        }
    }
}
