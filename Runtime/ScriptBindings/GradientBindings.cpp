// Gradient bindings: the gradient's native record (set up and cleaned up with the instance),
// evaluation, and its colour and alpha keys.
#include "Runtime/ScriptBindings/GradientBindings.h"

#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Connects a managed gradient to the native Gradient kept as its record, and converts between the
// floats scripts see and the integer channels and times stored natively. Init sets the record up
// and Cleanup disposes of it; the calls in between fetch it through GetGradientOrRaise. That
// helper raises for a null object or a missing record and then returns null, so callers test the
// result before using it. Key arrays from scripts pass through ReadKeyArray, which checks them and
// copies them to the stack before the gradient is changed.
Gradient* GetGradientOrRaise(ScriptingObjectPtr self)
{
    Gradient* gradient = self != nullptr ? static_cast<Gradient*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (gradient == nullptr)
        RaiseNullException("GetRef");
    return gradient;
}

// Has to run before the other calls on the same instance, since they find the gradient only
// through the record set here.
void Gradient_Init(ScriptingObjectPtr self) { InitNativeRecordOfScriptingObject<Gradient>(self); }
void Gradient_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<Gradient>(self); }

ColorRGBA Gradient_Evaluate(ScriptingObjectPtr self, float time)
{
    // Times outside the range take the nearest end: 1.5 is evaluated as 1 and -0.2 as 0.
    time = Clamp(time, 0.0f, 1.0f);
    Gradient* gradient = GetGradientOrRaise(self);
    if (gradient == nullptr)
        return ColorRGBA();
    // The result has 8-bit channels, so the floats come in steps of 1/255: a channel of 51 becomes
    // 0.2 and 255 becomes exactly 1.
    const ColorRGBA32 c = gradient->Evaluate(time);
    return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// The pointer to member picks which cached class to read, so one lookup serves both key types; the
// name is used only in the log. Null comes back when there is no scripting manager or the class
// was not found, and callers must test for it.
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
    // Looked up before the gradient is tested, so a missing record and a missing class are each
    // reported, even when both occur.
    ScriptingClassPtr klass = CommonClass(&CommonScriptingClasses::gradientColorKey, "GradientColorKey");
    if (gradient == nullptr || klass == nullptr)
        return nullptr;
    // A count of zero gives an empty array; null is returned only when the gradient or the class
    // is missing.
    const int count = gradient->GetNumColorKeys();
    MonoArray* keys = mono_array_new(mono_domain_get(), klass, count);
    for (int i = 0; i < count; ++i)
    {
        // Slot i carries the colour of colour key i and the alpha of alpha key i, two unrelated
        // keys with their own times. The slot's alpha is therefore ignored and the colour key gets
        // 1.
        const ColorRGBA32& slot = gradient->GetKey(i);
        GradientColorKey key;
        key.color = ColorRGBA(slot.r / 255.0f, slot.g / 255.0f, slot.b / 255.0f, 1.0f);
        // Times are stored as integers where 65535 stands for 1, so 13107 reads back as 0.2. A
        // time set by a script can come back slightly rounded.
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
    // Alpha keys have their own count, which may differ from the number of colour keys although
    // both kinds share the slots.
    const int count = gradient->GetNumAlphaKeys();
    MonoArray* keys = mono_array_new(mono_domain_get(), klass, count);
    for (int i = 0; i < count; ++i)
    {
        GradientAlphaKey key;
        // Only the alpha of the shared slot belongs to this key; its red, green and blue are those
        // of colour key i.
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
        // The first letter of kind selects the capitalised word, so "color" logs "ColorKey" and
        // any other kind logs "AlphaKey". The text says SetKeys for the single-array setters as
        // well.
        ErrorString(FormatString("SetKeys: Invalid input %sKey array", kind[0] == 'c' ? "Color" : "Alpha").c_str());
        return false;
    }
    count = GetScriptingArraySize(array);
    // Must come before the copy, because the caller's buffer has exactly kMaxKeys elements and a
    // longer array would write past its end. An array of exactly kMaxKeys passes, and so does an
    // empty one, with count 0.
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
    // The array is checked before the gradient, so a bad array is only logged, with no exception
    // even if the object has no record.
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
    // Both arrays are read before the gradient is touched, so a bad alpha array leaves the colour
    // keys unchanged too. A bad colour array ends the test at once, and the alpha array is then
    // not examined or logged.
    if (!ReadKeyArray(colorKeys, "color", colors, colorCount) || !ReadKeyArray(alphaKeys, "alpha", alphas, alphaCount))
        return;
    if (Gradient* gradient = GetGradientOrRaise(self))
        gradient->SetKeys(colors, colorCount, alphas, alphaCount);
}

}  // namespace

void RegisterGradientBindings()
{
    Add("OrvelEngine.Gradient::Init", reinterpret_cast<const void*>(&Gradient_Init));
    Add("OrvelEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Gradient_Cleanup));
    Add("OrvelEngine.Gradient::Evaluate", reinterpret_cast<const void*>(&Gradient_Evaluate));
    Add("OrvelEngine.Gradient::get_colorKeys", reinterpret_cast<const void*>(&Gradient_get_colorKeys));
    Add("OrvelEngine.Gradient::set_colorKeys", reinterpret_cast<const void*>(&Gradient_set_colorKeys));
    Add("OrvelEngine.Gradient::get_alphaKeys", reinterpret_cast<const void*>(&Gradient_get_alphaKeys));
    Add("OrvelEngine.Gradient::set_alphaKeys", reinterpret_cast<const void*>(&Gradient_set_alphaKeys));
    Add("OrvelEngine.Gradient::SetKeys", reinterpret_cast<const void*>(&Gradient_SetKeys));
}
