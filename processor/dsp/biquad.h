#pragma once

#include "processor/dsp/force_inline.h"

namespace Steinberg {
namespace Vst {

// Second-order section, direct form I, single precision. The coefficients are not
// normalised by a0: the feedback sum is multiplied by the stored 1/a0 at the end of
// each step. One coefficient set serves two independent channel histories.
struct Biquad
{
	float b0 = 0.f;
	float b1 = 0.f;
	float b2 = 0.f;
	float invA0 = 0.f;
	float a1 = 0.f;
	float a2 = 0.f;

	struct History
	{
		float x1 = 0.f;
		float x2 = 0.f;
		float y1 = 0.f;
		float y2 = 0.f;
	};
	History history[2];

	// channel is 0 (left) or 1 (right).
	ZVK_FORCE_INLINE float step (int channel, float x)
	{
		History& h = history[channel];
		float s = b0 * x + b1 * h.x1;
		s = s + b2 * h.x2;
		s = s - a1 * h.y1;
		s = s - a2 * h.y2;
		const float y = s * invA0;
		h.x2 = h.x1;
		h.x1 = x;
		h.y2 = h.y1;
		h.y1 = y;
		return y;
	}

	// Audio EQ Cookbook recipes; cosW = cos(w), alpha = sin(w)/(2Q), both formed by the owner.
	void setHighPass (float cosW, float alpha);
	void setLowPass (float cosW, float alpha);
	void setAllPass (float cosW, float alpha);
};

} // namespace Vst
} // namespace Steinberg
