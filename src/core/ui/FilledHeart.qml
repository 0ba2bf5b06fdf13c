import QtQuick
import Pantrova.Core

// The filled heart (favorite_rounded): the icon font holds the outlined heart only, so the
// filled one is drawn from the same outline.
Canvas {
    id: heart

    property color color: Theme.favorite
    property real size: 24

    width: size
    height: size
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.fillStyle = heart.color
        ctx.path = "M12 20.1q-.35 0-.71-.13t-.64-.38l-1.72-1.57q-2.65-2.42-4.79-4.8Q2 10.85 2 8.15 "
                 + "2 5.8 3.57 4.23T7.5 2.65q1.33 0 2.5.56T12 4.75q.83-.98 2-1.54t2.5-.56q2.35 0 3.93 "
                 + "1.58T22 8.15q0 2.7-2.12 5.09-2.13 2.39-4.82 4.81l-1.7 1.55q-.28.25-.64.38t-.72.12Z"
        ctx.fill()
    }
}
