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
        const limit = Math.min(w, h) / 2
        const tl = Math.min(topLeftRadius, limit), tr = Math.min(topRightRadius, limit)
        const br = Math.min(bottomRightRadius, limit), bl = Math.min(bottomLeftRadius, limit)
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
