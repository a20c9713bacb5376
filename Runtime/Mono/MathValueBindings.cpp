// The math value bindings: pure functions over values passed by reference, handing the work to the
// engine's native math with the argument clamping, normalisation and fallbacks scripts rely on;
// the gradient calls over the record each managed Gradient owns; the script random generator.
#include "Runtime/Mono/MathValueBindings.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Axes no longer than this give the identity rotation in AngleAxis.
const float kAxisEpsilon = 1e-6f;
// Quaternions shorter than this are read as the identity by the Euler decomposition.
const float kQuaternionEpsilon = 1e-5f;
const float kTwoPi = 3.1415927f * 2.0f;

// The registrars at the end of the file go through here. The function arrives as a bare address,
// so nothing checks its parameters against the managed declaration; a changed signature has to be
// changed on both sides.
void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

// Gives 0 for -0.5 and 1 for 1.5. A NaN is not below 0 and std::min then returns its first
// argument, so NaN comes out unchanged.
float Clamp01(float t) { return t < 0.0f ? 0.0f : std::min(t, 1.0f); }

// Bounds.

// Inside or on the box; a NaN coordinate fails neither comparison and so counts as inside.
bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    // The extent is half the box size: centre 5 and extent 2 accept 3 to 7 on that axis. With a
    // negative extent the lower bound lies above the upper one, and every ordinary coordinate is
    // rejected.
    for (int i = 0; i < 3; ++i)
    {
        if ((*point)[i] < bounds->m_Center[i] - bounds->m_Extent[i] ||
            (*point)[i] > bounds->m_Center[i] + bounds->m_Extent[i])
            return false;
    }
    return true;
}

// Gradient.

Gradient* GetGradientOrRaise(ScriptingObjectPtr self)
{
    // A null object and an object whose record is null end the same way: the exception is raised
    // and null is returned. Callers still have to test the result and leave before touching the
    // gradient.
    Gradient* gradient = self != nullptr ? static_cast<Gradient*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (gradient == nullptr)
        RaiseNullException("GetRef");
    return gradient;
}

// The type given here must stay the one GetGradientOrRaise casts to and Gradient_Cleanup names,
// since the record is handed back as an untyped pointer.
void Gradient_Init(ScriptingObjectPtr self) { InitNativeRecordOfScriptingObject<Gradient>(self); }
void Gradient_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<Gradient>(self); }

ColorRGBA Gradient_Evaluate(ScriptingObjectPtr self, float time)
{
    time = Clamp01(time);
    Gradient* gradient = GetGradientOrRaise(self);
    if (gradient == nullptr)
        return ColorRGBA();
    // The gradient answers in 8-bit channels, so scripts see steps of 1/255: a channel of 128
    // becomes about 0.502.
    const ColorRGBA32 c = gradient->Evaluate(time);
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The member pointer selects which cached class to read. Having no scripting manager and having a
// manager without the class both log the same message and give null, so callers must check.
ScriptingClassPtr CommonClass(ScriptingClassPtr CommonScriptingClasses::*member, const char* name)
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().*member : nullptr;
    if (klass == nullptr)
        ErrorString(FormatString("The engine class %s is not loaded", name).c_str());
    return klass;
}

ScriptingArrayPtr Gradient_get_colorKeys(ScriptingObjectPtr self)
{
    Gradient* gradient = GetGradientOrRaise(self);
    // Looked up before either result is tested, so a class that is not loaded is logged even when
    // the gradient is null as well.
    ScriptingClassPtr klass = CommonClass(&CommonScriptingClasses::gradientColorKey, "GradientColorKey");
    if (gradient == nullptr || klass == nullptr)
        return nullptr;
    const int count = gradient->GetNumColorKeys();
    // The elements are structs written in place with the native key's size as the stride, so the
    // native key and the managed struct must keep the same size and field order.
    MonoArray* keys = mono_array_new(mono_domain_get(), klass, count);
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& slot = gradient->GetKey(i);
        GradientColorKey key;
        // Alpha is fixed at 1 because the slot's own alpha belongs to the alpha key of the same
        // index, which Gradient_get_alphaKeys reads and which may sit at another time.
        key.color = ColorRGBA(slot.r / 255.0f, slot.g / 255.0f, slot.b / 255.0f, 1.0f);
        // Times are held as integers with 65535 standing for 1.0, so 32768 reads back as about
        // 0.500008 and a time set by a script may return slightly rounded.
        key.time = gradient->GetColorTime(i) / 65535.0f;
        *static_cast<GradientColorKey*>(GetScriptingArrayElementAddress(keys, i, sizeof(GradientColorKey))) = key;
    }
    return keys;
}

