#pragma once

#include "processor/dsp/force_inline.h"

#include "processor/dsp/biquad.h"

namespace Steinberg {
namespace Vst {

// High-pass, then a tilt and a high-band cut built from all-pass complements:
// G*(x - A(x))/2 + (x + A(x))/2 = x + (G - 1)*bandpass(x), so each mix scales one
// broad band (Q 0.05) around its all-pass centre by G. With Dynamic on, the envelope
// weight pulls the tilt gains toward 1 and the cut gain away from 1.
class ToneFilter
{
public:
	ToneFilter ();

	void setHiPass (float value);
	void setTilt (float value);
	void setLoPass (float value);
	void setDynamic (float value) { dynamic = value; }
	void setSampleRate (float fs);

	void computeHighPass ();
	void computeToneCoefficients ();

	ZVK_FORCE_INLINE void stepFrame ();

	float hiPass = 0.f;
	float dynamic = 0.f;
	float sampleRate = 44100.f;
	float inL = 0.f;
	float inR = 0.f;
	float outL = 0.f;
	float outR = 0.f;
	Biquad hiPassSection;
	Biquad lowAllPass;
	Biquad highAllPass;
	float lowGain = 1.f;
	float highGain = 1.f;
	Biquad cutAllPass;
	float cutGain = 1.f;
	float envelopeWeight = 0.f;

private:
	ZVK_FORCE_INLINE static float mix (float x, float allPassed, float gain)
	{
		return ((x - allPassed) * gain + (allPassed + x)) * 0.5f;
	}

};

ZVK_FORCE_INLINE void ToneFilter::stepFrame ()
{
	const bool on = dynamic > 0.5f;
	const float v = envelopeWeight;
	const float g2 = on ? ((1.f - v) * lowGain) + v : lowGain;
	const float g3 = on ? ((1.f - v) * highGain) + v : highGain;
	const float g4 = on ? (v * cutGain) + (1.f - v) : cutGain;
	// The two channels are independent; stepping them section by section side by side
	// gives the processor two chains to overlap.
	const float h1L = hiPassSection.step (0, inL);
	const float h1R = hiPassSection.step (1, inR);
	const float h2L = mix (h1L, lowAllPass.step (0, h1L), g2);
	const float h2R = mix (h1R, lowAllPass.step (1, h1R), g2);
	const float h3L = mix (h2L, highAllPass.step (0, h2L), g3);
	const float h3R = mix (h2R, highAllPass.step (1, h2R), g3);
	outL = mix (h3L, cutAllPass.step (0, h3L), g4);
	outR = mix (h3R, cutAllPass.step (1, h3R), g4);
}

} // namespace Vst
} // namespace Steinberg
