import QtQuick
import QtQuick.Window
import Pantrova.Core
import Pantrova.FoodScanning

// A favourite scan's stored picture copy across the top of its card, top corners rounded,
// decoded off the GUI thread at the size it covers; the broken-image icon when the copy
// cannot be read (deleted by hand, say). Fades in once built.
Item {
    id: scanImage
    objectName: "scanImage"

    property string imagePath
    property real radius: 20
    // What lies behind the card, shown outside the rounded corners.
    property color backdrop: Theme.canvas

    readonly property bool broken: picture.source.toString() === "" || picture.status === Image.Error
    readonly property bool ready: picture.status === Image.Ready

    implicitHeight: 250
    clip: true
    opacity: 0

    Image {
        id: picture
        objectName: "scanPicture"
        anchors.fill: parent
        source: FavoritesFoodScan.pictureUrl(scanImage.imagePath)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Decoded at the size shown: a phone's photograph would otherwise be decoded whole
        // for every card.
        sourceSize.width: Math.ceil(Math.max(1, scanImage.width) * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(Math.max(1, scanImage.height) * Screen.devicePixelRatio)
        smooth: true
        visible: !scanImage.broken
    }

    MaterialIcon {
        objectName: "brokenImageIcon"
        anchors.centerIn: parent
        visible: scanImage.broken
        name: "broken_image_rounded"
        size: 55
        color: Theme.onSurfaceVariant
    }

    // The top corners: a frame in the colour behind the card, whose rounded inner edge lies
    // on the picture's edge; its lower corners fall outside the clip. No shader, so the
    // software renderer draws it too.
    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            readonly property real band: 20
            x: -band
            y: -band
            width: parent.width + 2 * band
            height: parent.height + 2 * band + 40
            radius: scanImage.radius + band
            color: "transparent"
            border.width: band
            border.color: scanImage.backdrop
        }
    }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 100 }
        NumberAnimation { target: scanImage; property: "opacity"; from: 0; to: 1; duration: 1000 }
    }
}
