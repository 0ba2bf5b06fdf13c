import QtQuick
import Pantrova.Core

// The drawer the three pages share: a permanent side panel on wide windows, a slide-out
// drawer of each page otherwise. `closeRequested` closes the slide-out form; the panel has
// nothing to close.
Rectangle {
    id: drawer
    objectName: "mainDrawer"

    signal closeRequested()

    implicitWidth: 304
    color: Theme.surfaceContainerLow

    function shareText() {
        return qsTr("           AI Pantrova App\nDownload from the Play Store\n\n") + AppConfig.storeUrl
    }

    function activate(key) {
        switch (key) {
        case "home":
        case "profile":
            closeRequested()
            break
        case "mealsSettings":
            Navigator.push(Routes.mealsSettings)
            closeRequested()
            break
        case "generalSettings":
            Navigator.push(Routes.generalSettings)
            closeRequested()
            break
        case "share":
            Platform.shareText(shareText())
            break
        case "privacy":
            Platform.openUrl(AppConfig.privacyUrl)
            break
        }
    }

    Flickable {
        id: list
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: content.height

        Column {
            id: content
            width: list.width

            Rectangle {
                objectName: "drawerHeader"
                width: parent.width
                height: 200
                color: Theme.primary
                radius: 20
                // Only the two bottom corners are round: square off the top ones.
                Rectangle {
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: parent.radius
                    color: parent.color
                }
                Text {
                    // The same words in both languages, always read left to right.
                    LayoutMirroring.enabled: false
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                    text: "Cooking Up!"
                    color: Theme.onPrimary
                    font.family: "Metrophobic"
                    font.pixelSize: Theme.fontSize.banner
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                }
            }
            Item { width: 1; height: 20 }

            Repeater {
                model: [
                    { key: "home", text: qsTr("Home"), icon: "home_filled" },
                    { key: "profile", text: qsTr("Profile"), icon: "account_box" },
                    { key: "mealsSettings", text: qsTr("Meals Settings"), icon: "settings_suggest" },
                    { key: "generalSettings", text: qsTr("General Settings"), icon: "settings" },
                    { key: "share", text: qsTr("Share"), icon: "share" },
                    { key: "privacy", text: qsTr("Privacy Policy"), icon: "privacy_tip" }
                ]
                delegate: DrawerItem {
                    required property var modelData
                    objectName: "drawerItem_" + modelData.key
                    width: content.width
                    text: modelData.text
                    icon: modelData.icon
                    onTapped: drawer.activate(modelData.key)
                }
            }
        }
    }
}
