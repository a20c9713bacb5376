// The closed forms of the modules that move particles: a MinMaxCurve's lower (blend factor 0) and
// upper (blend factor 1) value functions integrated once and twice over normalised age, so that a
// particle's accumulated rotation, drift or push at its age needs no stepping. A plain value built
// on the stack for one call; evaluation allocates nothing.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/CurveCaches.h"
#include "Runtime/Particles/MinMaxCurve.h"

class MinMaxCurveIntegral {
public:
    /// Constant value functions.
    void SetConstants(float lower, float upper);
    /// From the curve's pair caches: minCache below, maxCache above.
    void SetPairCaches(const MinMaxCurve& curve);
    /// From the curve's segmented forms (with upperOnly the upper one on both sides); false, with
    /// both functions 0, when the curve does not fit them.
    bool SetSegmented(const MinMaxCurve& curve, bool upperOnly);
    /// The velocity and force modules' forms of one axis: constants in modes Constant and
    /// RandomBetweenConstants (the values those modes evaluate to), else the pair caches when
    /// pairCaches (every curve of the module is optimised), else the segmented forms.
    void Prepare(const MinMaxCurve& curve, bool pairCaches);

    /// (1 - r) lower + r upper, integrated from 0 to t.
    float Integral(float t, float r) const;
    /// The same integrated twice.
    float DoubleIntegral(float t, float r) const;

private:
    enum Kind { kConstants, kPairCaches, kSegmented };
    enum { kLower = 0, kUpper = 1, kOnce = 0, kTwice = 1 };
    Kind m_Kind = kConstants;
    float m_Constants[2] = {0.0f, 0.0f};
    CubicPairCache m_Pair[2][2];
    SegmentedCubic m_Segmented[2][2];
};

/// The three axes of the velocity and force modules, prepared together: pair caches only when
/// every axis is optimised.
struct MinMaxCurveIntegral3 {
    void Prepare(const MinMaxCurve& curveX, const MinMaxCurve& curveY, const MinMaxCurve& curveZ);
    Vector3f Integral(float t, float rx, float ry, float rz) const;
    Vector3f DoubleIntegral(float t, float rx, float ry, float rz) const;

    MinMaxCurveIntegral x, y, z;
};
