// Cost of a full redraw of an editor-sized frame (410 x 860) with text, knobs and paths,
// as the idle timer may ask for it every 100 ms.

#include "toolkit/vstgui.h"

#include <benchmark/benchmark.h>

using namespace VSTGUI;

namespace {

// For each redraw the view builds a new path of six arc pairs, fills and strokes it rotated 30
// degrees about its center, draws eleven strings along its bottom edge and lays a 20-pixel
// gradient band across its top, so every view costs path, transform, text and gradient work.
class PathView : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        const CRect r = getViewSize();
        context->setDrawMode(kAntiAliasing);
        SharedPointer<CGraphicsPath> path = owned(context->createGraphicsPath());
        for (int k = 0; k < 6; ++k) {
            // The six segments are spaced 60 degrees apart. For k = 0 the outer arc, inset by 10,
            // runs from 289.5 to 250.5, and the inner arc, inset by 14, runs from 247.5 to 232.5.
            const double a = 292.5 - 60 * k;
            path->addArc(CRect(r).inset(10, 10), a - 3, a - 42, false);
            path->addArc(CRect(r).inset(14, 14), a - 45, a - 60, false);
        }
        path->closeSubpath();
        CGraphicsTransform t = CGraphicsTransform().rotate(30, r.getCenter());
        context->setFillColor(CColor(52, 52, 52, 255));
        context->drawGraphicsPath(path, CDrawContext::kPathFilled, &t);
        context->setFrameColor(CColor(215, 215, 208, 200));
        context->setLineWidth(3);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked, &t);
        context->setFont(kNormalFontBig, 16);
        context->setFontColor(CColor(215, 215, 208, 200));
        // The strings sit 12 pixels apart, from x = left + 10 to left + 130, with their baseline 5
        // pixels above the bottom.
        for (int i = 0; i < 11; ++i)
            context->drawString("24", CPoint(r.left + 10 + i * 12, r.bottom - 5));
        SharedPointer<CGradient> g =
            owned(CGradient::create(0, 1, kTransparentCColor, CColor(255, 255, 255, 45)));
        SharedPointer<CGraphicsPath> band = owned(context->createGraphicsPath());
        band->addRect(CRect(r.left, r.top, r.right, r.top + 20));
        context->fillLinearGradient(band, *g, r.getTopLeft(), CPoint(r.left, r.top + 20));
    }
};

// The frame is 410 by 860 and holds ten 150-by-150 path views in five rows spaced 160 apart. It
// also holds four labels, each with a knob whose tag is its row, spaced 200 apart.
SharedPointer<CFrame> makeFrame()
{
    auto frame = owned(new CFrame(CRect(0, 0, 410, 860)));
    frame->setBackgroundColor(CColor(52, 52, 52, 255));
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col)
            frame->addView(
                new PathView(CRect(30 + col * 200, 40 + row * 160, 180 + col * 200, 190 + row * 160)));
    for (int i = 0; i < 4; ++i) {
        auto* label = new CTextLabel(CRect(10, 10 + i * 200, 200, 30 + i * 200), "Status text");
        label->setFont(kNormalFontVeryBig);
        frame->addView(label);
        frame->addView(new CKnob(CRect(300, 10 + i * 200, 330, 40 + i * 200), nullptr, i, nullptr, nullptr));
    }
    return frame;
}

void fullRedraw(benchmark::State& state)
{
    // The font folders are registered before the frame is built and drawn, so the labels and
    // strings have fonts to render with.
    const char* fonts[] = {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"};
    for (const char* f : fonts)
        registerFontsFolder(f);
    auto frame = makeFrame();
    // The argument is the zoom in percent: 75 gives a factor of 0.75.
    frame->setZoom(static_cast<double>(state.range(0)) / 100.);
    for (auto _ : state) {
        OffscreenImage image = renderToImage(*frame);
        // Reading one pixel keeps each render from being optimized away.
        benchmark::DoNotOptimize(image.getPixel(1, 1));
    }
    state.SetLabel("zoom " + std::to_string(state.range(0)) + "%");
}

} // namespace

// The same frame is measured at 100, 75 and 50 percent zoom.
BENCHMARK(fullRedraw)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
