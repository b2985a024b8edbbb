#pragma once
// Drawing on a cairo surface. Coordinates are those of the current transform (a view draws
// in its parent's coordinates, like its view size); the container and the frame push the
// offsets and the zoom.

#include "toolkit/ccolor.h"
#include "toolkit/cdrawdefs.h"
#include "toolkit/cfont.h"
#include "toolkit/cgradient.h"
#include "toolkit/cgraphicspath.h"
#include "toolkit/cgraphicstransform.h"

#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace VSTGUI {

class CDrawContext : public CBaseObject {
public:
    enum PathDrawMode { kPathFilled, kPathFilledEvenOdd, kPathStroked };

    // Draws through the given cairo context (referenced for the context's lifetime).
    // surfaceRect: the drawable area in device pixels.
    explicit CDrawContext(cairo_t* cr, const CRect& surfaceRect = CRect(0, 0, 1e6, 1e6));
    // Draws on a surface (a cairo context is created for it).
    explicit CDrawContext(cairo_surface_t* surface);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    cairo_t* getCairo() const { return cr; }

    // State
    void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineStyle(const CLineStyle& style);
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return state.frameColor; }
    void setFillColor(const CColor& color);
    CColor getFillColor() const { return state.fillColor; }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return state.fontColor; }
    // size 0: the font's own size; style -1: the font's own style.
    void setFont(const CFontRef font, const CCoord& size = 0, const int32_t& style = -1);
    CFontRef getFont() const { return state.font.get(); }
    void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state.globalAlpha; }

    // Clip rectangle in current coordinates; replaces the previous clip.
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    void saveGlobalState();
    void restoreGlobalState();

    // Current transform (device from current coordinates).
    const CGraphicsTransform& getCurrentTransform() const { return state.transform; }
    void pushTransform(const CGraphicsTransform& transformation);
    void popTransform();

    // Scoped push of a transform, applied before the current one.
    struct Transform {
        Transform(CDrawContext& context, const CGraphicsTransform& transformation);
        ~Transform();
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
        bool pushed;
    };

    // Primitives
    void moveTo(const CPoint& point) { penLocation = point; }
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const LinePair& line) { drawLine(line.first, line.second); }
    void drawLines(const LineList& lines);
    void drawPolygon(const PointList& polygonPointList, const CDrawStyle drawStyle = kDrawStroked);
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    // Angles in degrees, clockwise on screen from 3 o'clock; drawn clockwise.
    void drawArc(const CRect& rect, const float startAngle, const float endAngle,
                 const CDrawStyle drawStyle = kDrawStroked);
    void drawPoint(const CPoint& point, const CColor& color);
    void clearRect(const CRect& rect);

    // Text: base line starting at point, or vertically centred in rect with the alignment.
    void drawString(const UTF8String& string, const CPoint& point, bool antialias = true);
    void drawString(const UTF8String& string, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                    bool antialias = true);
    CCoord getStringWidth(const UTF8String& string);

    // Paths
    CGraphicsPath* createGraphicsPath() { return new CGraphicsPath(); }
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          CGraphicsTransform* transformation = nullptr);
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false,
                            CGraphicsTransform* transformation = nullptr);
    void fillRadialGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& center,
                            CCoord radius, const CPoint& originOffset = CPoint(0, 0), bool evenOdd = false,
                            CGraphicsTransform* transformation = nullptr);

    // Size of the drawable area in device pixels.
    const CRect& getSurfaceRect() const { return surfaceRect; }

private:
    struct State {
        CDrawMode drawMode{kAliasing};
        CCoord lineWidth{1.};
        CLineStyle lineStyle;
        CColor frameColor{kBlackCColor};
        CColor fillColor{kWhiteCColor};
        CColor fontColor{kBlackCColor};
        SharedPointer<CFontDesc> font;
        CCoord fontSize{0};
        int32_t fontStyle{0};
        float globalAlpha{1.f};
        CGraphicsTransform transform;
        CRect clipDevice; // clip in device pixels
    };

    void applyTransform();
    void applyClip();
    void setSourceColor(const CColor& color);
    void applyLineStyle();
    void applyAntialias();
    bool selectFont();
    void strokeCurrentPath();
    void paintCurrentPath(const CDrawStyle drawStyle);
    void appendPath(const CGraphicsPath& path);
    void beginTransformedPath(const CGraphicsPath& path, CGraphicsTransform* transformation);
    void fillWithGradient(cairo_pattern_t* pattern, const CGradient& gradient, bool evenOdd);
    CPoint pixelAlign(const CPoint& p) const;

    cairo_t* cr{nullptr};
    CRect surfaceRect;
    State state;
    std::vector<State> stateStack;
    std::vector<CGraphicsTransform> transformStack;
    CPoint penLocation;
};

} // namespace VSTGUI
