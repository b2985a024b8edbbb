#include "processor/dsp/biquad.h"

namespace Steinberg {
namespace Vst {

void Biquad::setHighPass(float cosW, float alpha)
{
    const float cPlus1 = cosW + 1.f;
    b0 = cPlus1 * 0.5f;
    b1 = -cPlus1;
    b2 = b0;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

void Biquad::setLowPass(float cosW, float alpha)
{
    const float oneMinusC = 1.f - cosW;
    b0 = oneMinusC * 0.5f;
    b1 = oneMinusC;
    b2 = b0;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

void Biquad::setAllPass(float cosW, float alpha)
{
    b0 = 1.f - alpha;
    b1 = cosW * -2.f;
    b2 = alpha + 1.f;
    invA0 = 1.f / (alpha + 1.f);
    a1 = cosW * -2.f;
    a2 = 1.f - alpha;
}

} // namespace Vst
} // namespace Steinberg
