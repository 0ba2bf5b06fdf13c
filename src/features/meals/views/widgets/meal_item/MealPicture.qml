import QtQuick
import QtQuick.Window
import Pantrova.MealScreens
import Pantrova.Core

// A meal's or an ingredient's picture from its address, with the placeholder icon when it
// cannot be shown (no address, not an address, or a failed load). Pictures load off the
// GUI thread, so a list of cards never waits for them.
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
        visible: picture.failed
        MaterialIcon {
            anchors.centerIn: parent
            name: "restaurant_rounded"
            size: picture.placeholderIconSize
            color: Theme.onSurfaceVariant
        }
    }
}