ScriptingArrayPtr Gradient_get_alphaKeys(ScriptingObjectPtr self)
{
    Gradient* gradient = GetGradientOrRaise(self);
    ScriptingClassPtr klass = CommonClass(&CommonScriptingClasses::gradientAlphaKey, "GradientAlphaKey");
    if (gradient == nullptr || klass == nullptr)
        return nullptr;
    const int count = gradient->GetNumAlphaKeys();
    MonoArray* keys = mono_array_new(mono_domain_get(), klass, count);
    for (int i = 0; i < count; ++i)
    {
        GradientAlphaKey key;
        // Alpha key i shares its slot with colour key i; only the alpha channel is taken here, and
        // the time comes from the separate alpha times.
        key.alpha = gradient->GetKey(i).a / 255.0f;
        key.time = gradient->GetAlphaTime(i) / 65535.0f;
        *static_cast<GradientAlphaKey*>(GetScriptingArrayElementAddress(keys, i, sizeof(GradientAlphaKey))) = key;
    }
    return keys;
}

// A key array copied into a buffer of eight; false (logged, nothing to change) when it is null or
// longer than eight.
template <class Key>
bool ReadKeyArray(ScriptingArrayPtr array, const char* kind, Key (&buffer)[Gradient::kMaxKeys], int& count)
{
    if (array == nullptr)
    {
        // The first letter of kind picks the capitalised word, so callers must pass "color" in
        // lower case; anything else is reported as an Alpha array.
        ErrorString(FormatString("SetKeys: Invalid input %sKey array", kind[0] == 'c' ? "Color" : "Alpha").c_str());
        return false;
    }
    count = GetScriptingArraySize(array);
    // Must come before the copy, which would otherwise run past the fixed buffer: nine keys copy
    // nothing. An empty array passes and returns true with a count of 0.
    if (count > Gradient::kMaxKeys)
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", kind, int(Gradient::kMaxKeys), count).c_str());
        return false;
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = *static_cast<const Key*>(GetScriptingArrayElementAddress(array, i, sizeof(Key)));
    return true;
}

void Gradient_set_colorKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    GradientColorKey buffer[Gradient::kMaxKeys];
    int count = 0;
    // The array is read before the gradient is looked up, so a rejected array is only logged, and
    // no null exception is raised even if self has no record.
    if (!ReadKeyArray(keys, "color", buffer, count))
        return;
    if (Gradient* gradient = GetGradientOrRaise(self))
        gradient->SetColorKeys(buffer, count);
}

void Gradient_set_alphaKeys(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    GradientAlphaKey buffer[Gradient::kMaxKeys];
    int count = 0;
    if (!ReadKeyArray(keys, "alpha", buffer, count))
        return;
    if (Gradient* gradient = GetGradientOrRaise(self))
        gradient->SetAlphaKeys(buffer, count);
}

void Gradient_SetKeys(ScriptingObjectPtr self, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys)
{
    GradientColorKey colors[Gradient::kMaxKeys];
    GradientAlphaKey alphas[Gradient::kMaxKeys];
    int colorCount = 0;
    int alphaCount = 0;
    // Both arrays are accepted before anything is applied, so a bad alpha array also leaves the
    // colours as they were. If the colour array is rejected, the alpha array is not examined.
    if (!ReadKeyArray(colorKeys, "color", colors, colorCount) || !ReadKeyArray(alphaKeys, "alpha", alphas, alphaCount))
        return;
    if (Gradient* gradient = GetGradientOrRaise(self))
        gradient->SetKeys(colors, colorCount, alphas, alphaCount);
}

// Matrix4x4.

Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f m;
    m.SetTRS(*position, *rotation, *scale);
    return m;
}

// Quaternion.

Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float m = Magnitude(*axis);
    // Written as a negated comparison so that a NaN length also gives the identity; a plain "m <=
    // kAxisEpsilon" would let it through.
    if (!(m > kAxisEpsilon))
        return Quaternionf::identity;
    // Degrees to half the angle in radians: 90 gives 0.25 * 2 * pi * 0.5, about 0.785.
    const float half = angle / 360.0f * 2.0f * 3.1415927f * 0.5f;
    // Dividing by the length normalises the axis in the same step. For axis (0, 2, 0) and 180
    // degrees, s is 0.5, so y becomes 1 and w about 0.
    const float s = std::sin(half) / m;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up)
{
    Quaternionf q = Quaternionf::identity;
    if (LookRotationToQuaternion(*forward, *up, q))
        return q;
    // Reached when forward and up together give no rotation. If forward alone is long enough, up
    // is ignored and the rotation taking +Z to forward is used instead.
    const float m = Magnitude(*forward);
    if (m > Vector3f::epsilon)
    {
        float rows[3][3];
        FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), *forward / m, rows);
        Matrix3x3f rotation;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.Get(r, c) = rows[r][c];
        return MatrixToQuaternion(rotation);
    }
    // A forward vector of no usable length is logged as a plain message, not an error, and the
    // script goes on with the identity.
    LogString("Look rotation viewing vector is zero");
    return Quaternionf::identity;
}

