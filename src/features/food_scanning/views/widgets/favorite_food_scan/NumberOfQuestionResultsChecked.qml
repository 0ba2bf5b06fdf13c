import QtQuick
import Pantrova.Core

// One check per question choice of a favourite scan, in the primary colour once that
// question has its answer. Rises into place, then turns from edge-on to flat.
Row {
    id: checks
    objectName: "numberOfQuestionResultsChecked"

    // The record's answers: a text per answered question, null for one not asked yet.
    property var answers: []
    readonly property int answeredCount: answers.filter(answer => answer !== null && answer !== undefined).length

    spacing: 2
    opacity: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("%1 of %2 questions answered").arg(answeredCount).arg(answers.length)

    Repeater {
        model: checks.answers.length
        MaterialIcon {
            required property int index
            readonly property bool answered: checks.answers[index] !== null && checks.answers[index] !== undefined
            objectName: "questionCheck" + index
            name: "check"
            color: answered ? Theme.primary : Theme.onSurface
        }
    }

    transform: [
        Rotation {
            id: turn
            origin.x: checks.width / 2
            origin.y: checks.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: 90
        },
        Translate { id: shift }
    ]

    SequentialAnimation {
        running: true
        PauseAnimation { duration: 800 }
        ParallelAnimation {
            NumberAnimation { target: shift; property: "y"; from: checks.height; to: 0; duration: 500 }
            NumberAnimation { target: checks; property: "opacity"; from: 0; to: 1; duration: 500 }
        }
        NumberAnimation { target: turn; property: "angle"; from: 90; to: 0; duration: 500 }
    }
}
