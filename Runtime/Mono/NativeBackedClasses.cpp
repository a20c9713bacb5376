// The internal calls of the native-backed managed classes and the access to their records.
#include "Runtime/Mono/NativeBackedClasses.h"

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MathValueBindings.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

template <class Record>
struct NativeRecordLabel;
template <>
struct NativeRecordLabel<AnimationCurve> {
    static constexpr MemoryLabel kLabel = kMemAnimation;
};
template <>
struct NativeRecordLabel<Gradient> {
    static constexpr MemoryLabel kLabel = kMemDefault;
};
template <>
struct NativeRecordLabel<RectOffset> {
    static constexpr MemoryLabel kLabel = kMemDefault;
};
template <>
struct NativeRecordLabel<GUIStyle> {
    static constexpr MemoryLabel kLabel = kMemDefault;
};
template <>
struct NativeRecordLabel<GUIStyleState> {
    static constexpr MemoryLabel kLabel = kMemDefault;
};

void** GetRecordSlot(ScriptingObjectPtr instance)
{
    return reinterpret_cast<void**>(reinterpret_cast<char*>(instance) + GetScriptingObjectHeaderSize());
}

template <class Record>
void InitRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = GetRecordSlot(self);
    ORVEL_DELETE(static_cast<Record*>(*slot), NativeRecordLabel<Record>::kLabel);
    *slot = ORVEL_NEW(Record, NativeRecordLabel<Record>::kLabel)();
}

template <class Record>
void CleanupRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = GetRecordSlot(self);
    ORVEL_DELETE(static_cast<Record*>(*slot), NativeRecordLabel<Record>::kLabel);
    *slot = nullptr;
}

/// The record of a binding's instance; raises the null-reference error when it has none.
template <class Record>
Record* GetRecordForBinding(ScriptingObjectPtr self)
{
    Record* record = static_cast<Record*>(GetNativeRecordOfScriptingObject(self));
    if (record == nullptr)
        RaiseNullExceptionNoMessage();
    return record;
}

void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    InitRecord<AnimationCurve>(self);
    AnimationCurve* curve = static_cast<AnimationCurve*>(GetNativeRecordOfScriptingObject(self));
    const int count = GetScriptingArraySizeOrZero(keys);
    if (curve != nullptr && count > 0)
    {
        const Keyframe* first = static_cast<const Keyframe*>(GetScriptingArrayElementAddress(keys, 0, sizeof(Keyframe)));
        curve->Assign(first, first + count);
    }
}

void AnimationCurve_Cleanup(ScriptingObjectPtr self) { CleanupRecord<AnimationCurve>(self); }

/// The curve's value at a time; an instance without a record raises the null-reference error.
float AnimationCurve_Evaluate(ScriptingObjectPtr self, float time)
{
    const AnimationCurve* curve = GetRecordForBinding<AnimationCurve>(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}
void RectOffset_Init(ScriptingObjectPtr self) { InitRecord<RectOffset>(self); }
void RectOffset_Cleanup(ScriptingObjectPtr self) { CleanupRecord<RectOffset>(self); }
void GUIStyle_Init(ScriptingObjectPtr self) { InitRecord<GUIStyle>(self); }
void GUIStyle_Cleanup(ScriptingObjectPtr self) { CleanupRecord<GUIStyle>(self); }
void GUIStyleState_Init(ScriptingObjectPtr self) { InitRecord<GUIStyleState>(self); }
void GUIStyleState_Cleanup(ScriptingObjectPtr self) { CleanupRecord<GUIStyleState>(self); }

/// A copy of the other style's record; a null other style raises the null-reference error and
/// leaves a default record.
void GUIStyle_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    InitRecord<GUIStyle>(self);
    GUIStyle* style = static_cast<GUIStyle*>(GetNativeRecordOfScriptingObject(self));
    const GUIStyle* source = GetRecordForBinding<GUIStyle>(other);
    if (style != nullptr && source != nullptr)
        *style = *source;
}

template <int32_t RectOffset::*Member>
int RectOffset_Get(ScriptingObjectPtr self)
{
    RectOffset* offset = GetRecordForBinding<RectOffset>(self);
    return offset != nullptr ? offset->*Member : 0;
}

template <int32_t RectOffset::*Member>
void RectOffset_Set(ScriptingObjectPtr self, int value)
{
    if (RectOffset* offset = GetRecordForBinding<RectOffset>(self))
        offset->*Member = value;
}

