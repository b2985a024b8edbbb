// The controller, as the editor's delegate, makes the custom views the UI description names.
#include "controller/again_controller.h"
#include "editor/views/static_vector_image.h"
#include "editor/views/vector_env.h"
#include "editor/views/vector_harms.h"
#include "editor/views/vector_knob.h"
#include "editor/views/vector_knob_a.h"
#include "editor/views/vector_meter.h"
#include "processor/parameter_ids.h"
#include "toolkit/vst3editor.h"

#include <cstring>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

// Selects the view class and which row fields makeCustomView reads. Shape uses shape and
// proportion; LargeKnob uses isSmall, title, unit and scale; Meter uses scale only. MixKnob,
// Harmonics and Envelope use none of them.
enum class CustomViewKind { Shape, MixKnob, LargeKnob, Harmonics, Envelope, Meter };

using ScaleTexts = const char* const[kMaxScaleLabels];

// Rows point at these arrays rather than holding copies, and writeScale copies them in index order
// into each view's labels.
constexpr ScaleTexts kDecibelScale = {"-30", "24", "18", "12", "6", "0", "6", "12", "18", "24", "30"};
constexpr ScaleTexts kNoScale = {"", "", "", "", "", "", "", "", "", "", ""};
constexpr ScaleTexts kMeterScale = {"-oo", "54", "48", "42", "36", "30", "24", "18", "12", "6", "0"};

// One view per row. Left, top, right and bottom form its rectangle, so customknob1 spans 150 by
// 150 from (30, 260).
struct CustomViewRow {
    const char* name;
    CustomViewKind kind;
    CCoord left, top, right, bottom;
    // The control tag given to the view. Harmonics and Envelope carry -1 and are built without
    // one.
    int32_t tag;
    // Shapes: which outline and where its curve meets the edge.
    int32_t shape;
    float proportion;
    // Large knobs and the meter.
    bool isSmall;
    const char* title;
    const char* unit;
    const ScaleTexts* scale;
};

// Compared in this order; the first equal name wins.
constexpr CustomViewRow kCustomViews[] = {
    {"staticlabel1", CustomViewKind::Shape, 0, 0, 200, 38, kShape1Tag, 0, 0.4f, false, nullptr, nullptr,
     nullptr},
    {"staticlabel2", CustomViewKind::Shape, 230, 822, 410, 860, kShape2Tag, 4, 0.35f, false, nullptr, nullptr,
     nullptr},
    {"staticlabel3", CustomViewKind::Shape, 0, 822, 150, 860, kShape3Tag, 3, 0.4f, false, nullptr, nullptr,
     nullptr},
    {"staticlabel4", CustomViewKind::Shape, 290, 0, 410, 38, kShape4Tag, 1, 0.5f, false, nullptr, nullptr,
     nullptr},
    {"vectorknob1", CustomViewKind::MixKnob, 332, 7, 356, 31, kMixId, 0, 0, false, nullptr, nullptr, nullptr},
    {"customknob1", CustomViewKind::LargeKnob, 30, 260, 180, 410, kGainId, 0, 0, false, "GAIN", "dB",
     &kDecibelScale},
    {"customknob2", CustomViewKind::LargeKnob, 230, 260, 380, 410, kVolumeId, 0, 0, false, "VOL", "dB",
     &kDecibelScale},
    {"customknob3", CustomViewKind::LargeKnob, 30, 380, 180, 530, kHiPassId, 0, 0, true, "HI-PASS", "Hz",
     &kNoScale},
    {"customknob4", CustomViewKind::LargeKnob, 130, 380, 280, 530, kTiltId, 0, 0, true, "TILT", "dB/oct",
     &kNoScale},
    {"customknob5", CustomViewKind::LargeKnob, 230, 380, 380, 530, kLoPassId, 0, 0, true, "LO-PASS", "kHz",
     &kNoScale},
    {"CustomHarmonics", CustomViewKind::Harmonics, 30, 555, 380, 655, -1, 0, 0, false, nullptr, nullptr,
     nullptr},
    {"CustomEnvelope", CustomViewKind::Envelope, 30, 685, 380, 785, -1, 0, 0, false, nullptr, nullptr,
     nullptr},
    {"custommeter1", CustomViewKind::Meter, 30, 70, 380, 245, kInLevelLId, 0, 0, false, nullptr, nullptr,
     &kMeterScale},
};

// Each of the kMaxScaleLabels slots is passed to copyText, the empty strings of kNoScale included.
void writeScale(ScaleLabelTexts& labels, const ScaleTexts& scale)
{
    for (int i = 0; i < kMaxScaleLabels; ++i)
        copyText(labels[i], scale[i]);
}

// Makes a fresh view with new on every call. The scale is dereferenced only for LargeKnob and
// Meter rows, and every such row in kCustomViews names one, so a new row of those kinds needs a
// scale.
CView* makeCustomView(const CustomViewRow& row, EditController* controller, IControlListener* listener)
{
    const CRect rect(row.left, row.top, row.right, row.bottom);
    switch (row.kind) {
    case CustomViewKind::Shape: {
        // Built without bitmap or offset; shape and proportion are set after construction.
        auto* shape = new DemoGain_StaticVectorImage(rect, listener, row.tag, nullptr, CPoint(0, 0));
        shape->shape = row.shape;
        shape->proportion = row.proportion;
        // Decoration only: never a button.
        shape->setMouseEnabled(false);
        return shape;
    }
    case CustomViewKind::MixKnob:
        return new DemoGain_VectorKnob(rect, listener, row.tag, nullptr, nullptr, CPoint(0, 0), 0);
    case CustomViewKind::LargeKnob: {
        auto* knob = new DemoGain_VectorKnobA(rect, listener, row.tag, nullptr, nullptr, CPoint(0, 0), 0);
        knob->isSmall = row.isSmall;
        copyText(knob->title, row.title);
        copyText(knob->unit, row.unit);
        writeScale(knob->labels, *row.scale);
        return knob;
    }
    case CustomViewKind::Harmonics:
        // Harmonics and Envelope get the controller itself instead of a listener and tag.
        return new DemoGain_VectorHarms(controller, rect);
    case CustomViewKind::Envelope:
        return new DemoGain_VectorEnv(controller, rect);
    case CustomViewKind::Meter: {
        auto* meter = new DemoGain_VectorMeter(rect, listener, row.tag, nullptr, nullptr, CPoint(0, 0), 0);
        meter->setValue(0);
        writeScale(meter->labels, *row.scale);
        return meter;
    }
    }
    // Reached only by a kind outside the enumeration.
    return nullptr;
}

} // namespace

CView* AGainController::createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                                         const IUIDescription* description, VST3Editor* editor)
{
    // A null name and any name missing from kCustomViews both give nullptr. Matching is exact and
    // case-sensitive, so "customharmonics" would not match.
    if (!name)
        return nullptr;
    // The editor is the listener that every tagged view reports its edits to. The controller is
    // passed only to Harmonics and Envelope.
    IControlListener* listener = editor;
    for (const CustomViewRow& row : kCustomViews) {
        if (std::strcmp(name, row.name) == 0)
            return makeCustomView(row, this, listener);
    }
    return nullptr;
}

} // namespace Vst
} // namespace Steinberg
