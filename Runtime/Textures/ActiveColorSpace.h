// The colour space in force, as texture uploads and property values need it. The player
// installs its query at start-up; without one the colour space is gamma.
#pragma once

/// Answers -1 (no settings yet), 0 (gamma) or 1 (linear).
typedef int (*ActiveColorSpaceQuery)();

enum { kActiveColorSpaceLinear = 1 };

void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query);
/// Whether colours are converted to linear space (the query answers 1).
bool IsActiveColorSpaceLinear();
