// Decoding UTF-8 into UTF-16 code units: the strict decoder and the lenient conversions the
// text code and other engine code use. No shared state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"

enum UTF8DecodeResult {
    kUTF8Converted = 0,
    /// The source ended inside a sequence (the incomplete tail is not consumed).
    kUTF8SourceExhausted = 1,
    /// The target has no room for the next sequence's units (it is not consumed).
    kUTF8TargetExhausted = 2,
    /// An ill-formed sequence (not consumed).
    kUTF8SourceIllegal = 3
};

/// Converts sequences until the source ends or one cannot be converted, advancing both positions
/// past what was converted. Lenient: encoded surrogates and values above U+10FFFF become U+FFFD.
UTF8DecodeResult DecodeUTF8ToUTF16(const uint8_t*& source, const uint8_t* sourceEnd, uint16_t*& target,
                                   uint16_t* targetEnd, bool lenient);

/// Lenient conversion into `target`, which holds at least `byteCount` units. False (and 0 units)
/// for ill-formed input; a sequence cut off at the end is dropped.
bool ConvertUTF8ToUTF16(const char* bytes, size_t byteCount, uint16_t* target, size_t& unitCount);

/// Replaces the array's contents with the converted text (empty for ill-formed input).
void ConvertUTF8ToUTF16Array(const EngineString& text, dynamic_array<uint16_t>& units);
