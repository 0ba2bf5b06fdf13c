import QtQuick
import QtQuick.Controls
import Pantrova.Core
import Pantrova.Widgets

// Who made what the app shows: its version and licence, and the fonts, icons and artwork
// it ships, each with its licence.
Item {
    id: root

    implicitHeight: card.implicitHeight
    height: implicitHeight

    readonly property string ofl: "https://openfontlicense.org/open-font-license-official-text/"
    readonly property string apache: "https://www.apache.org/licenses/LICENSE-2.0"

    // Names of works and their authors are given as their makers write them.
    readonly property var credits: [
        { key: "raleway", work: "Raleway", kind: qsTr("Font"),
          holder: "© 2010 The Raleway Project Authors", licence: qsTr("SIL Open Font License 1.1"), url: ofl },
        { key: "allan", work: "Allan", kind: qsTr("Font"),
          holder: "© 2010–2012 Anton Koovit", licence: qsTr("SIL Open Font License 1.1"), url: ofl },
        { key: "metrophobic", work: "Metrophobic", kind: qsTr("Font"),
          holder: "© 2011 The Metrophobic Project Authors", licence: qsTr("SIL Open Font License 1.1"), url: ofl },
        { key: "notoSansArabic", work: "Noto Sans Arabic", kind: qsTr("Font"),
          holder: "© 2022 The Noto Project Authors", licence: qsTr("SIL Open Font License 1.1"), url: ofl },
        { key: "materialSymbols", work: "Material Symbols Rounded", kind: qsTr("Icons"),
          holder: "© Google LLC", licence: qsTr("Apache License 2.0"), url: apache },
        { key: "appIcon", work: qsTr("The AI Pantrova icon"), kind: qsTr("Artwork"),
          holder: qsTr("© 2026 The AI Pantrova developers"), licence: qsTr("All rights reserved"), url: "" }
    ]

    CustomCard {
        id: card
        width: Math.min(root.width, 1000)
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 15
        margin: 15
        horizontalPadding: 15
        verticalPadding: 15

        Column {
            spacing: 8

            Text {
                objectName: "aboutHeading"
                width: parent.width
                leftPadding: 5
                horizontalAlignment: Text.AlignLeft
                text: qsTr("About")
                font.family: Theme.bodySmall.font.family
                font.pixelSize: Theme.fontSize.heading
                font.bold: true
                color: Theme.bodySmall.color
            }
            Text {
                objectName: "aboutVersion"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: qsTr("AI Pantrova, version %1").arg(AppConfig.version)
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.lead
                font.bold: true
                color: Theme.onSurface
            }
            Text {
                objectName: "aboutLicence"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: qsTr("© 2026 The AI Pantrova developers. All rights reserved: the app may be installed and used as distributed; no other right is granted.")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.body
                color: Theme.onSurfaceVariant
            }
            Text {
                width: parent.width
                topPadding: 6
                horizontalAlignment: Text.AlignLeft
                text: qsTr("It ships")
                font.family: Theme.defaultFont.family
                font.pixelSize: Theme.fontSize.lead
                font.bold: true
                color: Theme.onSurface
            }
            Repeater {
                model: root.credits
                Column {
                    required property var modelData
                    objectName: "credit_" + modelData.key
                    width: parent.width
                    spacing: 2
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: modelData.kind + ": " + modelData.work
                        font.family: Theme.defaultFont.family
                        font.pixelSize: Theme.fontSize.body
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: modelData.holder + " · " + modelData.licence
                        font.family: Theme.defaultFont.family
                        font.pixelSize: Theme.fontSize.note
                        color: Theme.onSurfaceVariant
                    }
                    Button {
                        objectName: "creditLicence_" + modelData.key
                        visible: modelData.url.length > 0
                        anchors.left: parent.left
                        flat: true
                        topInset: 0
                        bottomInset: 0
                        leftPadding: 8
                        rightPadding: 8
                        implicitHeight: 32
                        font.capitalization: Font.MixedCase
                        text: qsTr("Read the licence")
                        onClicked: Platform.openUrl(modelData.url)
                    }
                }
            }
        }
    }
}
