import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Builders
import Pantrova.Home
import Pantrova.State
import Pantrova.FoodScanScreens

// Page 2 of the home page: the way into a scan. The camera button (or Ctrl+O) picks a
// photo; a photo dropped anywhere on the page, or pasted with Ctrl+V (a picture or a
// copied file), goes the same way. The picture becomes one the vision model accepts, off
// the interface thread, and the result screen slides in with it. A cancelled dialog or a
// picture that cannot be read leaves the page as it was; a picture the app has nowhere to
// convert shows "An unexpected error happened." in a snack bar.
Rectangle {
    id: screen
    objectName: "foodScanScreen"

    // The home page frame (drawer); set by the home page.
    property var frame: null
    readonly property bool showsMenu: frame !== null && frame.drawerEnabled
    readonly property alias intake: intake
    readonly property alias dropArea: dropArea
    // Also set by hand to look at the highlight without dragging anything.
    property bool showDropHighlight: dropArea.containsDrag
    // Shortcuts act only while this page is what the user sees (the home page disables the
    // pages beside the current one).
    readonly property bool active: visible && enabled && Navigator.depth === 1

    color: Theme.canvas

    // The picture picker while it is open.
    property var _picker: null

    function _getImageAndGoToResultScreen() {
        // One dialog at a time, however often Ctrl+O is pressed.
        if (_picker)
            return
        _picker = Builders.myImagePicker(screen)
        if (_picker)
            _picker.finished.connect(screen, screen._pictureChosen)
    }

    function _pictureChosen(file) {
        _picker = null
        if (file)
            ImageIntake.convertImageToPng(file.path, intake)
    }

    function openFavorites() {
        Builders.goToScreenWithSlideTransition(screen, Routes.allFavoriteFoodScan)
    }

    function pasteFromClipboard() {
        ImageIntake.takeFromClipboard(intake)
    }

    AsyncState {
        id: intake
        onSucceeded: path => Builders.goToScreenWithSlideTransition(screen, Routes.foodScanResult, String(path))
        // A picture that is none fails without a word; a failure of the app's own (no
        // temporary folder for the converted copy) says so.
        onFailedWith: errorText => {
            if (errorText !== "")
                Builders.showCustomSnackBar(errorText, screen)
        }
    }

    Shortcut {
        sequences: [StandardKey.Open]
        enabled: screen.active
        onActivated: screen._getImageAndGoToResultScreen()
    }
    Shortcut {
        sequences: [StandardKey.Paste]
        enabled: screen.active
        onActivated: screen.pasteFromClipboard()
    }

    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64

        IconButton {
            id: menu
            objectName: "drawerButton"
            visible: screen.showsMenu
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            iconName: "menu_rounded"
            iconColor: Theme.onSurface
            toolTipText: qsTr("Open navigation menu")
            onClicked: screen.frame.openDrawer()
        }
        Text {
            objectName: "foodScanTitle"
            // Centred in the bar, clear of the menu button on either side.
            anchors { centerIn: parent }
            width: parent.width - 2 * 64
            height: parent.height
            text: qsTr("Scan Food With AI")
            font: Theme.titleSmall.font
            color: Theme.titleSmall.color
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Flickable {
        id: body
        objectName: "foodScanBody"
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: invitation.height + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { }

        Image {
            id: invitation
            objectName: "foodScanInvitation"
            y: 10
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, body.width - 20)
            height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            source: "qrc:/artwork/food_scan.jpg"
            fillMode: Image.PreserveAspectFit
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Scan Food With AI")
        }
    }

    BusyIndicator {
        objectName: "intakeProgress"
        anchors.centerIn: body
        running: intake.loading
        visible: running
    }

    // Two buttons at the end corner; they slide up into place from three times their height
    // below, one after the other, 25 ms apart.
    Column {
        id: buttons
        anchors { right: parent.right; rightMargin: 16; bottom: parent.bottom; bottomMargin: 16 }
        spacing: 20

        ScanFloatingButton {
            id: favoritesButton
            objectName: "favoriteScansButton"
            toolTipText: qsTr("Favorites")
            iconSize: 30
            iconDelegate: Component { FilledHeart { size: 30; color: Theme.onPrimaryContainer } }
            transform: Translate { id: favoritesSlide; y: 3 * favoritesButton.height }
            onClicked: screen.openFavorites()
        }
        ScanFloatingButton {
            id: cameraButton
            objectName: "getImageButton"
            toolTipText: qsTr("Get Image to Scan")
            iconName: "photo_camera"
            iconSize: 30
            transform: Translate { id: cameraSlide; y: 3 * cameraButton.height }
            onClicked: screen._getImageAndGoToResultScreen()
        }
    }
    ParallelAnimation {
        running: true
        NumberAnimation { target: favoritesSlide; property: "y"; to: 0; duration: 300; easing.type: Easing.Linear }
        SequentialAnimation {
            PauseAnimation { duration: 25 }
            NumberAnimation { target: cameraSlide; property: "y"; to: 0; duration: 300; easing.type: Easing.Linear }
        }
    }

    // A file dragged over the page: the page says it will take it.
    DropArea {
        id: dropArea
        objectName: "foodScanDropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            drop.acceptProposedAction()
            ImageIntake.takeDropped(drop.urls, intake)
        }
    }
    Rectangle {
        objectName: "dropHighlight"
        anchors { fill: parent; margins: 12 }
        visible: screen.showDropHighlight
        radius: 24
        // Veils the page so the message reads over the picture.
        color: Qt.rgba(Theme.canvas.r, Theme.canvas.g, Theme.canvas.b, 0.85)
        border.width: 3
        border.color: Theme.primary
        Rectangle {
            anchors.centerIn: parent
            width: message.width + 48
            height: message.height + 40
            radius: 24
            color: Theme.primaryContainer
            Column {
                id: message
                anchors.centerIn: parent
                spacing: 12
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "add_photo_alternate"
                    size: 64
                    color: Theme.onPrimaryContainer
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Drop the picture to scan it")
                    font: Theme.titleMedium.font
                    color: Theme.onPrimaryContainer
                }
            }
        }
    }
}
