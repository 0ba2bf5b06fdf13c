import QtQuick
import Pantrova.Core
import Pantrova.Widgets

// The start of a favourite scan's overview answer over the bottom start corner of its
// picture: white on translucent black, at most three lines, laid out in the answer's own
// direction. Slides in from the start edge once built.
Item {
    id: overview
    objectName: "scanOverview"

    property string resultOverview
    readonly property bool textIsRtl: TextRuns.isRtl(resultOverview)
    readonly property bool appIsRtl: L10n.isRtl

    width: 300
    implicitHeight: text.implicitHeight + 2 * 5
    clip: true
    opacity: 0

    // Only the top end corner is rounded: a rounded box reaching past the start and bottom
    // edges, cut off there.
    Rectangle {
        x: overview.appIsRtl ? 0 : -radius
        width: parent.width + radius
        height: parent.height + radius
        radius: 40
        color: Theme.photoScrim
    }

    Text {
        id: text
        objectName: "scanOverviewText"
        // The answer's direction, not the interface's.
        LayoutMirroring.enabled: false
        x: 30
        y: 5
        width: parent.width - 60
        // A glimpse of the answer: its Markdown marks would only get in the way here.
        text: overview.resultOverview.replace(/^#+\s*/gm, "").replace(/[*`]+/g, "")
        color: Theme.onPhoto
        font.family: Theme.defaultFont.family
        font.pixelSize: Theme.fontSize.overlay
        wrapMode: Text.Wrap
        maximumLineCount: 3
        // ElideRight cuts at the text's logical end, the left in Arabic; ElideLeft does not
        // work on wrapped text at all.
        elide: Text.ElideRight
        horizontalAlignment: overview.textIsRtl ? Text.AlignRight : Text.AlignLeft
        Accessible.ignored: true
    }

    transform: Translate { id: shift }

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 300 }
        ParallelAnimation {
            NumberAnimation {
                target: shift; property: "x"; duration: 500
                from: (overview.appIsRtl ? 1 : -1) * overview.width / 2; to: 0
            }
            NumberAnimation { target: overview; property: "opacity"; from: 0; to: 1; duration: 500 }
        }
    }
}
