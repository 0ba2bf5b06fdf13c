import QtQuick
import Pantrova.Core
import Pantrova.MealScreens
import Pantrova.FoodScanScreens

// The scanned picture, 350 high and as wide as the space, covering it; the broken-image
// icon when the file cannot be read. With `withHero` the picture flies in from the card
// that took off with the same path (MealHero.takeOff(card, imagePath)).
Item {
    id: root
    objectName: "imageWithHero"

    property string imagePath
    property bool withHero: false
    // Checked once the path is set: a missing file must not reach the Image, which would
    // only complain about it.
    readonly property bool readable: imagePath !== "" && ImageIntake.canReadPicture(imagePath)
    readonly property bool broken: !readable || picture.status === Image.Error

    implicitHeight: 350
    clip: true

    Image {
        id: picture
        objectName: "scanPicture"
        anchors.fill: parent
        visible: !root.broken
        source: root.readable ? ImageIntake.fileUrl(root.imagePath) : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Decoded at about the size shown, however large the photo.
        sourceSize.width: 1600
        opacity: MealHero.destination === picture ? 0 : 1
    }

    Rectangle {
        objectName: "brokenImage"
        anchors.fill: parent
        visible: root.broken
        color: Theme.surfaceContainer
        MaterialIcon {
            objectName: "brokenImageIcon"
            anchors.centerIn: parent
            name: "broken_image_rounded"
            size: 55
            color: Theme.onSurfaceVariant
        }
    }

    Component.onCompleted: {
        if (!withHero)
            return
        const landing = MealHero.land(imagePath)
        if (!landing || !readable)
            return
        MealHero.fly(picture.source, landing.from, picture)
    }
}
