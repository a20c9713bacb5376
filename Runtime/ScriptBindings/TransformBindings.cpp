// Transform bindings. Value types travel by reference; every call converts its self with
// ScriptingObjectToObjectRef (a null or destroyed transform raises the empty null-reference
// exception and the call returns at once).
#include "Runtime/ScriptBindings/TransformBindings.h"

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Axes of the local rotation with a squared length at most this are ignored.
const float kLocalRotationAxisEpsilon = 1e-5f;
// LookAt ends without a change when the direction is no longer than this.
const float kLookDirectionEpsilon = 1e-5f;

// Pose.

void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    // When there is no transform, the caller's value is left untouched, so it must not be taken
    // for a position. The other getters that write through a pointer behave the same way.
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    // World space: the transform has to work out local values under its parent, while
    // set_localPosition hands over the local value directly.
    if (Transform* transform = Self<Transform>(self))
        transform->SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetLocalPosition(*value);
}

void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetRotation();
}

void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetLocalScale(*value);
}

// This has a getter but no setter. A rotated child under an unevenly scaled parent can be skewed,
// which three scale numbers cannot express, so the value is only an approximation in such a
// hierarchy.
void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetWorldScaleLossy();
}

// Both matrices are read-only for scripts; the pose changes through the position, rotation and
// scale setters.
void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    if (Transform* transform = Self<Transform>(self))
        *value = transform->GetLocalToWorldMatrix();
}

MonoBoolean Transform_get_hasChanged(MonoObject* self)
{
    Transform* transform = Self<Transform>(self);
    // The conditional binds last, so the whole && test picks 1 or 0, and a missing transform reads
    // as unchanged.
    return transform != nullptr && transform->GetHasChanged() ? 1 : 0;
}

// The script can write the flag itself, typically clearing it after handling a change so that the
// next change shows.
void Transform_set_hasChanged(MonoObject* self, MonoBoolean changed)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetHasChanged(changed != 0);
}

// Rotations.

void Transform_INTERNAL_CALL_RotateAroundInternal(MonoObject* self, const Vector3f* axis, float radians)
{
    // The axis is handed on as it comes, neither tested for length nor normalized here, unlike in
    // RotateAroundLocal. The angle is in radians.
    if (Transform* transform = Self<Transform>(self))
        transform->RotateAround(*axis, radians);
}

void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float radians)
{
    Transform* transform = Self<Transform>(self);
    // The limit applies to the squared length, so it ignores axes up to about 0.0032 long. An axis
    // of (0.003, 0, 0) has the square 0.000009 and is ignored; (0.01, 0, 0) has 0.0001 and goes on
    // as (1, 0, 0). This also keeps a zero axis away from Normalize.
    if (transform == nullptr || SqrMagnitude(*axis) <= kLocalRotationAxisEpsilon)
        return;
    transform->RotateAroundLocal(Normalize(*axis), radians);
}

// Turns the transform so that its +Z axis points at a world position. It first tries a rotation
// that respects worldUp, then falls back to one built from the direction alone, and leaves the
// rotation as it was when the target is practically at the transform's own position.
void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* target, const Vector3f* worldUp)
{
    Transform* transform = Self<Transform>(self);
    if (transform == nullptr)
        return;
    Vector3f direction = *target - transform->GetPosition();
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    // On success the function has filled in rotation and the block is skipped. On failure the
    // block replaces rotation or leaves the call, so a half-made result is never applied.
    if (!LookRotationToQuaternion(direction, *worldUp, rotation))
    {
        const float length = Magnitude(direction);
        // Here the plain length is compared, not its square. With transform and target both at (1,
        // 2, 3) the length is 0 and the call ends, which also prevents the division by zero below.
        if (length <= kLookDirectionEpsilon)
            return;
        direction = direction / length;
        float rows[3][3];
        // Rotates +Z onto the direction; worldUp plays no part, so the roll about the direction is
        // not controlled. A direction of (0, 5, 0) becomes (0, 1, 0), and +Z is turned onto +Y.
        FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), direction, rows);
        Matrix3x3f matrix;
        // Copies through Get(row, column), so the result does not depend on the order in which
        // Matrix3x3f stores its elements.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                matrix.Get(row, column) = rows[row][column];
        rotation = MatrixToQuaternion(matrix);
    }
    // This is the world rotation, matching a direction that was computed from world positions.
    transform->SetRotation(rotation);
}

// Conversions.

