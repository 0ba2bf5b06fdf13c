import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    title: "minimal"
    Label { anchors.centerIn: parent; text: "Hello" }
}
