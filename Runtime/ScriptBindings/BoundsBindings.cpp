// Bounds binding: point containment.
#include "Runtime/ScriptBindings/BoundsBindings.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Inside or on the box; a NaN coordinate fails neither comparison and so counts as inside.
bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    for (int i = 0; i < 3; ++i)
    {
        if ((*point)[i] < bounds->m_Center[i] - bounds->m_Extent[i] ||
            (*point)[i] > bounds->m_Center[i] + bounds->m_Extent[i])
            return false;
    }
    return true;
}

}  // namespace

void RegisterBoundsBindings()
{
    Add("OrvelEngine.Bounds::INTERNAL_CALL_Internal_Contains",
        reinterpret_cast<const void*>(&Bounds_INTERNAL_CALL_Internal_Contains));
}
