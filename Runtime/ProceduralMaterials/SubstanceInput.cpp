/*
 * Brings input values into the set their type allows: an enumeration value must match one of its
 * items, integer types are rounded, and flagged inputs are held to their range. The component
 * count decides how many floats are touched.
 */
#include "Runtime/ProceduralMaterials/SubstanceInput.h"

#include <algorithm>
#include <climits>

namespace {
/// Truncation towards zero, saturated to the int range (the range's defaults are the float limits).
int32_t Truncate(float value)
{
    // The negated test also catches NaN, which becomes 0. Converting a float outside the int range
    // is undefined, hence the limits on both sides.
    if (!(value > -2147483648.0f))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(value);
}
}

int GetSubstanceInputComponentCount(int internalType)
{
    static const int kCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};
    return internalType >= 0 && internalType <= 10 ? kCounts[internalType] : 0;
}

bool IsSubstanceInputInteger(int internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

void SubstanceInput::ClampValue(float v[4]) const
{
    if (type == kSubstanceInputTypeEnumeration && !enumValues.empty()) {
        const int32_t chosen = Truncate(v[0]);
        const bool known = std::any_of(enumValues.begin(), enumValues.end(),
                                       [&](const SubstanceEnumItem& item) { return item.value == chosen; });
        // Unknown values fall back to the first item: with items 1, 2 and 4, a 3 becomes 1.
        if (!known)
            v[0] = float(enumValues.front().value);
        return;
    }
    const int n = GetSubstanceInputComponentCount(internalType);
    const bool integer = IsSubstanceInputInteger(internalType);
    for (int c = 0; c < n; ++c) {
        if (integer) {
            int32_t r = Truncate(v[c] + 0.5f);
            if (flags & kSubstanceInputClamp) {
                // Bounds are truncated as well, so a range of 0 to 3.7 turns 3.6 into 4 and then
                // into 3. The default float limits saturate and restrict nothing.
                const int32_t low = Truncate(minimum), high = Truncate(maximum);
                r = r < low ? low : std::min(r, high);
            }
            v[c] = float(r);
        } else if (flags & kSubstanceInputClamp) {
            if (v[c] < minimum)
                v[c] = minimum;
            else if (v[c] > maximum)
                v[c] = maximum;
        }
    }
}
