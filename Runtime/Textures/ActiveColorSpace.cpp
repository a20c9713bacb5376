/*
 * Keeps one installed query and calls it afresh on each test for linear space.
 */
#include "Runtime/Textures/ActiveColorSpace.h"

namespace {
ActiveColorSpaceQuery s_Query = nullptr;
}

void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query)
{
    s_Query = query;
}

bool IsActiveColorSpaceLinear()
{
    return s_Query != nullptr && s_Query() == kActiveColorSpaceLinear;
}