Vector3f Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction)
{
    Transform* transform = Self<Transform>(self);
    // The zero vector is only a filler for a missing transform; the script sees the exception
    // instead. The three conversions below do the same.
    return transform != nullptr ? transform->TransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Goes the opposite way to TransformDirection, from world to local space.
Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction)
{
    Transform* transform = Self<Transform>(self);
    return transform != nullptr ? transform->InverseTransformDirection(*direction) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Takes a position, so unlike a direction it is moved by the transform's own position too.
Vector3f Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* point)
{
    Transform* transform = Self<Transform>(self);
    return transform != nullptr ? transform->TransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Goes the opposite way to TransformPoint, from world to local space.
Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* point)
{
    Transform* transform = Self<Transform>(self);
    return transform != nullptr ? transform->InverseTransformPoint(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Hierarchy.

MonoObject* Transform_get_parent(MonoObject* self)
{
    Transform* transform = Self<Transform>(self);
    return transform != nullptr ? Wrap(transform->GetParent()) : nullptr;
}

// Behaves like SetParent with worldPositionStays true. The parent goes through
// ScriptingObjectToObject, not the Ref form that raises for a null object, because null is a
// legitimate parent here: it moves the transform to the top level.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetParent(ScriptingObjectToObject<Transform>(parent), Transform::kWorldPositionStays);
}

// Without the world pose kept the local values stay, and the walks up the new parent's chain
// that restoring the pose needs are skipped.
void Transform_SetParent(MonoObject* self, MonoObject* parent, MonoBoolean worldPositionStays)
{
    // With worldPositionStays 0 no flag is passed: a child at local (1, 0, 0) keeps that value, so
    // its world position may jump to fit the new parent.
    if (Transform* transform = Self<Transform>(self))
        transform->SetParent(ScriptingObjectToObject<Transform>(parent),
                             worldPositionStays != 0 ? Transform::kWorldPositionStays : 0);
}

MonoObject* Transform_get_root(MonoObject* self)
{
    Transform* transform = Self<Transform>(self);
    return transform != nullptr ? Wrap(transform->GetRoot()) : nullptr;
}

int Transform_get_childCount(MonoObject* self)
{
    Transform* transform = Self<Transform>(self);
    // The value 0 is also what a transform without children gives; only the exception tells a
    // missing transform apart.
    return transform != nullptr ? transform->GetChildCount() : 0;
}

// Transform::DetachChildren walks a copy of the child list, so a child that refuses to leave
// cannot keep the call going.
void Transform_DetachChildren(MonoObject* self)
{
    if (Transform* transform = Self<Transform>(self))
        transform->DetachChildren();
}

void Transform_SetAsFirstSibling(MonoObject* self)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetAsFirstSibling();
}

void Transform_SetAsLastSibling(MonoObject* self)
{
    if (Transform* transform = Self<Transform>(self))
        transform->SetAsLastSibling();
}

void Transform_SetSiblingIndex(MonoObject* self, int index)
{
    // The index is not checked here, unlike in GetChild; what happens to one out of range is up to
    // Transform::SetSiblingIndex.
    if (Transform* transform = Self<Transform>(self))
        transform->SetSiblingIndex(index);
}

int Transform_GetSiblingIndex(MonoObject* self)
{
    Transform* transform = Self<Transform>(self);
    // The 0 for a missing transform is also the index of a first sibling.
    return transform != nullptr ? transform->GetSiblingIndex() : 0;
}

MonoObject* Transform_Find(MonoObject* self, MonoString* path)
{
    Transform* transform = Self<Transform>(self);
    // The converted path is a temporary that lives until Find and Wrap have finished, so Find may
    // not keep the pointer.
    return transform != nullptr ? Wrap(transform->Find(ConvertScriptingStringToUtf8(path).c_str())) : nullptr;
}

MonoBoolean Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform* transform = Self<Transform>(self);
    // Leaves before the parent is converted, so a call with both objects missing raises for self
    // alone.
    if (transform == nullptr)
        return 0;
    // The Ref form is used for the parent too: asking about a null or destroyed parent raises an
    // exception, while set_parent accepts null.
    Transform* other = ScriptingObjectToObjectRef<Transform>(parent);
    return other != nullptr && transform->IsChildOf(other) ? 1 : 0;
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform* transform = Self<Transform>(self);
    if (transform == nullptr)
        return nullptr;
    // With three children the indices 0 to 2 pass, while -1 and 3 raise. Without children every
    // index is refused, since 0 >= 0 already holds.
    if (index < 0 || index >= transform->GetChildCount())
    {
        // Raising does not replace the return: without it, GetChild below could run with the bad
        // index.
        RaiseOrvelException("Transform child out of bounds");
        return nullptr;
    }
    return Wrap(transform->GetChild(index));
}

}  // namespace