Quaternionf Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    // The clamp rules out extrapolation: t of 1.5 gives the same result as t of 1.
    return Slerp(*from, *to, Clamp01(t));
}

Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    // This is the conjugate, which equals the inverse for unit quaternions. The length is not
    // divided out, so callers should pass normalised rotations.
    return Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    Quaternionf q = *rotation;
    const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // An all-zero quaternion, as in a default-initialised value, would divide by zero below.
    // Longer ones are scaled to unit length first: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (m < kQuaternionEpsilon)
        q = Quaternionf::identity;
    else
        q = Quaternionf(q.x / m, q.y / m, q.z / m, q.w / m);
    Vector3f euler;
    QuaternionToEuler(q, euler);
    return euler;
}

Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

// Random.

void Random_set_seed(int seed) { GetScriptRandom().SetSeed(uint32_t(seed)); }
// Draws from the same generator as Random_RandomRangeInt, so Random_set_seed affects both.
float Random_Range(float min, float max) { return GetScriptRandom().Range(min, max); }
int Random_RandomRangeInt(int min, int max) { return GetScriptRandom().RangeInt(min, max); }

}  // namespace

Rand& GetScriptRandom()
{
    // Built on the first call, so a script that seeds first still constructs it from the clock and
    // then replaces that seed. The clock counts whole seconds, so processes reaching this within
    // the same second start with equal seeds.
    static Rand s_Random(uint32_t(std::time(nullptr)));
    return s_Random;
}

void RegisterInternalCalls_Bounds()
{
    Add("OrvelEngine.Bounds::INTERNAL_CALL_Internal_Contains",
        reinterpret_cast<const void*>(&Bounds_INTERNAL_CALL_Internal_Contains));
}

void RegisterInternalCalls_Gradient()
{
    // Names take the form Namespace.Class::Method and must match the managed declarations exactly,
    // since the runtime finds the function by this text.
    Add("OrvelEngine.Gradient::Init", reinterpret_cast<const void*>(&Gradient_Init));
    Add("OrvelEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Gradient_Cleanup));
    Add("OrvelEngine.Gradient::Evaluate", reinterpret_cast<const void*>(&Gradient_Evaluate));
    Add("OrvelEngine.Gradient::get_colorKeys", reinterpret_cast<const void*>(&Gradient_get_colorKeys));
    Add("OrvelEngine.Gradient::set_colorKeys", reinterpret_cast<const void*>(&Gradient_set_colorKeys));
    Add("OrvelEngine.Gradient::get_alphaKeys", reinterpret_cast<const void*>(&Gradient_get_alphaKeys));
    Add("OrvelEngine.Gradient::set_alphaKeys", reinterpret_cast<const void*>(&Gradient_set_alphaKeys));
    Add("OrvelEngine.Gradient::SetKeys", reinterpret_cast<const void*>(&Gradient_SetKeys));
}

void RegisterInternalCalls_Matrix4x4()
{
    Add("OrvelEngine.Matrix4x4::INTERNAL_CALL_TRS", reinterpret_cast<const void*>(&Matrix4x4_INTERNAL_CALL_TRS));
}

void RegisterInternalCalls_Quaternion()
{
    // The INTERNAL_CALL_ functions take their structs by pointer, matching managed parameters
    // passed by reference; plain floats such as the angle go by value.
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_AngleAxis", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_AngleAxis));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_FromToRotation",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_FromToRotation));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_LookRotation",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_LookRotation));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Slerp));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Inverse));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad));
    Add("OrvelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
        reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad));
}

void RegisterInternalCalls_Random()
{
    Add("OrvelEngine.Random::set_seed", reinterpret_cast<const void*>(&Random_set_seed));
    Add("OrvelEngine.Random::Range", reinterpret_cast<const void*>(&Random_Range));
    // The integer version has a managed name of its own, so it stays distinct from Range although
    // the registered names carry no signature.
    Add("OrvelEngine.Random::RandomRangeInt", reinterpret_cast<const void*>(&Random_RandomRangeInt));
}
