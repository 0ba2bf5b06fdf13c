import QtQuick
import QtQuick.Controls
import Pantrova.Builders
import Pantrova.Core
import Pantrova.Home

// The four diet flags, then the things avoided. Each flag change is stored, then
// `saveFilters` has the shell recompute the built-in meals the category lists show.
Rectangle {
    id: screen
    objectName: "mealsSettingsScreen"

    property string routeName
    property var routeArgument
    // The shell's _setFilters.
    property var saveFilters: function() {}

    color: Theme.canvas

    // A change the disk refused shows its old value again (the holder notifies); say why.
    Connections {
        target: MealsSettings
        function onWriteFailed(message) { Builders.showCustomSnackBar(message, screen) }
    }

    SettingsAppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: qsTr("Meals Settings")
        onReset: {
            MealsSettings.resetMealsSettings()
            screen.saveFilters()
        }
    }

    Flickable {
        id: list
        objectName: "mealsSettingsList"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: column.height
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: list.width

            Text {
                objectName: "mealsSettingsHeading"
                width: parent.width
                padding: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("Adjust your Meals Selection")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.headingLarge
                font.bold: true
                color: Theme.onSurface
            }

            Repeater {
                // Titles are looked up here, in the binding, so a language change renames them.
                model: [
                    { key: "isGlutenFree", title: qsTr("Gluten-Free") },
                    { key: "isLactoseFree", title: qsTr("Lactose-Free") },
                    { key: "isVegetarian", title: qsTr("Vegetarian") },
                    { key: "isVegan", title: qsTr("Vegan") }
                ]
                CusomSwitch {
                    required property var modelData
                    objectName: modelData.key + "Switch"
                    width: column.width
                    title: modelData.title
                    subtitle: qsTr("Display %1 Meals").arg(modelData.title)
                    value: MealsSettings[modelData.key]
                    onChanged: isSet => {
                        MealsSettings[modelData.key] = isSet
                        screen.saveFilters()
                    }
                }
            }

            AvoidedFoodsCard {
                width: column.width
            }
        }
    }
}
