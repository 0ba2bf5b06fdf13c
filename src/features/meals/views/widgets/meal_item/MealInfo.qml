import QtQuick
import Pantrova.Core
import Pantrova.MealScreens

// Time, difficulty and price of a meal in a row, with equal space around each.
Item {
    id: info

    property int durationInMinutes: 0
    property string complexity
    property string affordability

    implicitHeight: 24

    readonly property var groups: [
        { icon: "schedule", text: (L10n.language, MealCatalog.minutes(durationInMinutes)), name: "mealInfoDuration" },
        { icon: "work", text: complexity, name: "mealInfoComplexity" },
        { icon: "attach_money_rounded", text: affordability, name: "mealInfoAffordability" }
    ]

    Repeater {
        id: repeater
        model: info.groups
        delegate: Row {
            id: group
            required property var modelData
            required property int index
            spacing: 6
            height: info.height
            // Equal space around each group: the free width in six equal parts, one on each
            // side of every group.
            x: {
                let used = 0
                for (let i = 0; i < repeater.count; ++i)
                    used += repeater.itemAt(i) ? repeater.itemAt(i).implicitWidth : 0
                const side = Math.max(0, info.width - used) / 6
                let at = side
                for (let j = 0; j < index; ++j)
                    at += (repeater.itemAt(j) ? repeater.itemAt(j).implicitWidth : 0) + 2 * side
                return info.LayoutMirroring.enabled ? info.width - at - implicitWidth : at
            }
            MaterialIcon {
                name: group.modelData.icon
                size: 24
                color: Theme.onSurface
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: group.modelData.name
                text: group.modelData.text
                font: Theme.bodyMedium.font
                color: Theme.onSurface
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
