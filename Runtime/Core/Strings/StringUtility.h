// Small text helpers over byte strings: number conversions, ASCII comparisons, hex
// conversion and concatenation. Letters are folded in ASCII only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstddef>

/// "%i".
EngineString IntToString(int value);
/// Decimal: leading white space and a sign allowed, stops at the first non-digit, 0 when none;
/// values beyond int are clamped.
int StringToInt(const char* text);
/// Sign, digits and a decimal point only (no exponent, no white space); `charactersUsed`
/// (may be null) receives the count consumed.
float SimpleStringToFloat(const char* text, int* charactersUsed = nullptr);

/// "A"-"Z" folded to lower case; every other byte kept.
EngineString ToLower(const EngineString& text);
/// Without the leading and trailing white space (space, tab, line feed, vertical tab, form feed,
/// carriage return).
EngineString Trim(const EngineString& text);

bool StartsWith(const char* text, const char* prefix);
bool StartsWith(const EngineString& text, const char* prefix);
/// Difference of the first differing bytes (as signed chars, "A"-"Z" folded to lower case); 0 when equal.
int CompareCaseInsensitive(const char* a, const char* b);
int CompareCaseInsensitive(const EngineString& a, const EngineString& b);
/// As CompareCaseInsensitive without folding.
int StringCompare(const char* a, const char* b);

EngineString Concat(const char* a, const char* b);
EngineString Concat(const EngineString& a, const char* b);

/// Two lowercase digits per byte, high nibble first; writes 2 * count characters, no terminator.
void BytesToHex(const void* bytes, size_t count, char* out);
EngineString BytesToHexString(const void* bytes, size_t count);
/// Reads 2 * count characters; only digits and "a"-"f" decode correctly (the form BytesToHex writes).
void HexStringToBytes(const char* hex, size_t count, void* out);

// There is no conversion of platform strings here: the platform layer hands over UTF-8 text
// (the capture devices' names among them), so nothing needs one.
