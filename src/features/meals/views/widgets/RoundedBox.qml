import QtQuick
import Pantrova.MealScreens

// A box whose four corners each have their own radius, filled with one colour or with a
// gradient from the top-left to the bottom-right corner. Qt Quick's Rectangle rounds all
// corners alike and runs gradients only straight down or across.
//
// `inverted` fills what lies outside the rounded corners instead (within the box): laid
// over a picture in the colour behind it, it rounds the picture's corners without a shader,
// which the software renderer would not draw.
Canvas {
    id: box

    property color color: "transparent"
    // With both set, the gradient replaces `color`.
    property color gradientFrom: "transparent"
    property color gradientTo: "transparent"
    property bool gradient: false
    property real topLeftRadius: 0
    property real topRightRadius: 0
    property real bottomRightRadius: 0
    property real bottomLeftRadius: 0
    // Layout mirroring does not turn a drawing round: callers pick the corners.
    property bool inverted: false

    onColorChanged: requestPaint()
    onGradientFromChanged: requestPaint()
    onGradientToChanged: requestPaint()
    onTopLeftRadiusChanged: requestPaint()
    onTopRightRadiusChanged: requestPaint()
    onBottomRightRadiusChanged: requestPaint()
    onBottomLeftRadiusChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function _outline(ctx, w, h) {
        // Radii too large for the box shrink together until each side holds its two
        // corners, as in CSS: a 40 corner on a 39 high box with square corners below it
        // stays 39, not half the height.
        const r = [topLeftRadius, topRightRadius, bottomRightRadius, bottomLeftRadius].map(v => Math.max(0, v))
        let f = 1
        if (r[0] + r[1] > 0) f = Math.min(f, w / (r[0] + r[1]))
        if (r[3] + r[2] > 0) f = Math.min(f, w / (r[3] + r[2]))
        if (r[0] + r[3] > 0) f = Math.min(f, h / (r[0] + r[3]))
        if (r[1] + r[2] > 0) f = Math.min(f, h / (r[1] + r[2]))
        const tl = r[0] * f, tr = r[1] * f, br = r[2] * f, bl = r[3] * f
        ctx.moveTo(tl, 0)
        ctx.lineTo(w - tr, 0)
        if (tr > 0) ctx.arcTo(w, 0, w, tr, tr)
        ctx.lineTo(w, h - br)
        if (br > 0) ctx.arcTo(w, h, w - br, h, br)
        ctx.lineTo(bl, h)
        if (bl > 0) ctx.arcTo(0, h, 0, h - bl, bl)
        ctx.lineTo(0, tl)
        if (tl > 0) ctx.arcTo(0, 0, tl, 0, tl)
        ctx.closePath()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const w = width, h = height
        if (w <= 0 || h <= 0)
            return
        ctx.beginPath()
        if (inverted) {
            // The whole box, then the rounded shape the other way round: even-odd leaves
            // only the corners outside it.
            ctx.rect(0, 0, w, h)
        }
        _outline(ctx, w, h)
        if (gradient) {
            const g = ctx.createLinearGradient(0, 0, w, h)
            g.addColorStop(0, gradientFrom)
            g.addColorStop(1, gradientTo)
            ctx.fillStyle = g
        } else {
            ctx.fillStyle = color
        }
        ctx.fillRule = inverted ? Qt.OddEvenFill : Qt.WindingFill
        ctx.fill()
    }
}
