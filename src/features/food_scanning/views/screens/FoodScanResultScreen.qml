import QtQuick
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The result screen of one scan (route "/food-scan-result", argument: the picture's path).
// It owns a fresh scan, asks for the overview once, and shows the scanning animation while
// waiting, then the answers, the overview growing as it streams in from its first words on,
// or the failure with only a way back. A failure is final for this screen: the user goes
// back and picks again. Leaving the screen destroys the scan, which aborts its requests.
Rectangle {
    id: screen
    objectName: "foodScanResultScreen"

    property string routeName
    property var routeArgument
    readonly property string imagePath: typeof routeArgument === "string" ? routeArgument
                                      : routeArgument && routeArgument.imagePath ? String(routeArgument.imagePath) : ""
    readonly property alias scan: foodScan
    readonly property Item view: body.item

    color: Theme.canvas

    FoodScan {
        id: foodScan
    }

    // The overview stopped before anything went out, for want of a key: the failure then
    // offers the way to the key. Decided when the failure arrives.
    property bool _keyWasMissing: false
    Connections {
        target: foodScan.overview
        function onFailedWith() { screen._keyWasMissing = !AppConfig.readyToAsk(true) }
    }

    // The first words of the overview have arrived and more are coming.
    readonly property bool answering: {
        const sofar = foodScan.overview.progress
        return foodScan.overview.loading && typeof sofar === "string" && sofar.length > 0
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: foodScan.overview.done || screen.answering ? result : foodScan.overview.failed ? failure : waiting
    }

    Component {
        id: waiting
        LoadingSearchInTheImage { imagePath: screen.imagePath }
    }
    Component {
        id: result
        ResultInfo {
            scan: foodScan
            imagePath: screen.imagePath
            answering: !foodScan.overview.done
            resultOverview: foodScan.overview.done ? foodScan.resultOverview : String(foodScan.overview.progress || "")
        }
    }
    Component {
        id: failure
        Rectangle {
            objectName: "scanFailure"
            color: Theme.canvas
            CustomBackButton {
                objectName: "scanFailureBack"
                anchors { left: parent.left; leftMargin: 4; top: parent.top; topMargin: 4 }
                withBackground: false
            }
            MissingApiKeyNotice {
                objectName: "scanMissingApiKey"
                visible: screen._keyWasMissing
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 500)
            }
            Text {
                objectName: "scanFailureMessage"
                visible: !screen._keyWasMissing
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 500)
                text: foodScan.overview.errorText
                color: Theme.onSurface
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.lead
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

    Component.onCompleted: {
        if (imagePath === "")
            return
        foodScan.startFoodOverview(imagePath)
        // Without a key it may fail at once, before the Connections above listen.
        if (foodScan.overview.failed)
            _keyWasMissing = !AppConfig.readyToAsk(true)
    }
}
