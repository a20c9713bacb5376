// The native-backed managed classes the converters fill: their records made by the constructors'
// internal calls and freed by the clean-up ones, the field bindings, and the structs they share
// with native code laid out as the native ones.
#include <gtest/gtest.h>

#include <cstddef>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/tests/ManagedLayoutTestSupport.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"

namespace {

// Finds the method by name and parameter count on the target's own class, and reports a managed
// exception as a test failure. Arguments follow Mono's convention: the address of a value type,
// but the object pointer itself for a reference. A value-type result comes back boxed.
MonoObject* CallMethod(MonoObject* target, const char* method, int parameterCount, void** arguments)
{
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(target), method, parameterCount);
    EXPECT_NE(nullptr, found) << method;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(found, target, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    return result;
}

TEST_F(ScriptConverterTest, ConstructorsMakeTheRecordAndCleanupFreesIt)
{
    // Each instance is held by a handle while it is used: a pointer in a local alone does not
    // keep the collector from finalizing it, and a finalizer's clean-up running beside the
    // record's creation would leave that record unowned.
    for (const char* className : {"AnimationCurve", "Gradient", "RectOffset", "GUIStyle"})
    {
        MonoObject* instance = NewEngine(className);
        ScriptingGCHandle handle = ScriptingGCHandleNewPinned(instance);
        EXPECT_NE(nullptr, GetNativeRecordOfScriptingObject(instance)) << className;
        CallMethod(instance, "Cleanup", 0, nullptr);
        EXPECT_EQ(nullptr, GetNativeRecordOfScriptingObject(instance)) << className;
        // A second clean-up finds no record and must do nothing, as happens when a finalizer runs
        // after an explicit call.
        CallMethod(instance, "Cleanup", 0, nullptr);
        ScriptingGCHandleFree(handle);
    }
    // Allocated without running a constructor, which leaves the native pointer null, unlike the
    // objects from NewEngine.
    MonoObject* bare = NewScriptingObject(GetFixtureClass("GUIStyle", true));
    ScriptingGCHandle handle = ScriptingGCHandleNewPinned(bare);
    EXPECT_EQ(nullptr, GetNativeRecordOfScriptingObject(bare)) << "no constructor, no record";
    // The first call makes the missing record and the next one must return that same record; a
    // second record would leave the first without an owner.
    EXPECT_NE(nullptr, GetOrCreateNativeRecord<GUIStyle>(bare));
    EXPECT_EQ(GetOrCreateNativeRecord<GUIStyle>(bare), GetNativeRecordOfScriptingObject(bare));
    CallMethod(bare, "Cleanup", 0, nullptr);
    EXPECT_EQ(nullptr, GetNativeRecordOfScriptingObject(bare));
    ScriptingGCHandleFree(handle);
}

TEST_F(ScriptConverterTest, FieldBindingsReachTheRecords)
{
    MonoObject* offset = NewEngine("RectOffset");
    // An int property takes the address of the value, whereas the string further down is passed as
    // the object itself.
    int32_t value = -9;
    void* arguments[] = {&value};
    CallMethod(offset, "set_bottom", 1, arguments);
    EXPECT_EQ(-9, RecordOf<RectOffset>(offset)->m_Bottom);
    // The other direction: a change made in the native record must be visible through the managed
    // getter, so the property cannot be working on a copy.
    RecordOf<RectOffset>(offset)->m_Left = 4;
    EXPECT_EQ(4, *static_cast<int32_t*>(mono_object_unbox(CallMethod(offset, "get_left", 0, nullptr))));

    MonoObject* style = NewEngine("GUIStyle");
    void* name[] = {mono_string_new(mono_domain_get(), "label")};
    CallMethod(style, "set_name", 1, name);
    EXPECT_EQ("label", RecordOf<GUIStyle>(style)->m_Name);
    EXPECT_EQ("label", StringOf(CallMethod(style, "get_name", 0, nullptr)));

    MonoClass* keyframeClass = GetFixtureClass("Keyframe", true);
    MonoArray* keys = mono_array_new(mono_domain_get(), keyframeClass, 2);
    // Elements of a value-type array lie side by side, so the managed storage can be filled
    // through a native pointer. This depends on both structs having the same layout, which
    // SharedStructsLieAsTheirNativeCounterparts checks.
    Keyframe* native = reinterpret_cast<Keyframe*>(mono_array_addr_with_size(keys, sizeof(Keyframe), 0));
    native[0] = Keyframe(0.0f, 1.0f);
    native[1] = Keyframe(1.0f, 5.0f);
    // Only allocated here, so that the constructor taking the keys is the one that runs and makes
    // the record.
    MonoObject* curve = NewScriptingObject(GetFixtureClass("AnimationCurve", true));
    MonoMethod* constructor = nullptr;
    void* iterator = nullptr;
    // Walks the class's methods for a constructor with exactly one parameter. The iterator must
    // start as null, and the walk ends when Mono returns null.
    while (MonoMethod* method = mono_class_get_methods(GetFixtureClass("AnimationCurve", true), &iterator))
        if (std::string(mono_method_get_name(method)) == ".ctor" &&
            mono_signature_get_param_count(mono_method_signature(method)) == 1)
            constructor = method;
    ASSERT_NE(nullptr, constructor);
    void* keyArguments[] = {keys};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(constructor, curve, keyArguments, &exception);
    ASSERT_EQ(nullptr, exception);
    // Both keys must arrive in order; the value 5 belongs to the second.
    ASSERT_EQ(2, RecordOf<AnimationCurve>(curve)->GetKeyCount());
    EXPECT_EQ(5.0f, RecordOf<AnimationCurve>(curve)->GetKey(1).value);
}

// Arrays of these structs are read by native code as they lie in managed memory, so a field that
// is moved or resized on one side would silently give wrong values.
TEST_F(ScriptConverterTest, SharedStructsLieAsTheirNativeCounterparts)
{
    struct Case {
        const char* className;
        size_t nativeSize;
        // Pairs a managed field name with the native offset it must have. The names may differ
        // between the sides: m_InTangent lies where inSlope does.
        std::vector<ManagedFieldOffset> fields;
    };
    const Case cases[] = {
        {"Keyframe",
         sizeof(Keyframe),
         {{"m_Time", offsetof(Keyframe, time)},
          {"m_Value", offsetof(Keyframe, value)},
          {"m_InTangent", offsetof(Keyframe, inSlope)},
          {"m_OutTangent", offsetof(Keyframe, outSlope)}}},
        {"GradientColorKey",
         sizeof(GradientColorKey),
         {{"color", offsetof(GradientColorKey, color)}, {"time", offsetof(GradientColorKey, time)}}},
        {"GradientAlphaKey",
         sizeof(GradientAlphaKey),
         {{"alpha", offsetof(GradientAlphaKey, alpha)}, {"time", offsetof(GradientAlphaKey, time)}}},
    };
    for (const Case& c : cases)
        ExpectManagedLayout(GetFixtureClass(c.className, true), c.className, c.nativeSize, c.fields);
}

}  // namespace
