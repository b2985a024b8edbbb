#pragma once
// The test tone of zvk_test_tone.lua, sample for sample: twenty seconds of silence, then two
// sines, formed in double precision as Lua does and stored as float as Ardour's buffers do.
// The silence is long enough for every filter and follower of the plug-in to decay to exactly
// 0 (denormals flush), whatever the host ran before, so both renders start the tone from rest.
#include <cmath>

namespace zvktest {

constexpr double kToneSampleRate = 48000.0;
constexpr long kToneStart = 20 * 48000;

inline float testToneLeft(long t)
{
    return t < kToneStart ? 0.f : static_cast<float>(0.25 * std::sin(t * 0.0571));
}

inline float testToneRight(long t)
{
    return t < kToneStart ? 0.f : static_cast<float>(0.125 * std::sin(t * 0.0233));
}

} // namespace zvktest