ScriptingStringPtr GUIStyle_get_name(ScriptingObjectPtr self)
{
    GUIStyle* style = GetRecordForBinding<GUIStyle>(self);
    return style != nullptr ? CreateScriptingStringFromUtf8(style->m_Name.c_str()) : nullptr;
}

void GUIStyle_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (GUIStyle* style = GetRecordForBinding<GUIStyle>(self))
        style->m_Name = ConvertScriptingStringToUtf8(name);
}

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

}  // namespace

void* GetNativeRecordOfScriptingObject(ScriptingObjectPtr instance)
{
    return instance != nullptr ? *GetRecordSlot(instance) : nullptr;
}

void SetNativeRecordOfScriptingObject(ScriptingObjectPtr instance, void* record)
{
    if (instance != nullptr)
        *GetRecordSlot(instance) = record;
}

template <class Record>
Record* GetOrCreateNativeRecord(ScriptingObjectPtr instance)
{
    if (instance == nullptr)
        return nullptr;
    if (*GetRecordSlot(instance) == nullptr)
        InitRecord<Record>(instance);
    return static_cast<Record*>(*GetRecordSlot(instance));
}

template <class Record>
void InitNativeRecordOfScriptingObject(ScriptingObjectPtr instance)
{
    InitRecord<Record>(instance);
}

template <class Record>
void CleanupNativeRecordOfScriptingObject(ScriptingObjectPtr instance)
{
    CleanupRecord<Record>(instance);
}

template void InitNativeRecordOfScriptingObject<Gradient>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<Gradient>(ScriptingObjectPtr);
template AnimationCurve* GetOrCreateNativeRecord<AnimationCurve>(ScriptingObjectPtr);
template Gradient* GetOrCreateNativeRecord<Gradient>(ScriptingObjectPtr);
template RectOffset* GetOrCreateNativeRecord<RectOffset>(ScriptingObjectPtr);
template GUIStyle* GetOrCreateNativeRecord<GUIStyle>(ScriptingObjectPtr);
template GUIStyleState* GetOrCreateNativeRecord<GUIStyleState>(ScriptingObjectPtr);

ScriptingObjectPtr NewNativeBackedInstance(ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = NewScriptingObject(klass);
    if (instance != nullptr)
        RunDefaultConstructor(instance);
    return instance;
}

void RegisterNativeBackedClassInternalCalls()
{
    Add("OrvelEngine.AnimationCurve::Init", reinterpret_cast<const void*>(&AnimationCurve_Init));
    Add("OrvelEngine.AnimationCurve::Cleanup", reinterpret_cast<const void*>(&AnimationCurve_Cleanup));
    Add("OrvelEngine.AnimationCurve::Evaluate", reinterpret_cast<const void*>(&AnimationCurve_Evaluate));
    RegisterInternalCalls_Gradient();
    Add("OrvelEngine.RectOffset::Init", reinterpret_cast<const void*>(&RectOffset_Init));
    Add("OrvelEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&RectOffset_Cleanup));
    Add("OrvelEngine.RectOffset::get_left", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Left>));
    Add("OrvelEngine.RectOffset::set_left", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Left>));
    Add("OrvelEngine.RectOffset::get_right", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Right>));
    Add("OrvelEngine.RectOffset::set_right", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Right>));
    Add("OrvelEngine.RectOffset::get_top", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Top>));
    Add("OrvelEngine.RectOffset::set_top", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Top>));
    Add("OrvelEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Bottom>));
    Add("OrvelEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Bottom>));
    Add("OrvelEngine.GUIStyle::Init", reinterpret_cast<const void*>(&GUIStyle_Init));
    Add("OrvelEngine.GUIStyle::InitCopy", reinterpret_cast<const void*>(&GUIStyle_InitCopy));
    Add("OrvelEngine.GUIStyle::Cleanup", reinterpret_cast<const void*>(&GUIStyle_Cleanup));
    Add("OrvelEngine.GUIStyleState::Init", reinterpret_cast<const void*>(&GUIStyleState_Init));
    Add("OrvelEngine.GUIStyleState::Cleanup", reinterpret_cast<const void*>(&GUIStyleState_Cleanup));
    Add("OrvelEngine.GUIStyle::get_name", reinterpret_cast<const void*>(&GUIStyle_get_name));
    Add("OrvelEngine.GUIStyle::set_name", reinterpret_cast<const void*>(&GUIStyle_set_name));
}
