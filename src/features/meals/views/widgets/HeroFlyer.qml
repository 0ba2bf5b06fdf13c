import QtQuick
import QtQuick.Controls
import Pantrova.MealScreens

// The window's one flying picture (see MealHero): from where it took off onto its
// destination, over everything. The destination may still be sliding in as it flies, so
// the flyer aims at where it is at each frame.
Image {
    id: flyer
    objectName: "heroFlyer"

    property rect from
    property Item target: MealHero.destination
    property real progress: 0
    readonly property point home: (progress, target ? target.mapToItem(null, 0, 0) : Qt.point(from.x, from.y))

    parent: Overlay.overlay
    z: 1
    visible: flight.running && target !== null
    x: from.x + (home.x - from.x) * progress
    y: from.y + (home.y - from.y) * progress
    width: from.width + ((target ? target.width : from.width) - from.width) * progress
    height: from.height + ((target ? target.height : from.height) - from.height) * progress
    fillMode: Image.PreserveAspectCrop
    // Decoded at about the size of a wide window's header.
    sourceSize.width: 1600
    clip: true

    NumberAnimation {
        id: flight
        target: flyer; property: "progress"; from: 0; to: 1
        duration: 300; easing.type: Easing.InOutCubic
        onFinished: MealHero.arrived()
    }
    Connections {
        target: MealHero
        function onFlying(source, from, to) {
            flyer.source = source
            flyer.from = from
            flight.restart()
        }
        function onDestinationChanged() {
            if (MealHero.destination)
                return
            flight.stop()
            flyer.source = ""
        }
    }
}
