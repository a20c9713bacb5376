// The range checks of loaded settings and their error message.
#include "Runtime/Core/Utilities/LoadedValueChecks.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <cmath>

bool CheckLoadedFloat(const char* owner, const char* field, float& value, float minimum, float maximum,
                      float fallback)
{
    // Both bounds are allowed values. The finite test also turns away an infinity that an infinite
    // bound would let through.
    if (std::isfinite(value) && value >= minimum && value <= maximum)
        return true;
    // Reported before the assignment below, while value still holds what was loaded.
    ErrorString(FormatString("%s: the stored '%s' (%g) is not in [%g, %g]; %g is used.", owner, field, double(value),
                             double(minimum), double(maximum), double(fallback))
                    .c_str());
    value = fallback;
    return false;
}

bool CheckLoadedInt(const char* owner, const char* field, int& value, int minimum, int maximum, int fallback)
{
    if (value >= minimum && value <= maximum)
        return true;
    ErrorString(
        FormatString("%s: the stored '%s' (%d) is not in [%d, %d]; %d is used.", owner, field, value, minimum, maximum,
                     fallback)
            .c_str());
    // The caller's variable is replaced, so loading can go on: 12 with the range [0, 10] and
    // fallback 5 becomes 5, and false is returned. The fallback itself is not checked against the
    // range.
    value = fallback;
    return false;
}
