import QtQuick
import Pantrova.Core

// An icon of the Material Design set, by its name ("restaurant_menu", "fact_check_outlined").
// Directional icons turn round in right-to-left layouts.
Text {
    id: icon

    property string name
    property real size: 24
    // Arrows that point along the reading direction are mirrored in Arabic.
    property bool directional: /^(arrow_back|arrow_forward|arrow_right|arrow_left|chevron_|navigate_)/.test(name)

    // Only icons of the app's icon list are drawn: any other name would come out as its
    // letters, so it draws nothing (and warns).
    readonly property string ligature: Icons.ligature(name)

    text: ligature
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    renderType: Text.QtRendering
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.directional && icon.LayoutMirroring.enabled ? -1 : 1
    }
    Accessible.ignored: true
}
