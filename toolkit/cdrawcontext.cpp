/*
 * Draws on a cairo context through the toolkit's drawing calls. It keeps its own state (colours,
 * line style, draw mode, font, global alpha, transform, and a clip held in device space) and
 * applies the needed parts to cairo at each draw call. The constructor's cairo_save pairs with the
 * destructor's cairo_restore, so the caller's context comes back as it was given. saveGlobalState
 * and restoreGlobalState stack the whole state, while pushTransform and popTransform stack only
 * the transform. Text goes through font faces from the font registry.
 */
#include "toolkit/cdrawcontext.h"

#include "toolkit/font_registry.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {

namespace {

// The context's transform maps x to m11·x + m12·y + dx and y to m21·x + m22·y + dy, which is the
// order cairo_matrix_init expects.
cairo_matrix_t toCairo(const CGraphicsTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    return m;
}

bool invertible(const CGraphicsTransform& t)
{
    return t.m11 * t.m22 - t.m12 * t.m21 != 0.;
}

// Converts degrees to radians for cairo's arc calls.
constexpr double kDegrees = M_PI / 180.;

} // namespace

// Takes a reference of its own on the caller's context, which the destructor releases.
CDrawContext::CDrawContext(cairo_t* context, const CRect& surface)
    : cr(cairo_reference(context)), surfaceRect(surface)
{
    cairo_save(cr);
    state.font = kSystemFont;
    state.clipDevice = surfaceRect;
    applyTransform();
    applyClip();
}

// The surface size is read from the new context's initial clip extents.
CDrawContext::CDrawContext(cairo_surface_t* surface) : cr(cairo_create(surface))
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    surfaceRect = CRect(x1, y1, x2, y2);
    cairo_save(cr);
    state.font = kSystemFont;
    state.clipDevice = surfaceRect;
    applyTransform();
    applyClip();
}

CDrawContext::~CDrawContext()
{
    cairo_restore(cr);
    cairo_destroy(cr);
}

void CDrawContext::setDrawMode(CDrawMode mode)
{
    state.drawMode = mode;
}
void CDrawContext::setLineWidth(CCoord width)
{
    state.lineWidth = width;
}
void CDrawContext::setLineStyle(const CLineStyle& style)
{
    state.lineStyle = style;
}
void CDrawContext::setFrameColor(const CColor& color)
{
    state.frameColor = color;
}
void CDrawContext::setFillColor(const CColor& color)
{
    state.fillColor = color;
}
void CDrawContext::setFontColor(const CColor& color)
{
    state.fontColor = color;
}
void CDrawContext::setGlobalAlpha(float alpha)
{
    // Clamped to [0, 1]; it scales every colour's alpha when that colour is set as the source.
    state.globalAlpha = alpha < 0.f ? 0.f : alpha > 1.f ? 1.f : alpha;
}

void CDrawContext::setFont(const CFontRef font, const CCoord& size, const int32_t& style)
{
    if (!font)
        return;
    state.font = font;
    // A non-positive size or a negative style falls back to the font's own; a null font changes
    // nothing.
    state.fontSize = size > 0 ? size : font->getSize();
    state.fontStyle = style >= 0 ? style : font->getStyle();
}

void CDrawContext::applyTransform()
{
    // A singular matrix is skipped, because cairo would put the context into an error state; the
    // previous matrix stays in place.
    if (!invertible(state.transform))
        return;
    cairo_matrix_t m = toCairo(state.transform);
    cairo_set_matrix(cr, &m);
}

void CDrawContext::applyClip()
{
    cairo_reset_clip(cr);
    // The clip rectangle is kept in device units, so it is applied under the identity matrix and
    // the transform is put back afterwards.
    cairo_identity_matrix(cr);
    CRect c = state.clipDevice;
    c.bound(surfaceRect);
    cairo_new_path(cr);
    cairo_rectangle(cr, c.left, c.top, c.getWidth(), c.getHeight());
    cairo_clip(cr);
    applyTransform();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    CRect device = clip;
    state.transform.transform(device);
    // The clip is stored in device space and bounded by the surface, so a later change of
    // transform does not move it.
    state.clipDevice = device.bound(surfaceRect);
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = state.clipDevice;
    // Returned in the current user space, by mapping the device clip back.
    return state.transform.inverseTransform(clip);
}

