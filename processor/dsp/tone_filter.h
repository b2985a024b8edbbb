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

	ZVK_FORCE_INLINE float stepChannel (int ch, float x, float g2, float g3, float g4)
	{
		const float h1 = hiPassSection.step (ch, x);
		const float h2 = mix (h1, lowAllPass.step (ch, h1), g2);
		const float h3 = mix (h2, highAllPass.step (ch, h2), g3);
		return mix (h3, cutAllPass.step (ch, h3), g4);
	}
};

ZVK_FORCE_INLINE void ToneFilter::stepFrame ()
{
	const bool on = dynamic > 0.5f;
	const float v = envelopeWeight;
	const float g2 = on ? ((1.f - v) * lowGain) + v : lowGain;
	const float g3 = on ? ((1.f - v) * highGain) + v : highGain;
	const float g4 = on ? (v * cutGain) + (1.f - v) : cutGain;
	outL = stepChannel (0, inL, g2, g3, g4);
	outR = stepChannel (1, inR, g2, g3, g4);
}

} // namespace Vst
} // namespace Steinberg
