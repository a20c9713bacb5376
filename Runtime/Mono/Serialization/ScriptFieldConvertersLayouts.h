// Stream layouts of the engine types that script fields hold, shared by the single-field and the
// array converters: strings, matrices, curves, gradients, rect offsets and GUI styles, and the
// bounded reading of element and byte counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class PPtrRemapTransfer;

/// Fewest bytes one element of these kinds takes in the stream.
enum : size_t {
    kAnimationCurveMinimumByteSize = 12,
    kGradientMinimumByteSize = 68,
    kRectOffsetMinimumByteSize = 16,
    kGUIStyleMinimumByteSize = 312
};

/// Reads a 32-bit count of elements of at least `minimumElementSize` bytes. A count that cannot
/// lie in what the object may still read (or a stream already out of bounds) is logged as
/// corrupted data, puts the stream out of bounds and reads as 0.
uint32_t ReadScriptArrayCount(BinaryReadTransfer& transfer, size_t minimumElementSize);

/// 32-bit byte count, the bytes, align. A count past the object's bytes reads as the empty text.
void ReadScriptString(BinaryReadTransfer& transfer, EngineString& text);
void WriteScriptString(BinaryWriteTransfer& transfer, const char* text, size_t length);

/// 16 floats in row order, each at its column-major place.
void ReadMatrixRowOrder(BinaryReadTransfer& transfer, float* columnMajor);
void WriteMatrixRowOrder(BinaryWriteTransfer& transfer, const float* columnMajor);

/// "m_Curve" (count, then time, value, inSlope, outSlope per key), "m_PreInfinity", "m_PostInfinity".
void ReadAnimationCurve(BinaryReadTransfer& transfer, AnimationCurve& curve);
void WriteAnimationCurve(BinaryWriteTransfer& transfer, const AnimationCurve& curve);

/// 8 keys, 8 colour times, 8 alpha times, the two key counts, align; counts below 2 become 2.
void ReadGradient(BinaryReadTransfer& transfer, Gradient& gradient);
void WriteGradient(BinaryWriteTransfer& transfer, const Gradient& gradient);

void ReadRectOffset(BinaryReadTransfer& transfer, RectOffset& offset);
void WriteRectOffset(BinaryWriteTransfer& transfer, const RectOffset& offset);

/// The style layout: name, the 8 states, the 4 offsets, the font and the settings. Reading
/// fills every stored field and leaves the others as they are (a default style keeps them 0).
void ReadGUIStyle(BinaryReadTransfer& transfer, GUIStyle& style);
void WriteGUIStyle(BinaryWriteTransfer& transfer, const GUIStyle& style);
/// The 8 state backgrounds in state order, then the font, through the remap transfer's functor.
void RemapGUIStyleReferences(PPtrRemapTransfer& transfer, GUIStyle& style);