void CDrawContext::resetClipRect()
{
    state.clipDevice = surfaceRect;
    applyClip();
}

void CDrawContext::saveGlobalState()
{
    stateStack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    if (stateStack.empty())
        return;
    state = stateStack.back();
    stateStack.pop_back();
    // The restored state may carry a different clip and transform, so both go back into cairo.
    applyClip();
}

void CDrawContext::pushTransform(const CGraphicsTransform& transformation)
{
    transformStack.push_back(state.transform);
    state.transform = state.transform * transformation;
    applyTransform();
}

void CDrawContext::popTransform()
{
    if (transformStack.empty())
        return;
    state.transform = transformStack.back();
    transformStack.pop_back();
    applyTransform();
}

CDrawContext::Transform::Transform(CDrawContext& context, const CGraphicsTransform& transformation)
    : context(context), pushed(!transformation.isInvariant())
{
    if (pushed)
        context.pushTransform(transformation);
}

CDrawContext::Transform::~Transform()
{
    if (pushed)
        context.popTransform();
}

void CDrawContext::setSourceColor(const CColor& color)
{
    // For example, a colour with alpha 128 (about 0.5) under a global alpha of 0.5 is drawn at
    // about 0.25.
    cairo_set_source_rgba(cr, color.normRed(), color.normGreen(), color.normBlue(),
                          color.normAlpha() * state.globalAlpha);
}

void CDrawContext::applyAntialias()
{
    // The integral flag is ignored here; it only affects pixelAlign.
    cairo_set_antialias(cr, state.drawMode.modeIgnoringIntegralMode() == kAntiAliasing
                                ? CAIRO_ANTIALIAS_GRAY
                                : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::applyLineStyle()
{
    cairo_set_line_width(cr, state.lineWidth);
    switch (state.lineStyle.getLineCap()) {
    case CLineStyle::kLineCapButt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case CLineStyle::kLineCapRound:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        break;
    case CLineStyle::kLineCapSquare:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        break;
    }
    switch (state.lineStyle.getLineJoin()) {
    case CLineStyle::kLineJoinMiter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case CLineStyle::kLineJoinRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case CLineStyle::kLineJoinBevel:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    }
    // Dash lengths and phase are in multiples of the line width: lengths {2, 1} at width 3 give
    // dashes of 6 and gaps of 3. An empty list draws a solid line.
    const auto& lengths = state.lineStyle.getDashLengths();
    if (lengths.empty())
        cairo_set_dash(cr, nullptr, 0, 0);
    else {
        std::vector<double> dashes;
        for (auto l : lengths)
            dashes.push_back(l * state.lineWidth);
        cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()),
                       state.lineStyle.getDashPhase() * state.lineWidth);
    }
}

void CDrawContext::strokeCurrentPath()
{
    applyAntialias();
    applyLineStyle();
    setSourceColor(state.frameColor);
    cairo_stroke(cr);
}

// Odd-width lines between pixel centres so that they cover whole pixels.
CPoint CDrawContext::pixelAlign(const CPoint& p) const
{
    const auto& t = state.transform;
    // Only applies in integral mode under an invertible translate-or-scale transform; rotated or
    // skewed lines are left as they are.
    if (!state.drawMode.integralMode() || !t.isOnlyTranslateOrScale() || !invertible(t))
        return p;
    const double deviceWidth = state.lineWidth * std::fabs(t.m11);
    const double rounded = std::round(deviceWidth);
    // Only odd whole device widths are snapped: a width of 1 at scale 1 snaps, while a width of 2,
    // or 1.5, returns the point unchanged.
    if (std::fabs(deviceWidth - rounded) > 1e-9 || static_cast<long>(rounded) % 2 == 0)
        return p;
    CPoint d = p;
    t.transform(d);
    // With an identity transform, (10.2, 4.7) becomes (10.5, 4.5), the centre of its pixel.
    d.x = std::floor(d.x) + 0.5;
    d.y = std::floor(d.y) + 0.5;
    return t.inverseTransform(d);
}

