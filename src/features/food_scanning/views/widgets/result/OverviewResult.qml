import QtQuick
import Pantrova.FoodScanning
import Pantrova.FoodScanScreens

// The first tab of a scan: the overview answer, under the diet verdict when there is one.
ResultNote {
    objectName: "overviewResult"

    property string resultOverview

    iconName: "description"
    title: ScanChoices.titles[0]
    text: resultOverview
}
