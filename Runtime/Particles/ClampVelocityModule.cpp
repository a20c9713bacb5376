#include "Runtime/Particles/ClampVelocityModule.h"

#include <initializer_list>

void ClampVelocityModule::CheckConsistency()
{
    dampen = ClampNumber(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* limit : {&x, &y, &z, &magnitude})
    {
        limit->scalar = limit->scalar > 0.0f ? limit->scalar : 0.0f;
        limit->RebuildCaches();
    }
}