void RegisterTransformBindings()
{
    // One row of the table: the managed method name without its class prefix, and the function
    // behind it with its type erased.
    struct Entry {
        const char* name;
        const void* function;
    };
    // The order of the rows does not matter, but each name must match its managed declaration
    // exactly. Two functions appear twice under different names: RotateAroundInternal also serves
    // INTERNAL_CALL_RotateAround, and get_childCount also serves GetChildCount. A change to either
    // one reaches both managed names.
    const Entry entries[] = {
        {"INTERNAL_get_position", reinterpret_cast<const void*>(&Transform_INTERNAL_get_position)},
        {"INTERNAL_set_position", reinterpret_cast<const void*>(&Transform_INTERNAL_set_position)},
        {"INTERNAL_get_localPosition", reinterpret_cast<const void*>(&Transform_INTERNAL_get_localPosition)},
        {"INTERNAL_set_localPosition", reinterpret_cast<const void*>(&Transform_INTERNAL_set_localPosition)},
        {"INTERNAL_get_localEulerAngles", reinterpret_cast<const void*>(&Transform_INTERNAL_get_localEulerAngles)},
        {"INTERNAL_set_localEulerAngles", reinterpret_cast<const void*>(&Transform_INTERNAL_set_localEulerAngles)},
        {"INTERNAL_get_rotation", reinterpret_cast<const void*>(&Transform_INTERNAL_get_rotation)},
        {"INTERNAL_set_rotation", reinterpret_cast<const void*>(&Transform_INTERNAL_set_rotation)},
        {"INTERNAL_get_localRotation", reinterpret_cast<const void*>(&Transform_INTERNAL_get_localRotation)},
        {"INTERNAL_set_localRotation", reinterpret_cast<const void*>(&Transform_INTERNAL_set_localRotation)},
        {"INTERNAL_get_localScale", reinterpret_cast<const void*>(&Transform_INTERNAL_get_localScale)},
        {"INTERNAL_set_localScale", reinterpret_cast<const void*>(&Transform_INTERNAL_set_localScale)},
        {"INTERNAL_get_lossyScale", reinterpret_cast<const void*>(&Transform_INTERNAL_get_lossyScale)},
        {"INTERNAL_get_worldToLocalMatrix", reinterpret_cast<const void*>(&Transform_INTERNAL_get_worldToLocalMatrix)},
        {"INTERNAL_get_localToWorldMatrix", reinterpret_cast<const void*>(&Transform_INTERNAL_get_localToWorldMatrix)},
        {"get_hasChanged", reinterpret_cast<const void*>(&Transform_get_hasChanged)},
        {"set_hasChanged", reinterpret_cast<const void*>(&Transform_set_hasChanged)},
        {"INTERNAL_CALL_RotateAroundInternal", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_RotateAroundInternal)},
        {"INTERNAL_CALL_RotateAround", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_RotateAroundInternal)},
        {"INTERNAL_CALL_RotateAroundLocal", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_RotateAroundLocal)},
        {"INTERNAL_CALL_LookAt", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_LookAt)},
        {"INTERNAL_CALL_TransformDirection", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_TransformDirection)},
        {"INTERNAL_CALL_InverseTransformDirection",
         reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_InverseTransformDirection)},
        {"INTERNAL_CALL_TransformPoint", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_TransformPoint)},
        {"INTERNAL_CALL_InverseTransformPoint", reinterpret_cast<const void*>(&Transform_INTERNAL_CALL_InverseTransformPoint)},
        {"get_parent", reinterpret_cast<const void*>(&Transform_get_parent)},
        {"set_parent", reinterpret_cast<const void*>(&Transform_set_parent)},
        {"SetParent", reinterpret_cast<const void*>(&Transform_SetParent)},
        {"get_root", reinterpret_cast<const void*>(&Transform_get_root)},
        {"get_childCount", reinterpret_cast<const void*>(&Transform_get_childCount)},
        {"GetChildCount", reinterpret_cast<const void*>(&Transform_get_childCount)},
        {"DetachChildren", reinterpret_cast<const void*>(&Transform_DetachChildren)},
        {"SetAsFirstSibling", reinterpret_cast<const void*>(&Transform_SetAsFirstSibling)},
        {"SetAsLastSibling", reinterpret_cast<const void*>(&Transform_SetAsLastSibling)},
        {"SetSiblingIndex", reinterpret_cast<const void*>(&Transform_SetSiblingIndex)},
        {"GetSiblingIndex", reinterpret_cast<const void*>(&Transform_GetSiblingIndex)},
        {"Find", reinterpret_cast<const void*>(&Transform_Find)},
        {"IsChildOf", reinterpret_cast<const void*>(&Transform_IsChildOf)},
        {"GetChild", reinterpret_cast<const void*>(&Transform_GetChild)},
    };
    // Puts the class prefix before each name, so "GetChild" is registered as
    // "OrvelEngine.Transform::GetChild". The joined string is a temporary and its pointer is valid
    // only until Add returns.
    for (const Entry& entry : entries)
        Add((EngineString("OrvelEngine.Transform::") + entry.name).c_str(), entry.function);
}
