// The records of the native-backed managed classes and the access to them.
#include "Runtime/Mono/NativeBackedClasses.h"

#include <atomic>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// The primary template is declared without a body, so a record type that has no specialization
// fails to compile here instead of being allocated under some default label. Allocation and
// deletion both read the same constant, which keeps the two labels equal.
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

/// Records of the type made and not yet freed; the finalizer thread frees them too.
template <class Record>
std::atomic<int>& LiveRecords()
{
    // The static lives in a function template, so each record type gets its own counter, set to
    // zero on first use.
    static std::atomic<int> count(0);
    return count;
}

void** GetRecordSlot(ScriptingObjectPtr instance)
{
    // The field starts right after the runtime's object header, so the managed class must keep the
    // pointer as its first field. The instance is not tested here: every caller rules out null
    // first.
    return reinterpret_cast<void**>(reinterpret_cast<char*>(instance) + GetScriptingObjectHeaderSize());
}

// The old record is counted out and deleted before the new one is made, so a replacement leaves
// the count as it was: 3 goes to 2 and back to 3. An instance whose field was empty takes it from
// 3 to 4.
template <class Record>
void InitRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = GetRecordSlot(self);
    if (*slot != nullptr)
        --LiveRecords<Record>();
    ORVEL_DELETE(static_cast<Record*>(*slot), NativeRecordLabel<Record>::kLabel);
    *slot = ORVEL_NEW(Record, NativeRecordLabel<Record>::kLabel)();
    ++LiveRecords<Record>();
}

template <class Record>
void CleanupRecord(ScriptingObjectPtr self)
{
    if (self == nullptr)
        return;
    void** slot = GetRecordSlot(self);
    // Only a filled field counts down. After a first clean-up took the count from 1 to 0, a second
    // one finds null and leaves it at 0.
    if (*slot != nullptr)
        --LiveRecords<Record>();
    ORVEL_DELETE(static_cast<Record*>(*slot), NativeRecordLabel<Record>::kLabel);
    *slot = nullptr;
}

}  // namespace

void* GetNativeRecordOfScriptingObject(ScriptingObjectPtr instance)
{
    return instance != nullptr ? *GetRecordSlot(instance) : nullptr;
}

// Only overwrites the pointer. The record it replaces is not freed and the live count does not
// change, while a later clean-up deletes whatever the field then holds as the type it is called
// for.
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
    // InitRecord returns nothing and leaves the new pointer in the field, so the field is read
    // again.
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

template <class Record>
Record* GetNativeRecordForBinding(ScriptingObjectPtr instance)
{
    Record* record = static_cast<Record*>(GetNativeRecordOfScriptingObject(instance));
    // Null stands for a null instance as well as for one whose field is empty, and both raise the
    // same error. Control comes back here after the raise, so the calling binding has to test the
    // result before using it.
    if (record == nullptr)
        RaiseNullException("GetRef");
    return record;
}

template <class Record>
int GetLiveNativeRecordCount()
{
    return LiveRecords<Record>().load();
}

// The template bodies are visible only in this source file, so each record type that other sources
// use needs its line here; without it the program does not link. Not every function is
// instantiated for every type.
template int GetLiveNativeRecordCount<RectOffset>();
template int GetLiveNativeRecordCount<GUIStyle>();
template int GetLiveNativeRecordCount<GUIStyleState>();
template void InitNativeRecordOfScriptingObject<AnimationCurve>(ScriptingObjectPtr);
template void InitNativeRecordOfScriptingObject<Gradient>(ScriptingObjectPtr);
template void InitNativeRecordOfScriptingObject<RectOffset>(ScriptingObjectPtr);
template void InitNativeRecordOfScriptingObject<GUIStyle>(ScriptingObjectPtr);
template void InitNativeRecordOfScriptingObject<GUIStyleState>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<AnimationCurve>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<Gradient>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<RectOffset>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<GUIStyle>(ScriptingObjectPtr);
template void CleanupNativeRecordOfScriptingObject<GUIStyleState>(ScriptingObjectPtr);
template AnimationCurve* GetOrCreateNativeRecord<AnimationCurve>(ScriptingObjectPtr);
template Gradient* GetOrCreateNativeRecord<Gradient>(ScriptingObjectPtr);
template RectOffset* GetOrCreateNativeRecord<RectOffset>(ScriptingObjectPtr);
template GUIStyle* GetOrCreateNativeRecord<GUIStyle>(ScriptingObjectPtr);
template GUIStyleState* GetOrCreateNativeRecord<GUIStyleState>(ScriptingObjectPtr);
template AnimationCurve* GetNativeRecordForBinding<AnimationCurve>(ScriptingObjectPtr);
template RectOffset* GetNativeRecordForBinding<RectOffset>(ScriptingObjectPtr);
template GUIStyle* GetNativeRecordForBinding<GUIStyle>(ScriptingObjectPtr);
template GUIStyleState* GetNativeRecordForBinding<GUIStyleState>(ScriptingObjectPtr);

ScriptingObjectPtr NewNativeBackedInstance(ScriptingClassPtr klass)
{
    ScriptingObjectPtr instance = NewScriptingObject(klass);
    // The record comes from the constructor's internal call, not from the allocation, so the field
    // is filled only after this step. A failed allocation skips it and null is returned.
    if (instance != nullptr)
        RunDefaultConstructor(instance);
    return instance;
}
