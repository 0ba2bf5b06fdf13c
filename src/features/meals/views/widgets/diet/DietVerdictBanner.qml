import QtQuick
import Pantrova.Core
import Pantrova.Widgets
import Pantrova.MealScreens

// Whether a dish fits the person's diet: green when it fits, red when it does not, amber
// when the model is not sure, each reason on its own line. The reasons are the model's
// words, so they are drawn as plain text. Nothing shows without a verdict.
Rectangle {
    id: banner
    objectName: "dietVerdictBanner"

    // The verdict's map form ({verdict, reasons}), or null.
    property var verdict: null
    readonly property string kind: verdict ? String(verdict.verdict) : ""
    readonly property string text: verdict ? MealCatalog.verdictLines(verdict, L10n.language).join("\n") : ""

    visible: text !== ""
    implicitHeight: visible ? Math.max(icon.height, label.implicitHeight) + 24 : 0
    radius: 12
    color: kind === "fits" ? Theme.successContainer
         : kind === "does_not_fit" ? Theme.dangerContainer : Theme.warningContainer
    readonly property color ink: kind === "fits" ? Theme.onSuccessContainer
                               : kind === "does_not_fit" ? Theme.onDangerContainer : Theme.onWarningContainer

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    MaterialIcon {
        id: icon
        objectName: "dietVerdictIcon"
        anchors { left: parent.left; leftMargin: 12; top: parent.top; topMargin: 12 }
        name: banner.kind === "fits" ? "check_circle" : banner.kind === "does_not_fit" ? "error" : "warning_rounded"
        size: 24
        color: banner.ink
    }

    Text {
        id: label
        objectName: "dietVerdictText"
        anchors { left: icon.right; leftMargin: 10; right: parent.right; rightMargin: 12; top: parent.top; topMargin: 12 }
        text: banner.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.body
        font.bold: true
        color: banner.ink
        Accessible.ignored: true
    }
}
