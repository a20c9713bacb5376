// Gizmos bindings: gizmos are not drawn in the player, so every call does nothing.
#include "Runtime/ScriptBindings/GizmosBindings.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Gives the managed Gizmos calls native targets with empty bodies, so a script that uses them
// carries on with no effect. No argument is read, so a null pointer or string makes no difference
// here. The parameter lists still matter, because the runtime calls each function through an
// untyped pointer with the arguments of the managed declaration.
void Gizmos_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawWireSphere(const Vector3f*, float) {}
void Gizmos_INTERNAL_CALL_DrawSphere(const Vector3f*, float) {}
void Gizmos_INTERNAL_CALL_DrawWireCube(const Vector3f*, const Vector3f*) {}
void Gizmos_INTERNAL_CALL_DrawIcon(const Vector3f*, MonoString*, MonoBoolean) {}
void Gizmos_INTERNAL_set_color(const ColorRGBA*) {}
void Gizmos_INTERNAL_set_matrix(const Matrix4x4f*) {}

}  // namespace

void RegisterGizmosBindings()
{
    // The cast to const void* drops the signature, so the compiler cannot notice a function paired
    // with the wrong name; name and function have to be matched by hand on each line.
    Add("OrvelEngine.Gizmos::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawLine));
    Add("OrvelEngine.Gizmos::INTERNAL_CALL_DrawWireSphere",
        reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawWireSphere));
    Add("OrvelEngine.Gizmos::INTERNAL_CALL_DrawSphere", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawSphere));
    Add("OrvelEngine.Gizmos::INTERNAL_CALL_DrawWireCube",
        reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawWireCube));
    Add("OrvelEngine.Gizmos::INTERNAL_CALL_DrawIcon", reinterpret_cast<const void*>(&Gizmos_INTERNAL_CALL_DrawIcon));
    Add("OrvelEngine.Gizmos::INTERNAL_set_color", reinterpret_cast<const void*>(&Gizmos_INTERNAL_set_color));
    Add("OrvelEngine.Gizmos::INTERNAL_set_matrix", reinterpret_cast<const void*>(&Gizmos_INTERNAL_set_matrix));
}
