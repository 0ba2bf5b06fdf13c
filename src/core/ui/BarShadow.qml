import QtQuick
import Pantrova.Core

// The soft edge a raised bar casts on the page that scrolls under it. Placed right under
// the bar, as wide as it.
Rectangle {
    height: 4
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.barShadow }
        GradientStop { position: 1; color: "transparent" }
    }
}