void CDrawContext::lineTo(const CPoint& point)
{
    // The line starts at the pen, and the pen then moves to the end point.
    drawLine(penLocation, point);
    penLocation = point;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    CPoint a = start, b = end;
    // Only horizontal and vertical lines are snapped; diagonal ones keep their exact ends.
    if (a.x == b.x || a.y == b.y) {
        a = pixelAlign(a);
        b = pixelAlign(b);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    strokeCurrentPath();
}

void CDrawContext::drawLines(const LineList& lines)
{
    for (const auto& l : lines)
        drawLine(l.first, l.second);
}

// Fills the current path in the fill colour and strokes it, as `drawStyle` asks, then
// clears it.
void CDrawContext::paintCurrentPath(const CDrawStyle drawStyle)
{
    // fill_preserve keeps the path so that the stroke that follows can use it.
    if (drawStyle != kDrawStroked) {
        applyAntialias();
        setSourceColor(state.fillColor);
        cairo_fill_preserve(cr);
    }
    if (drawStyle != kDrawFilled)
        strokeCurrentPath();
    cairo_new_path(cr);
}

void CDrawContext::drawPolygon(const PointList& points, const CDrawStyle drawStyle)
{
    if (points.empty())
        return;
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    // A stroked-only polygon stays an open polyline; filling closes it back to the first point.
    if (drawStyle != kDrawStroked)
        cairo_close_path(cr);
    paintCurrentPath(drawStyle);
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle drawStyle)
{
    CRect r = rect;
    // Normalising lets rectangles with swapped corners draw the same as ordered ones.
    r.normalize();
    if (drawStyle != kDrawStroked) {
        cairo_new_path(cr);
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        applyAntialias();
        setSourceColor(state.fillColor);
        cairo_fill(cr);
    }
    if (drawStyle != kDrawFilled) {
        // The stroke lies inside the rectangle, so that a view's frame survives its clip.
        const double half = state.lineWidth / 2.;
        // With width 2 on a rectangle from 0 to 10, the path runs from 1 to 9, so the stroke
        // covers 0 to 10 exactly. A rectangle narrower than the line shrinks to zero size instead
        // of turning inside out.
        r.inset(half, half);
        cairo_new_path(cr);
        cairo_rectangle(cr, r.left, r.top, std::max(0., r.getWidth()), std::max(0., r.getHeight()));
        strokeCurrentPath();
    }
}

static void appendEllipse(cairo_t* cr, const CRect& rect)
{
    const double rx = rect.getWidth() / 2., ry = rect.getHeight() / 2.;
    // A rectangle with no width or height adds nothing to the path.
    if (rx <= 0. || ry <= 0.)
        return;
    // A new subpath keeps cairo from joining the ellipse to any earlier current point.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, rect.left + rx, rect.top + ry);
    // A unit circle under this scale becomes the ellipse; cairo stores the path in device space,
    // so the restore does not stretch the later stroke.
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle drawStyle)
{
    CRect r = rect;
    r.normalize();
    cairo_new_path(cr);
    appendEllipse(cr, r);
    paintCurrentPath(drawStyle);
}

void CDrawContext::drawArc(const CRect& rect, const float startAngle, const float endAngle,
                           const CDrawStyle drawStyle)
{
    CGraphicsPath path;
    // A filled arc is a pie wedge that runs from the centre along the arc and back.
    if (drawStyle != kDrawStroked)
        path.beginSubpath(rect.getCenter());
    path.addArc(rect, startAngle, endAngle, true);
    if (drawStyle != kDrawStroked)
        path.closeSubpath();
    if (drawStyle != kDrawStroked)
        drawGraphicsPath(&path, kPathFilled);
    if (drawStyle != kDrawFilled) {
        // The outline is the arc alone, without the two radii of the wedge.
        CGraphicsPath outline;
        outline.addArc(rect, startAngle, endAngle, true);
        drawGraphicsPath(&outline, kPathStroked);
    }
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, point.x, point.y, 1, 1);
    setSourceColor(color);
    // A single unblended pixel in the given colour; the state's fill colour is not used.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
}

