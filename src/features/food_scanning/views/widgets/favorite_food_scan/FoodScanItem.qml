import QtQuick
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.FoodScanning
import Pantrova.MealScreens

// A favourite scan's card: its picture with the start of the overview and the remove
// button over it, then the date and the answered questions. Opens the favourite scan.
CustomCard {
    id: item
    objectName: "foodScanItem_" + scanId

    property string scanId
    property string imagePath
    property string resultOverview
    property string dateTime
    // Four entries, each the answer text or null.
    property var questionsResults: []
    // A favourite was removed; `position` is the place it had in the list.
    signal remove(int position)

    function open() {
        // The picture flies from the card into the scan's header.
        MealHero.takeOff(picture, imagePath)
        Navigator.push(Routes.favoriteFoodScan, scanId)
    }

    radius: 20
    margin: 15
    padding: 0
    elevation: 10
    tapAction: open

    activeFocusOnTab: true
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()
    Keys.onEnterPressed: open()
    Accessible.role: Accessible.Button
    // Read out as the dish and the day: the overview's first line (its heading, as a rule)
    // without Markdown's marks, cut short as the picture's caption is.
    readonly property string dish: {
        const first = resultOverview.split("\n").map(line => line.replace(/^#+\s*/, "").replace(/[*`_]+/g, "").trim())
                                    .find(line => line.length > 0) || ""
        return first.length > 80 ? first.slice(0, 80) + "…" : first
    }
    Accessible.name: dish.length > 0 ? qsTr("%1, scanned on %2").arg(dish).arg(date.text)
                                     : qsTr("Favorite scan of %1").arg(date.text)
    Accessible.description: resultOverview
    Accessible.onPressAction: open()

    Column {
        Item {
            id: stack
            width: parent.width
            height: 250

            ScanImage {
                id: picture
                objectName: "scanImage"
                anchors.fill: parent
                imagePath: item.imagePath
            }
            ScanOverview {
                anchors { left: parent.left; bottom: parent.bottom }
                width: Math.min(300, parent.width - removeButton.width - 10)
                resultOverview: item.resultOverview
            }
            DeleteFromFavoriteButton {
                id: removeButton
                anchors { right: parent.right; rightMargin: 5; bottom: parent.bottom; bottomMargin: 10 }
                scanId: item.scanId
                onRemove: position => item.remove(position)
            }
        }

        Item {
            width: parent.width
            height: Math.max(date.height, checks.height) + 2 * 20
            // Spread evenly: the same space before, between and after the two.
            Row {
                anchors.centerIn: parent
                spacing: Math.max(0, (parent.width - date.width - checks.width) / 3)
                ScanDate {
                    id: date
                    anchors.verticalCenter: parent.verticalCenter
                    dateTime: item.dateTime
                }
                NumberOfQuestionResultsChecked {
                    id: checks
                    anchors.verticalCenter: parent.verticalCenter
                    answers: item.questionsResults
                }
            }
        }
    }
}
