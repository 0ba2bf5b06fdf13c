import QtQuick
import QtQuick.Controls
import Pantrova.Builders
import Pantrova.Core
import Pantrova.Home

// Language, theme mode and colour, each applied to the whole app the moment it changes;
// then what the AI needs (key and models), and where the app and what it ships come from.
// The route argument {section: "ai"} opens it at the AI card with the key field focused;
// {section: "about"} at the credits.
Rectangle {
    id: screen
    objectName: "generalSettingsScreen"

    property string routeName
    property var routeArgument

    readonly property alias list: list
    readonly property alias aiCard: aiCard

    color: Theme.canvas

    function scrollTo(item) {
        list.contentY = Math.max(0, Math.min(column.y + item.y, list.contentHeight - list.height))
    }

    function showSection(section) {
        if (section === "ai") {
            scrollTo(aiCard)
            aiCard.focusKey()
        } else if (section === "about") {
            scrollTo(aboutCard)
        }
    }

    // A change the disk refused shows its old value again (the holder notifies); say why.
    Connections {
        target: GeneralSettings
        function onWriteFailed(message) { Builders.showCustomSnackBar(message, screen) }
    }

    SettingsAppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: qsTr("General Settings")
        onReset: GeneralSettings.resetGeneralSettings()
    }

    Flickable {
        id: list
        objectName: "generalSettingsList"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: column.height + 60
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            y: 30
            width: list.width
            spacing: 20

            CusomSwitch {
                objectName: "languageSwitch"
                width: parent.width
                title: qsTr("Language")
                subtitle: qsTr("Display Arabic Language")
                // Read on every change of the settings; with no stored language, the one the
                // system's languages resolved to is the one in effect.
                value: {
                    GeneralSettings.currentLocal
                    return GeneralSettings.languageIsArabic(L10n.language)
                }
                onChanged: isArabic => GeneralSettings.setLanguage(isArabic)
            }
            CusomSwitch {
                objectName: "themeSwitch"
                width: parent.width
                title: qsTr("Theme Mode")
                subtitle: qsTr("Display Dark Theme")
                // With no stored mode the theme in effect is the system's.
                value: {
                    GeneralSettings.themeMode
                    return GeneralSettings.themeIsDark(Theme.dark)
                }
                onChanged: isDark => GeneralSettings.setThemeMode(isDark)
            }
            ColorPicker {
                objectName: "colorPicker"
                width: parent.width
                size: 50
                spacing: 4
                alignment: Qt.AlignHCenter
                currentColor: GeneralSettings.currentColor
                onColorChanged: color => GeneralSettings.setColor(color)
            }
            AiModelCard {
                id: aiCard
                objectName: "aiModelCard"
                width: parent.width
            }
            AboutCard {
                id: aboutCard
                objectName: "aboutCard"
                width: parent.width
            }
        }
    }

    // Once the screen stands in its place, with its final width (and so its final layout).
    property bool _sectionShown: false
    function _showArgumentSection() {
        if (_sectionShown || !routeArgument || !routeArgument.section)
            return
        _sectionShown = true
        showSection(routeArgument.section)
    }
    StackView.onActivated: _showArgumentSection()
    Component.onCompleted: {
        if (!StackView.view)
            Qt.callLater(_showArgumentSection)
    }
}
