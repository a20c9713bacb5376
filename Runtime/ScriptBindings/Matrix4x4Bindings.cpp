// Matrix4x4 binding: Matrix4x4.TRS.
#include "Runtime/ScriptBindings/Matrix4x4Bindings.h"

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Builds a transform matrix from a position, rotation and scale and returns it by value; the three
// pointers are read without a test, so the caller must supply all of them.
Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    return m;
}

}  // namespace

void RegisterMatrix4x4Bindings()
{
    Add("OrvelEngine.Matrix4x4::INTERNAL_CALL_TRS", reinterpret_cast<const void*>(&Matrix4x4_INTERNAL_CALL_TRS));
}
