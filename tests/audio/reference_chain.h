#pragma once
// The effect chain assembled directly from the DSP stages, with the parameter mapping
// written out as the processor documents it. The stages themselves are checked against
// their formulas in tests/dsp; here the bundle's block processing is checked against this.
#include "processor/dsp/envelope_shaper.h"
#include "processor/dsp/harmonics_generator.h"
#include "processor/dsp/tone_filter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zvktest {

// The processor's own starting values by parameter id.
constexpr float kProcessorDefaults[23] = {0.5f, 0.5f, 0.f,  0.5f, 1.f,  0.f,  0.1f, 0.3f,
                                          0.3f, 0.5f, 0.1f, 0.2f, 0.6f, 0.1f, 0.f,  0.f,
                                          0.5f, 0.5f, 1.f,  0.f,  0.f,  0.f,  1.f};

using ParamList = std::vector<std::pair<int, double>>;

// A setting of parameters under the name a test table gives it.
struct NamedParams {
    const char* name;
    ParamList changes;
};

class ReferenceChain {
public:
    ReferenceChain(const ParamList& changes, float sampleRate)
    {
        std::copy(std::begin(kProcessorDefaults), std::end(kProcessorDefaults), values);
        for (const auto& change : changes)
            if (change.first < 23)
                values[change.first] = static_cast<float>(change.second);
        tone.setSampleRate(sampleRate);
        harmonics.setSampleRate(sampleRate);
        envelope.setSampleRate(sampleRate);
        tone.setHiPass(values[2]);
        tone.setTilt(values[3]);
        tone.setLoPass(values[4]);
        tone.setDynamic(values[21]);
        float* handles[] = {&harmonics.h2ndX1, &harmonics.h2ndAmnt1, &harmonics.h2ndX2, &harmonics.h2ndAmnt2,
                            &harmonics.h3rdX1, &harmonics.h3rdAmnt1, &harmonics.h3rdX2, &harmonics.h3rdAmnt2};
        for (int i = 0; i < 8; ++i)
            *handles[i] = values[6 + i];
        harmonics.computeHarmonicBands();
        envelope.setAttack(values[16]);
        envelope.setRelease(values[17]);
        gain = level(values[0]);
        volume = level(values[1]);
    }

    static float level(float v) { return std::pow(10.f, 3.f * v - 1.5f); }

    // One frame; 64-bit samples are multiplied by the gain in double and rounded once.
    void step(double inL, double inR, bool is64, float& outL, float& outR, float& peak)
    {
        const float gL = is64 ? static_cast<float>(double(gain) * inL) : gain * static_cast<float>(inL);
        const float gR = is64 ? static_cast<float>(double(gain) * inR) : gain * static_cast<float>(inR);
        envelope.inL = gL;
        envelope.inR = gR;
        envelope.stepFrame();
        float xL = gL, xR = gR;
        if (values[18] > 0.5f) {
            xL = envelope.outL;
            xR = envelope.outR;
        }
        harmonics.inL = xL;
        harmonics.inR = xR;
        harmonics.stepFrame();
        if (values[14] > 0.5f) {
            xL = harmonics.outL;
            xR = harmonics.outR;
        }
        tone.inL = xL;
        tone.inR = xR;
        tone.envelopeWeight = envelope.envelopeWeight;
        tone.stepFrame();
        outL = volume * tone.outL;
        outR = volume * tone.outR;
        peak = std::max(peak, std::fabs(gL));
    }

    float values[23];
    float gain, volume;
    Steinberg::Vst::ToneFilter tone;
    Steinberg::Vst::HarmonicsGenerator harmonics;
    Steinberg::Vst::EnvelopeShaper envelope;
};

// A test signal of float-representable samples: tones, a noise burst, a hard step and
// silence, so that every stage and every envelope case is exercised.
inline std::vector<double> testSignal(int length, unsigned seed, float scale = 1.f)
{
    std::vector<double> signal(static_cast<size_t>(length));
    unsigned state = seed;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        const float noise = static_cast<float>(state >> 8) / 16777216.f - 0.5f;
        const int part = (i / 1500) % 5;
        float v = 0.f;
        if (part == 0)
            v = 0.6f * std::sin(0.0571f * float(i)) + 0.2f * std::sin(0.31f * float(i));
        else if (part == 1)
            v = 1.2f * noise;
        else if (part == 2)
            v = 0.02f * std::sin(0.011f * float(i));
        else if (part == 3)
            v = (i % 200) < 100 ? 0.7f : -0.3f;
        signal[static_cast<size_t>(i)] = static_cast<double>(scale * v);
    }
    return signal;
}

} // namespace zvktest