void CDrawContext::clearRect(const CRect& rect)
{
    cairo_save(cr);
    // Clearing sets the pixels to transparent whatever the colour or global alpha; the save and
    // restore keep the operator from reaching later draws.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CDrawContext::selectFont()
{
    CFontRef font = state.font ? state.font.get() : kSystemFont;
    // A font name with no registered face makes text calls draw nothing and measure 0.
    cairo_font_face_t* face = fontFaceFor(font->getName().getString(), state.fontStyle);
    if (!face)
        return false;
    cairo_set_font_face(cr, face);
    const CCoord size = state.fontSize > 0 ? state.fontSize : font->getSize();
    // Falls back from the state's size to the font's size, and then to 12.
    cairo_set_font_size(cr, size > 0 ? size : 12.);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off so that glyph advances do not snap to pixels; measured widths then match what
    // is drawn at any transform.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

CCoord CDrawContext::getStringWidth(const UTF8String& string)
{
    if (string.empty() || !selectFont())
        return 0.;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, string.data(), &extents);
    // Returns the pen advance, not the ink bounds, so trailing spaces count toward the width.
    return extents.x_advance;
}

void CDrawContext::drawString(const UTF8String& string, const CPoint& point, bool antialias)
{
    if (string.empty() || !selectFont())
        return;
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    // Overrides only the anti-aliasing of the options that selectFont just set.
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    setSourceColor(state.fontColor);
    cairo_new_path(cr);
    // The point is the start of the baseline.
    cairo_move_to(cr, point.x, point.y);
    cairo_show_text(cr, string.data());
    if (state.fontStyle & (kUnderlineFace | kStrikethroughFace)) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, string.data(), &extents);
        cairo_font_extents_t fontExtents;
        cairo_font_extents(cr, &fontExtents);
        // The line thickness follows the ascent and is never under 1. The underline sits 1.5
        // thicknesses below the baseline, and the strike-through 30% of the ascent above it, both
        // as wide as the advance.
        const double thickness = std::max(1., fontExtents.ascent / 12.);
        cairo_set_line_width(cr, thickness);
        if (state.fontStyle & kUnderlineFace) {
            cairo_move_to(cr, point.x, point.y + thickness * 1.5);
            cairo_line_to(cr, point.x + extents.x_advance, point.y + thickness * 1.5);
        }
        if (state.fontStyle & kStrikethroughFace) {
            cairo_move_to(cr, point.x, point.y - fontExtents.ascent * 0.3);
            cairo_line_to(cr, point.x + extents.x_advance, point.y - fontExtents.ascent * 0.3);
        }
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

void CDrawContext::drawString(const UTF8String& string, const CRect& rect, const CHoriTxtAlign hAlign,
                              bool antialias)
{
    if (string.empty() || !selectFont())
        return;
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    const CCoord width = getStringWidth(string);
    // Centres the glyphs vertically: with top 0, height 20, ascent 10 and descent 3, the baseline
    // is at 10 + 3.5 = 13.5.
    CPoint point(rect.left,
                 rect.top + rect.getHeight() / 2. + (fontExtents.ascent - fontExtents.descent) / 2.);
    // Centred text with width 40 in a box 100 wide starts 30 from the left edge; text is
    // left-aligned unless centre or right is asked for.
    if (hAlign == kCenterText)
        point.x = rect.left + (rect.getWidth() - width) / 2.;
    else if (hAlign == kRightText)
        point.x = rect.right - width;
    // Placed by the rectangle, not clipped to it: a text wider than its box runs over
    // (the harmonics grid labels rely on that); the view's own clip still applies.
    drawString(string, point, antialias);
}

void CDrawContext::appendPath(const CGraphicsPath& path)
{
    for (const auto& e : path.getElements()) {
        switch (e.type) {
        case CGraphicsPath::Element::kBeginSubpath:
            cairo_move_to(cr, e.point.x, e.point.y);
            break;
        case CGraphicsPath::Element::kLine:
            cairo_line_to(cr, e.point.x, e.point.y);
            break;
        case CGraphicsPath::Element::kBezierCurve:
            // A curve with no current point starts at its first control point.
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, e.control1.x, e.control1.y);
            cairo_curve_to(cr, e.control1.x, e.control1.y, e.control2.x, e.control2.y, e.point.x, e.point.y);
            break;
        case CGraphicsPath::Element::kArc: {
            const double rx = e.rect.getWidth() / 2., ry = e.rect.getHeight() / 2.;
            const CPoint c = e.rect.getCenter();
            // An arc with no width or height collapses to a line to its centre.
            if (rx == 0. || ry == 0.) {
                cairo_line_to(cr, c.x, c.y);
                break;
            }
            cairo_save(cr);
            cairo_translate(cr, c.x, c.y);
            cairo_scale(cr, rx, ry);
            // Angles are in degrees. Cairo's positive direction turns clockwise on screen because
            // y grows downwards, and negative arcs run the other way.
            if (e.clockwise)
                cairo_arc(cr, 0, 0, 1, e.startAngle * kDegrees, e.endAngle * kDegrees);
            else
                cairo_arc_negative(cr, 0, 0, 1, e.startAngle * kDegrees, e.endAngle * kDegrees);
            cairo_restore(cr);
            break;
        }
        case CGraphicsPath::Element::kEllipse:
            appendEllipse(cr, CRect(e.rect).normalize());
            break;
        case CGraphicsPath::Element::kRect: {
            CRect r = e.rect;
            r.normalize();
            cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
            break;
        }
        case CGraphicsPath::Element::kCloseSubpath:
            cairo_close_path(cr);
            break;
        }
    }
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode,
                                    CGraphicsTransform* transformation)
{
    if (!path)
        return;
    beginTransformedPath(*path, transformation);
    // The path is already in device coordinates, so going back to the context's matrix only
    // changes how the stroke width is scaled.
    applyTransform();
    if (mode == kPathStroked)
        strokeCurrentPath();
    else {
        cairo_set_fill_rule(cr,
                            mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        applyAntialias();
        setSourceColor(state.fillColor);
        cairo_fill(cr);
        // Back to the winding rule, so that the plain fills elsewhere are not affected by an
        // even-odd path.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    cairo_new_path(cr);
}

static void addStops(cairo_pattern_t* pattern, const CGradient& gradient, float globalAlpha)
{
    for (const auto& stop : gradient.getColorStops()) {
        const CColor& c = stop.second;
        // Each stop's position comes from the gradient, and its alpha is scaled by the global
        // alpha.
        cairo_pattern_add_color_stop_rgba(pattern, stop.first, c.normRed(), c.normGreen(), c.normBlue(),
                                          c.normAlpha() * globalAlpha);
    }
}

// A new path from `path`, in the space of `transformation` on top of the current one when
// that transformation can be inverted.
void CDrawContext::beginTransformedPath(const CGraphicsPath& path, CGraphicsTransform* transformation)
{
    cairo_new_path(cr);
    // A singular extra transform is ignored, and the path is built in the context's own space.
    if (transformation && invertible(*transformation)) {
        cairo_matrix_t m = toCairo(*transformation);
        cairo_transform(cr, &m);
    }
    appendPath(path);
}

// Fills the current path with `pattern` carrying the gradient's stops, then gives the pattern
// up and goes back to the context's own transform. The gradient points are taken in the
// path's (transformed) space.
void CDrawContext::fillWithGradient(cairo_pattern_t* pattern, const CGradient& gradient, bool evenOdd)
{
    addStops(pattern, gradient, state.globalAlpha);
    cairo_set_source(cr, pattern);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    applyAntialias();
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Cairo keeps its own reference through set_source, so this releases only the one taken when
    // the pattern was created.
    cairo_pattern_destroy(pattern);
    applyTransform();
}

void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient,
                                      const CPoint& startPoint, const CPoint& endPoint, bool evenOdd,
                                      CGraphicsTransform* transformation)
{
    if (!path)
        return;
    beginTransformedPath(*path, transformation);
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y);
    fillWithGradient(pattern, gradient, evenOdd);
}

void CDrawContext::fillRadialGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& center,
                                      CCoord radius, const CPoint& originOffset, bool evenOdd,
                                      CGraphicsTransform* transformation)
{
    if (!path)
        return;
    beginTransformedPath(*path, transformation);
    // The gradient runs from a zero-radius circle at centre + originOffset out to a circle of
    // `radius` around the centre.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(
        center.x + originOffset.x, center.y + originOffset.y, 0, center.x, center.y, radius);
    fillWithGradient(pattern, gradient, evenOdd);
}

} // namespace VSTGUI
