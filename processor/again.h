#pragma once
// The audio processor component.
#include "sdk/audioeffect.h"
#include "processor/dsp/envelope_shaper.h"
#include "processor/dsp/harmonics_generator.h"
#include "processor/dsp/tone_filter.h"
#include "processor/parameter_ids.h"

#include <atomic>

namespace Steinberg {
namespace Vst {

// Bypass for every instance of the module at once (parameter BypAll).
extern std::atomic<bool> gBypassAll;

class AGain : public AudioEffect {
public:
    AGain();
    ~AGain() override;

    // IPluginBase / IComponent
    tresult PLUGIN_API initialize(FUnknown* context) SMTG_OVERRIDE;
    tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    tresult PLUGIN_API setActive(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API setState(IBStream* state) SMTG_OVERRIDE;
    tresult PLUGIN_API getState(IBStream* state) SMTG_OVERRIDE;

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) SMTG_OVERRIDE;
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;

    // IConnectionPoint
    tresult PLUGIN_API notify(IMessage* message) SMTG_OVERRIDE;

    // ComponentBase
    tresult receiveText(const char8* text) SMTG_OVERRIDE;

    // Runs the per-sample chain over one block; returns the block's input peak.
    float runEffectChain(Sample32** inputs, Sample32** outputs, int32 numChannels, int32 numSamples);
    float runEffectChain(Sample64** inputs, Sample64** outputs, int32 numChannels, int32 numSamples);
    // After the chain ran: restarts any stage whose history went Inf or NaN and, when the
    // block may hold a non-finite output sample, replaces such samples by 0.
    void recoverFromNonFinite(AudioBusBuffers& output, bool is64, int32 numChannels, int32 numSamples);
    // Re-derives every sample-rate-dependent coefficient from dspSampleRate.
    void updateSampleRate();
    // Re-derives gains and DSP settings from the stored normalized values.
    void reapplyState();
    // Maps the stored normalized value of one parameter id onto gains and stage settings.
    void applyStoredParameter(ParamID id);

    OBJ_METHODS(AGain, AudioEffect)
    REFCOUNT_METHODS(AudioEffect)

protected:
    void applyParameterChanges(IParameterChanges& changes);
    // The stored normalized value that a state field carries (Size or an id of 0..22).
    std::atomic<float>& storedValue(ParamID id);
    template <typename SampleType>
    float runChain(SampleType** inputs, SampleType** outputs, int32 numChannels, int32 numSamples);
    template <typename SampleType, typename Sections>
    float runPipeline(const SampleType* inL, const SampleType* inR, SampleType* outL, SampleType* outR,
                      int32 numSamples);

    std::atomic<bool> bypass{false};
    float dspSampleRate = 44100.f;
    std::atomic<float> sizeValue{0.5f};
    float lastMeterValue = 0.f;

    ToneFilter toneFilter;
    HarmonicsGenerator harmonics;
    EnvelopeShaper envelope;

    float gain = 1.f;
    float volume = 1.f;

    // Normalized value of each parameter id 0..22, indexed by id.
    std::atomic<float> paramValues[kNumStoredParams];

    // Raised by setState after a complete read, taken by the next process call.
    std::atomic<bool> stateReloadPending{false};
};

} // namespace Vst
} // namespace Steinberg
