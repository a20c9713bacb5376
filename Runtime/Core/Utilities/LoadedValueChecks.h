// Checks of settings read from data files whose values drive loops, sizes or time: a value that
// is not a number or lies outside its range is replaced by the field's default, with an error
// that names the owner, the field and the value.
#pragma once

/// True when `value` is finite and within [minimum, maximum]. Otherwise logs
/// "<owner>: the stored '<field>' (<value>) is not in [<minimum>, <maximum>]; <fallback> is used."
/// as an error, sets `value` to `fallback` and answers false.
bool CheckLoadedFloat(const char* owner, const char* field, float& value, float minimum, float maximum,
                      float fallback);
/// The same for an integer (an enumeration, a count).
bool CheckLoadedInt(const char* owner, const char* field, int& value, int minimum, int maximum, int fallback);
