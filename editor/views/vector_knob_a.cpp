/*
 * Draws a large knob: scale labels, a title and a unit around a toothed face whose pointer turns
 * with the value. The face path is built on each draw, filled once offset as a shadow, then filled
 * and stroked at the value's rotation. A ring as wide as the pointer is long is stroked without
 * rotation. All geometry comes from viewRect as set at construction.
 */
#include "editor/views/vector_knob_a.h"

#include "editor/palette.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

// The label angles run from -240 to 60 degrees, in radians: the same 300-degree sweep the face
// turns through in draw.
DemoGain_VectorKnobA::DemoGain_VectorKnobA(const CRect& size, IControlListener* listener, int32_t tag,
                                           CBitmap* background, CBitmap* handle, const CPoint& offset,
                                           int32_t drawStyle)
    : CKnob(size, listener, tag, background, handle, offset, drawStyle), viewRect(size),
      startAngle(-4.0 * M_PI / 3.0), endAngle(M_PI / 3.0)
{
    copyText(title, "GAIN");
    copyText(unit, "dB");
    setIndexLabels(labels);
}

DemoGain_VectorKnobA::~DemoGain_VectorKnobA() = default;

namespace {

// Six teeth of 39 degrees on the outer radius, six notches of 15 degrees on the inner one,
// then the pointer as an open subpath: it shows only when the path is stroked.
void addKnobFace(CGraphicsPath* path, const CPoint& centre, double radius)
{
    const double outer = 0.5 * radius;
    const double inner = 0.46 * radius;
    const CRect outerSquare(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer);
    const CRect innerSquare(centre.x - inner, centre.y - inner, centre.x + inner, centre.y + inner);
    for (int k = 0; k < 6; ++k) {
        // Each tooth takes a 60-degree step: a 3-degree join, 39 degrees of outer arc, another
        // 3-degree join, then 15 degrees of inner notch. For k 0 the tooth runs from 289.5 to
        // 250.5 and its notch from 247.5 to 232.5.
        const double alpha = 292.5 - 60.0 * k;
        path->addArc(outerSquare, alpha - 3, alpha - 42, false);
        path->addArc(innerSquare, alpha - 45, alpha - 60, false);
    }
    // Closing here finishes the toothed outline as a closed shape before the pointer's subpath
    // starts.
    path->closeSubpath();
    path->beginSubpath(CPoint(centre.x, centre.y - 4));
    // The pointer ends at 0.42 of the radius, the same radius as the fixed ring drawn in draw.
    path->addLine(CPoint(centre.x, centre.y - 0.42 * radius));
}

} // namespace

void DemoGain_VectorKnobA::draw(CDrawContext* context)
{
    // Created on the first draw and shared by every instance after that.
    static SharedPointer<CFontDesc> scaleLabelFont = makeScaleLabelFont();

    context->setDrawMode(kAntiAliasing);
    const CCoord width = viewRect.getWidth();
    const CCoord height = viewRect.getHeight();
    const CCoord half = width / 2;
    const double radius = isSmall ? 0.7 * half : half;
    const CPoint centre(viewRect.left + half, viewRect.top + height / 2);
    const double shadowOffset = 0.2 * radius;

    setScaleLabelFont(context, scaleLabelFont);
    const CPoint titlePoint = centredTextPoint(context, title, centre.x, centre.y + 0.475 * height);
    const CPoint unitPoint = centredTextPoint(context, unit, centre.x, centre.y + 0.375 * height);
    // Small knobs pull the labels in to 0.75 of the normal 0.375 of the width.
    const double labelRadius = isSmall ? 0.375 * width * 0.75 : 0.375 * width;

    context->setFontColor(kLegendColor);
    drawScaleLabels(context, labels, labelCount, startAngle, endAngle, centre, labelRadius);
    context->drawString(title, titlePoint);
    context->setFontColor(kUnitColor);
    context->drawString(unit, unitPoint);

    CGraphicsPath* face = context->createGraphicsPath();
    CGraphicsPath* ring = context->createGraphicsPath();
    if (face && ring) {
        addKnobFace(face, centre, radius);

        // Value 0 turns the face to -150 degrees, 0.5 leaves it upright, and 1 turns it to +150.
        const float rotation = static_cast<float>(getValue()) * 300.0f - 150.0f;
        CGraphicsTransform turn;
        turn.rotate(rotation, centre);
        CGraphicsTransform shadow = turn;
        // The shadow copies the rotation, then shifts left and down by 0.2 of the radius.
        shadow.translate(-shadowOffset, shadowOffset);

        context->setFrameColor(kLegendColor);
        context->setLineWidth(3);
        context->setFillColor(kShadowColor);
        // Layers go shadow fill, face fill, then the stroke, which alone shows the open pointer
        // subpath.
        context->drawGraphicsPath(face, CDrawContext::kPathFilled, &shadow);
        context->setFillColor(kPanelColor);
        context->drawGraphicsPath(face, CDrawContext::kPathFilled, &turn);
        context->drawGraphicsPath(face, CDrawContext::kPathStroked, &turn);

        const double ringRadius = 0.42 * radius;
        ring->addEllipse(CRect(centre.x - ringRadius, centre.y - ringRadius, centre.x + ringRadius,
                               centre.y + ringRadius));
        // Drawn with no transform, so the ring stays still while the face turns.
        context->drawGraphicsPath(ring, CDrawContext::kPathStroked);
    }
    if (face)
        face->forget();
    if (ring)
        ring->forget();
    setDirty(false);
}

} // namespace Vst
} // namespace Steinberg
