import QtQuick
import Pantrova.Core
import Pantrova.FoodScanning

// When a favourite scan was saved, "5 March, 2024", with the month named in the interface
// language. Rises into place once built.
Row {
    id: scanDate
    objectName: "scanDate"

    // The record's "dateTime" text.
    property string dateTime
    readonly property string text: (L10n.language, FavoritesFoodScan.scanDateText(dateTime))

    spacing: 10
    opacity: 0

    MaterialIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: "date_range"
        color: Theme.onSurfaceVariant
    }
    Text {
        objectName: "scanDateText"
        anchors.verticalCenter: parent.verticalCenter
        text: scanDate.text
        color: Theme.onSurface
        font: Theme.bodyMedium.font
    }

    transform: Translate { id: shift }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 800 }
        ParallelAnimation {
            NumberAnimation { target: shift; property: "y"; from: scanDate.height; to: 0; duration: 500 }
            NumberAnimation { target: scanDate; property: "opacity"; from: 0; to: 1; duration: 500 }
        }
    }
}
