#pragma once

#include "processor/dsp/force_inline.h"

#include "processor/dsp/biquad.h"
#include "processor/dsp/float_bits.h"

namespace Steinberg {
namespace Vst {

// Adds a second harmonic (the band squared, DC removed) and a third harmonic (the band
// crossfaded with 1.125b - 1.5b^3) of two user-placed bands of the input. Each band is
// a high-pass at its lower edge followed by a low-pass at its upper edge.
class HarmonicsGenerator
{
public:
	HarmonicsGenerator ();

	// Run after a change of any of the four positions; amounts need nothing.
	void computeHarmonicBands ();
	void setSampleRate (float fs);

	ZVK_FORCE_INLINE void stepFrame ();

	float h2ndX1 = 0.1f;
	float h2ndAmnt1 = 0.3f;
	float h2ndX2 = 0.3f;
	float h2ndAmnt2 = 0.5f;
	float h3rdX1 = 0.1f;
	float h3rdAmnt1 = 0.2f;
	float h3rdX2 = 0.6f;
	float h3rdAmnt2 = 0.1f;
	float sampleRate = 44100.f;
	float inL = 0.f;
	float inR = 0.f;
	float outL = 0.f;
	float outR = 0.f;
	Biquad secondHighPass;
	Biquad secondLowPass;
	Biquad thirdHighPass;
	Biquad thirdLowPass;

	struct DcBlocker
	{
		float squarePrev = 0.f;
		float dcOut = 0.f;
	};
	DcBlocker dcBlocker[2];
	float dcPole = 0.f;

	static constexpr float kBandQTerm = floatFromBits (0x3F350BF3); // 1/(2Q), Q = 0.707
	static constexpr float kThirdSpan = floatFromBits (0x45CE4001); // 0.66 * 10000
	static constexpr float kThirdBase = floatFromBits (0x40D33334); // 0.66 * 10
	static constexpr float kDcRate = floatFromBits (0xC35D0D89); // -221.05287, 0.995 per sample at 44.1 kHz

private:
	// b2 and b3 are the channel's second- and third-harmonic bands of its input x.
	ZVK_FORCE_INLINE float addHarmonics (int ch, float x, float b2, float b3, float amt2, float amt3)
	{
		const float s = (b2 * b2) * 2.f - 1.f;
		DcBlocker& dc = dcBlocker[ch];
		const float d = dcPole * dc.dcOut + (s - dc.squarePrev);
		dc.squarePrev = s;
		dc.dcOut = d;
		const float cubic = ((b3 * b3) * b3) * 1.5f - b3 * 1.125f;
		return (((x - b3) - cubic * amt3) + (1.f - amt3) * b3) + amt2 * d;
	}
};

ZVK_FORCE_INLINE void HarmonicsGenerator::stepFrame ()
{
	const float amt2 = h2ndAmnt2 + h2ndAmnt1;
	const float amt3 = h3rdAmnt2 + h3rdAmnt1;
	// Channels stepped side by side, section by section: two independent chains to overlap.
	const float hp2L = secondHighPass.step (0, inL);
	const float hp2R = secondHighPass.step (1, inR);
	const float hp3L = thirdHighPass.step (0, inL);
	const float hp3R = thirdHighPass.step (1, inR);
	const float b2L = secondLowPass.step (0, hp2L);
	const float b2R = secondLowPass.step (1, hp2R);
	const float b3L = thirdLowPass.step (0, hp3L);
	const float b3R = thirdLowPass.step (1, hp3R);
	outL = addHarmonics (0, inL, b2L, b3L, amt2, amt3);
	outR = addHarmonics (1, inR, b2R, b3R, amt2, amt3);
}

} // namespace Vst
} // namespace Steinberg
