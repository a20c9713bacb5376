// Run-time editing of keyframe curves: a key made inside a segment, one component of a vector or
// rotation curve assigned from a float curve, rotation keys kept on one hemisphere, a time range
// cut out of a curve, a loop frame, and the key operations scripts apply (smoothed insertion,
// moving a key, smoothing tangents). Main thread only.
#pragma once

#include "Runtime/Core/Curves/AnimationCurve.h"

/// The key at `time` on the Hermite segment (k0, k1), both slopes the segment's derivative there;
/// outside the segment (beyond 1e-5 of its length) the nearer end's value with zero slopes. A
/// stepped segment holds k0's value with +infinity slopes (per component for vectors; a rotation
/// holds all of k0's value when any component steps).
template <class T>
KeyframeTpl<T> MakeKeyBetween(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float time);

/// Sets component `component` (x 0, y 1, z 2, w 3) of `target` from `source`: first gives the
/// target a key at every source key time (unless one lies within 2e-6), then writes the
/// component's value and slopes at every target key. Component 0 also copies the wrap modes.
template <class T>
void SetCurveComponent(const AnimationCurve& source, int component, AnimationCurveTpl<T>& target);

/// Negates every rotation key whose value points away from the one before it (the last key
/// before the first), then smooths every key's tangents with weight 0.
void EnsureQuaternionCurveContinuity(AnimationCurveQuaternion& curve);

/// The part of `source` between times a and b (clamped to its keys) into `destination`, shifted
/// back by a, with keys made at the cut points. False, with the destination unchanged, when the
/// source has fewer than two keys or the clamped range is shorter than 0.001.
template <class T>
bool ExtractCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float a, float b);

/// Adds a key at `time` repeating the first key, then smooths the first and last keys across the
/// loop seam so the loop closes smoothly. Nothing with fewer than two keys.
template <class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time);

/// After AddLoopFrame on a rotation curve: turns the last key onto the hemisphere of the key
/// before it and smooths it across the seam again.
void CloseQuaternionLoop(AnimationCurveQuaternion& curve);

/// Both slopes of key `index` from its neighbours: weight 1 uses the left slope alone, −1 the
/// right slope alone, 0 their mean. Nothing with fewer than two keys or a bad index.
template <class T>
void SmoothTangents(AnimationCurveTpl<T>& curve, int index, float weight);

/// Inserts a key at (time, value) and smooths it and its neighbours; −1 with the curve unchanged
/// when a key of that exact time exists.
int AddKeySmoothed(AnimationCurve& curve, float time, float value);

/// Moves key `index` to `key`; a time within 1e-5 of a neighbouring key keeps the old time. The
/// new index, or −1 with the curve unchanged when the time is taken or the index is bad.
int MoveKey(AnimationCurve& curve, int index, const Keyframe& key);
