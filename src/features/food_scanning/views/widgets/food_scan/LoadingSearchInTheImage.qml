import QtQuick
import Pantrova.Core
import Pantrova.FoodScanScreens

// While the overview is awaited: the picture on black, with two light bands sweeping over
// it. With H the height, n = ceil(H / 150) band heights and d = n × 0.5 s: band A rises from
// n below the middle to n above it in d, then fades out in d; band B waits d, then sweeps
// down from n above to n below while fading out; both repeat, about 600 px a second.
Rectangle {
    id: loading
    objectName: "loadingSearchInTheImage"

    property string imagePath
    readonly property int n: Math.max(1, Math.ceil(height / 150))
    // Milliseconds.
    readonly property int d: n * 500
    // Offsets in band heights from the middle; opacities.
    property real offsetA: n
    property real opacityA: 1
    property real offsetB: -n
    property real opacityB: 1
    readonly property alias bandA: bandA
    readonly property alias bandB: bandB

    color: Theme.photoBackdrop
    clip: true
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("Scanning the picture")

    Image {
        objectName: "scannedPicture"
        // At its own size, scaled down to fit; decoded at the size shown.
        readonly property size natural: loading.imagePath !== "" ? ImageIntake.pictureSize(loading.imagePath) : Qt.size(0, 0)
        readonly property real fit: natural.width > 0 && natural.height > 0
                                    ? Math.min(1, loading.width / natural.width, loading.height / natural.height) : 0
        anchors.centerIn: parent
        width: Math.floor(natural.width * fit)
        height: Math.floor(natural.height * fit)
        visible: fit > 0
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: fit > 0 ? ImageIntake.fileUrl(loading.imagePath) : ""
        sourceSize: Qt.size(width, height)
    }

    Scanner {
        id: bandA
        objectName: "scannerA"
        width: parent.width
        y: (loading.height - height) / 2 + loading.offsetA * height
        opacity: loading.opacityA
        opaqueAtBottom: false
    }
    Scanner {
        id: bandB
        objectName: "scannerB"
        width: parent.width
        y: (loading.height - height) / 2 + loading.offsetB * height
        opacity: loading.opacityB
        opaqueAtBottom: true
    }

    // Restarted when the height changes, so the sweep always spans the screen.
    onDChanged: if (sweep.running) sweep.restart()

    ParallelAnimation {
        id: sweep
        objectName: "scanSweep"
        running: loading.visible && loading.height > 0
        loops: Animation.Infinite
        SequentialAnimation {
            ParallelAnimation {
                PropertyAction { target: loading; property: "opacityA"; value: 1 }
                NumberAnimation { target: loading; property: "offsetA"; from: loading.n; to: -loading.n; duration: loading.d; easing.type: Easing.Linear }
            }
            NumberAnimation { target: loading; property: "opacityA"; from: 1; to: 0; duration: loading.d; easing.type: Easing.Linear }
        }
        SequentialAnimation {
            PropertyAction { target: loading; property: "offsetB"; value: -loading.n }
            PropertyAction { target: loading; property: "opacityB"; value: 1 }
            PauseAnimation { duration: loading.d }
            ParallelAnimation {
                NumberAnimation { target: loading; property: "offsetB"; from: -loading.n; to: loading.n; duration: loading.d; easing.type: Easing.Linear }
                NumberAnimation { target: loading; property: "opacityB"; from: 1; to: 0; duration: loading.d; easing.type: Easing.Linear }
            }
        }
    }
}
