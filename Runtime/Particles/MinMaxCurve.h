// MinMaxCurve: the value of every animated particle property over normalised time in [0, 1]: a
// constant, a curve, or a random blend between two curves or two constants. Evaluation runs per
// particle on worker threads and allocates nothing; the curves' own evaluation caches are written
// by a fallback evaluation, so one curve is evaluated by one thread at a time (its system's job).
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Particles/CurveCaches.h"
#include "Runtime/Transfer/AnimationCurveTransfer.h"

/// Values of `minMaxState`.
enum MinMaxCurveState {
    kMinMaxCurveConstant = 0,
    kMinMaxCurveCurve = 1,
    kMinMaxCurveRandomBetweenCurves = 2,
    kMinMaxCurveRandomBetweenConstants = 3
};

/// The fields are the serialized value. Code that changes a curve, the scalar or the mode must call
/// BuildCaches again, or Evaluate keeps using the old caches.
struct MinMaxCurve {
    /// maxCurve times scalar.
    CubicPairCache maxCache;
    /// minCurve (modes 2 and 3) or maxCurve (modes 0 and 1) times scalar.
    CubicPairCache minCache;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxCurveConstant;
    /// Both caches are valid and Evaluate uses them.
    bool isOptimized = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

    /// Keys (0, 1) and (1, 1) above, (0, 0) and (1, 0) below, both ends clamped; the caches built
    /// with a scale of 1, not yet in use.
    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }

    /// The value at normalised time t with blend factor r in [0, 1].
    float Evaluate(float t, float r) const;
    /// Mode RandomBetweenConstants' values at r = 0 and r = 1: the first keys' values times
    /// scalar (0 for a curve without keys).
    float GetMinConstant() const;
    float GetMaxConstant() const;
    /// Rebuilds maxCache, then minCache (from minCurve in modes 2 and 3, else from maxCurve; not
    /// touched when maxCache fails), both scaled by `scale`; true when both could be built.
    bool BuildCaches(float scale, int mode);
    /// BuildCaches with the current scalar and mode, keeping isOptimized: for consistency clamps.
    void RebuildCaches() { BuildCaches(scalar, minMaxState); }

    /// Whether both curves (maxCurve alone in modes 0 and 1) fit a SegmentedCubic.
    bool CanBuildSegmented() const;
    /// Both segmented forms (the lower one from minCurve in modes 2 and 3, else from maxCurve),
    /// scaled by `scale`; false when a curve does not fit.
    bool BuildSegmented(float scale, int mode, SegmentedCubic& upper, SegmentedCubic& lower) const;

    /// (min, max) of the value over [0, 1] for any blend factor, as the curves' key segments
    /// reach it, times scalar.
    std::pair<float, float> FindRange() const;
    /// (min, max) over [0, 1] of the integral from 0 to t; includes the 0 at t = 0.
    std::pair<float, float> FindIntegratedRange() const;
    /// (min, max) over [0, 1] of the double integral, sampled at 0.05, 0.10, ..., 1.00; includes 0.
    std::pair<float, float> FindDoubleIntegratedRange() const;

    /// "scalar", "maxCurve", "minCurve", "minMaxState" (aligned); a read rebuilds the caches and
    /// stores whether they could be built in isOptimized.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // (min, max) over both pair caches when they are in use, else over both segmented forms,
    // starting from (0, 0).
    template <class IncludeRange>
    std::pair<float, float> FindRangeOfForms(IncludeRange includeRange) const;
};

/// Whether the three curves of a per-axis property are all in mode Constant.
inline bool AreAllConstant(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.minMaxState == kMinMaxCurveConstant && y.minMaxState == kMinMaxCurveConstant &&
           z.minMaxState == kMinMaxCurveConstant;
}

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        isOptimized = BuildCaches(scalar, minMaxState);
}
