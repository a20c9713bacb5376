// The scripting helpers: class and attribute queries, generic lists, arrays, boxes,
// constructors, field objects and stack-trace locations.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "MonoTestEnvironment.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptionLog.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

// Runs the scripting helpers on classes from the fixture assemblies and compares the answers with
// Mono's own API or with values the managed fixtures set. The fixture fetches the shared manager
// before each test, and tests reach the method registry and object creation through it. Objects
// are mostly allocated first and constructed in a separate step, so field values tell whether a
// constructor ran. The later tests cover stack-trace parsing, exception logging and calls from a
// thread the runtime does not know.
class ScriptingUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { manager = &GetFixtureMonoManager(); }

    // Looks the field up on the object's runtime class and copies its value out. The object must
    // not be null and the field must exist and be a 32-bit integer, because nothing here checks
    // it.
    int IntField(MonoObject* object, const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
        int value = 0;
        mono_field_get_value(object, field, &value);
        return value;
    }

    MonoManager* manager = nullptr;
};

TEST_F(ScriptingUtilityTest, SubclassTestsCountInterfacesAndTheClassItself)
{
    MonoClass* derived = GetFixtureClass("DerivedScript");
    MonoClass* base = GetFixtureClass("BaseScript");
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, base));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, derived));
    // An interface the class implements counts as a base, and so does the class itself in the line
    // above; callers that need a strict subclass must compare the two classes themselves.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, GetFixtureClass("IMarker")));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, derived));
    // A null class is a valid question with the answer false, so the result of a failed class
    // lookup can be passed on directly.
    EXPECT_FALSE(ScriptingClassIsSubclassOf(nullptr, base));
    EXPECT_STREQ("DerivedScript", GetScriptingClassName(derived));
    EXPECT_STREQ("MonoTestFixtures", GetScriptingClassNamespace(derived));
    EXPECT_STREQ("MonoTestFixtures", GetScriptingClassImageName(derived));
    EXPECT_EQ(base, GetScriptingClassParent(derived));
}

TEST_F(ScriptingUtilityTest, AttributeTestsOnClassesFieldsAndMethods)
{
    MonoClass* marked = GetFixtureClass("Marked");
    // The attribute class comes from the core library, not from the fixtures. Each query below is
    // asked once where the attribute is present and once where it is absent, so a helper with a
    // constant answer fails.
    MonoClass* obsolete = mono_class_from_name(mono_get_corlib(), "System", "ObsoleteAttribute");
    EXPECT_TRUE(ScriptingClassHasAttribute(marked, obsolete));
    EXPECT_FALSE(ScriptingClassHasAttribute(GetFixtureClass("DerivedScript"), obsolete));
    EXPECT_TRUE(ScriptingFieldHasAttribute(marked, mono_class_get_field_from_name(marked, "markedField"), obsolete));
    EXPECT_FALSE(ScriptingFieldHasAttribute(marked, mono_class_get_field_from_name(marked, "plainField"), obsolete));
    EXPECT_TRUE(ScriptingMethodHasAttribute(mono_class_get_method_from_name(marked, "MarkedMethod", 0), obsolete));
    EXPECT_FALSE(ScriptingMethodHasAttribute(mono_class_get_method_from_name(marked, "PlainMethod", 0), obsolete));
}

TEST_F(ScriptingUtilityTest, GenericListsAreRecognisedAndTheirItemArrayFound)
{
    MonoClass* holderClass = GetFixtureClass("Holder");
    MonoObject* holder = NewScriptingObject(holderClass);
    // Allocation alone leaves the fields zeroed; the constructor has to run before the list can be
    // read from its field.
    RunDefaultConstructor(holder);
    MonoClassField* numbersField = mono_class_get_field_from_name(holderClass, "numbers");
    MonoObject* numbers = nullptr;
    mono_field_get_value(holder, numbersField, &numbers);
    ASSERT_NE(nullptr, numbers);
    MonoClass* listClass = mono_object_get_class(numbers);
    EXPECT_TRUE(IsGenericListClass(listClass));
    EXPECT_FALSE(IsGenericListClass(holderClass));
    // The list keeps its elements in a private array; this finds the field that holds it, so
    // native code can read the elements without calling managed methods.
    MonoClassField* items = GetGenericListItemsField(listClass);
    ASSERT_NE(nullptr, items);
    MonoArray* array = nullptr;
    mono_field_get_value(numbers, items, &array);
    ASSERT_NE(nullptr, array);
    // The array is as long as the list's capacity, which may exceed its element count, so only a
    // lower bound is certain.
    EXPECT_GE(GetScriptingArraySize(array), 3);
    EXPECT_EQ(2, GetScriptingArrayElement<int>(array, 1));
}

TEST_F(ScriptingUtilityTest, ArrayElementsAreReadAndWrittenInPlace)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), 4);
    // Index 3 is the last of four elements. Reading it back through both the helper and Mono's
    // macro shows that the two agree on element size and data start.
    SetScriptingArrayElement<int>(array, 3, 99);
    EXPECT_EQ(99, GetScriptingArrayElement<int>(array, 3));
    EXPECT_EQ(99, mono_array_get(array, int, 3));
    EXPECT_EQ(4, GetScriptingArraySize(array));
    // This variant takes null as an empty array, which spares callers a check of their own.
    EXPECT_EQ(0, GetScriptingArraySizeOrZero(nullptr));

    MonoArray* objects = mono_array_new(mono_domain_get(), mono_get_object_class(), 2);
    MonoObject* value = NewScriptingObject(GetFixtureClass("Unrelated"));
    // Elements of a reference type hold object pointers, so the same object must come back, not a
    // copy.
    SetScriptingArrayElement<MonoObject*>(objects, 1, value);
    EXPECT_EQ(value, mono_array_get(objects, MonoObject*, 1));
}

TEST_F(ScriptingUtilityTest, UnboxBoolAcceptsOnlyBoxedBooleans)
{
    MonoBoolean yes = 1;
    MonoBoolean no = 0;
    int one = 1;
    EXPECT_TRUE(UnboxBool(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(UnboxBool(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no)));
    // The boxed integer is 1, yet the answer is false: the class of the box decides before its
    // bits do. False can therefore also mean that the value was no boolean.
    EXPECT_FALSE(UnboxBool(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(UnboxBool(nullptr));
}

TEST_F(ScriptingUtilityTest, SystemTypesRoundTripThroughTheTypeRegistry)
{
    MonoClass* derived = GetFixtureClass("DerivedScript");
    MonoObject* type = GetSystemTypeOfClass(derived);
    ASSERT_NE(nullptr, type);
    // The way back must reach the very same class pointer, since classes are compared by address.
    EXPECT_EQ(derived, GetScriptingTypeOfSystemType(type));
    EXPECT_EQ(nullptr, GetSystemTypeOfClass(nullptr));
}

TEST_F(ScriptingUtilityTest, MethodQueriesAndVirtualOverrides)
{
    MonoClass* base = GetFixtureClass("BaseScript");
    MonoClass* derived = GetFixtureClass("DerivedScript");
    ScriptingMethodPtr describe = manager->GetMethodRegistry().GetMethod(base, "Describe");
    ASSERT_NE(nullptr, describe);
    EXPECT_TRUE(IsScriptingMethodInstance(describe));
    EXPECT_EQ(mono_get_string_class(), GetScriptingMethodReturnClass(describe));
    MonoObject* instance = NewScriptingObject(derived);
    // The method was looked up on the base class; the instance's class picks the implementation,
    // here the one declared by the derived class.
    ScriptingMethodPtr over = GetScriptingMethodOverride(instance, describe);
    ASSERT_NE(nullptr, over);
    EXPECT_EQ(derived, mono_method_get_class(over->method));
    ScriptingMethodPtr takesBase = manager->GetMethodRegistry().GetMethod(derived, "TakesBase");
    // The declared parameter type counts, so the base class is expected although the method was
    // looked up on the derived one.
    EXPECT_EQ(base, GetScriptingMethodFirstParameterType(takesBase));
    // Null stands for a method without parameters.
    EXPECT_EQ(nullptr, GetScriptingMethodFirstParameterType(describe));
}

TEST_F(ScriptingUtilityTest, DefaultConstructorsRunOnlyWhenThereIsOne)
{
    MonoObject* constructed = NewScriptingObject(GetFixtureClass("Constructed"));
    EXPECT_EQ(0, IntField(constructed, "value"));
    // The invalid non-null start value proves that the helper clears the exception itself on
    // success; it must not be dereferenced.
    ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(1);
    CallDefaultConstructor(constructed, &exception);
    EXPECT_EQ(nullptr, exception);
    // The value goes from 0 to 7, so the constructor ran in the call above and not at allocation.
    EXPECT_EQ(7, IntField(constructed, "value"));

    MonoObject* noDefault = NewScriptingObject(GetFixtureClass("NoDefaultConstructor"));
    // A class without a parameterless constructor is skipped quietly: no exception is reported for
    // it.
    CallDefaultConstructor(noDefault, &exception);
    EXPECT_EQ(nullptr, exception);

    MonoObject* throwing = NewScriptingObject(GetFixtureClass("ThrowingConstructor"));
    // This form hands the exception to the caller, while RunDefaultConstructor below logs it and
    // returns nothing.
    CallDefaultConstructor(throwing, &exception);
    EXPECT_NE(nullptr, exception);
    // The capture begins after the first throwing call, so the single message counted belongs to
    // the second one.
    ConsoleCapture console;
    RunDefaultConstructor(throwing);
    EXPECT_EQ(1, console.Count("InvalidOperationException: constructor failed"));
    RunDefaultConstructor(nullptr);
}

TEST_F(ScriptingUtilityTest, FieldObjectsAreMadeOnDemandAndStoredWhenAsked)
{
    MonoClass* holderClass = GetFixtureClass("Holder");
    MonoClassField* itemField = mono_class_get_field_from_name(holderClass, "item");
    MonoObject* holder = NewScriptingObject(holderClass);
    // With the last argument false the new object is returned but the field stays null, which is
    // why the next call makes a different one.
    MonoObject* unstored = GetOrCreateFieldObject(itemField, holder, false, false);
    ASSERT_NE(nullptr, unstored);
    EXPECT_EQ(7, IntField(unstored, "value"));
    MonoObject* stored = GetOrCreateFieldObject(itemField, holder, false, true);
    EXPECT_NE(unstored, stored);
    // The field is filled by now, so its object is returned and no further one is made.
    EXPECT_EQ(stored, GetOrCreateFieldObject(itemField, holder, false, true));

    // A value type's unboxed data: the field offset counts the object header, which is taken
    // away here.
    MonoClass* valueClass = GetFixtureClass("ValueHolder");
    MonoClassField* valueItem = mono_class_get_field_from_name(valueClass, "item");
    // Mirrors the unboxed layout of the managed value type: an integer, then a reference. The
    // order and types of the members must match the managed declaration.
    struct {
        int count;
        MonoObject* item;
    } data = {3, nullptr};
    // Checks that mirror before anything is written through it. With a 16-byte object header and
    // the reference at byte 8, Mono reports offset 24.
    ASSERT_EQ(GetScriptingObjectHeaderSize() + offsetof(decltype(data), item), size_t(mono_field_get_offset(valueItem)));
    MonoObject* made = GetOrCreateFieldObject(valueItem, &data, true, true);
    EXPECT_EQ(made, data.item);
    // The neighbouring member keeps its value, so the store hit the reference and nothing before
    // it.
    EXPECT_EQ(3, data.count);
}

TEST_F(ScriptingUtilityTest, UnsupportedEnumMessageNamesTypeFieldAndClass)
{
    MonoClass* marked = GetFixtureClass("Marked");
    // The enum is named with its namespace, the declaring class without one.
    EXPECT_EQ("Unsupported enum type 'MonoTestFixtures.WideEnum' used for field 'wide' in class 'Marked'",
              BuildUnsupportedEnumMessage(mono_class_get_field_from_name(marked, "wide")));
}

TEST_F(ScriptingUtilityTest, ObjectsAreMadeWithoutRunningConstructors)
{
    // The manager's creation leaves the constructor to the caller as well: the value is still 0,
    // not the 7 the constructor sets.
    MonoObject* made = manager->CreateScriptingObject(GetFixtureClass("Constructed"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(0, IntField(made, "value"));
    EXPECT_EQ(nullptr, manager->CreateScriptingObject(nullptr));
    MonoObject* target = NewScriptingObject(GetFixtureClass("Unrelated"));
    ScriptingGCHandle handle = ScriptingGCHandleNewPinned(target);
    EXPECT_EQ(target, ScriptingGCHandleGetTarget(handle));
    ScriptingGCHandleFree(handle);
    // Handle 0 means no handle and has no target, so a zero-initialised handle can be asked.
    EXPECT_EQ(nullptr, ScriptingGCHandleGetTarget(0));
}

// One trace with the expected outcome. The result is true when the first location lies outside the
// project, even if a later frame then supplies the file and line.
struct LocationCase {
    const char* name;
    const char* trace;
    bool result;
    const char* file;
    int line;
};

TEST(ExtractFileAndLine, FindsTheFirstProjectFrame)
{
    // Absolute paths under this directory count as project files; it must be set before the first
    // call.
    CurrentDirectoryScope directory("/game/Data");
    const LocationCase cases[] = {
        {"inside the current directory", "A:B() (at /game/Data/Assets/A.cs:12)\n", false, "/game/Data/Assets/A.cs", 12},
        {"outside, then a relative frame",
         "X:Y() (at /opt/engine/Engine.cs:3)\nA:B() (at /lib/Other.cs:5)\nC:D() (at Assets/B.script:7)\n", true,
         "Assets/B.script", 7},
        {"outside with no relative frame", "X:Y() (at /opt/engine/Engine.cs:3)\n", true, "/opt/engine/Engine.cs", 3},
        {"relative first frame", "A:B() (at Assets\\Sub\\C.cs:5)\nE:F() (at Assets/D.cs:9)\n", false,
         "Assets/Sub/C.cs", 5},
        {"no location", "A:B()\nC:D()\n", false, "untouched", 42},
        {"no colon", "A:B() (at nowhere\n", false, "untouched", 42},
    };
    for (const LocationCase& c : cases)
    {
        // These start values show that a trace without a usable location leaves both outputs
        // alone, so callers must initialise them.
        EngineString file = "untouched";
        int line = 42;
        EXPECT_EQ(c.result, ExtractFileAndLine(c.trace, line, file)) << c.name;
        EXPECT_EQ(c.file, file) << c.name;
        EXPECT_EQ(c.line, line) << c.name;
    }
}

}

namespace {

TEST_F(ScriptingUtilityTest, ExceptionLoggingTakesAPrefixAndSurvivesAFailingExtraction)
{
    // The exception object is made natively and not thrown, so the logger has to cope with one
    // that has no stack trace.
    MonoObject* exception = reinterpret_cast<MonoObject*>(
        mono_exception_from_name_msg(mono_get_corlib(), "System", "InvalidOperationException", "went wrong"));
    ConsoleCapture console;
    LogScriptingException(exception, 0, "While loading: ");
    EXPECT_EQ(1, console.Count("While loading: InvalidOperationException: went wrong"));

    // The engine module's extraction refuses what is not an exception; that is reported and the
    // record stays empty.
    console.Clear();
    // A managed string stands in for the exception, so the extraction itself throws inside the
    // runtime.
    ScriptingExceptionInfo info = ExtractExceptionInfo(reinterpret_cast<MonoObject*>(mono_string_new(mono_domain_get(), "x")));
    EXPECT_TRUE(console.Contains("Couldn't extract exception string from exception (another exception of class "
                                 "'ArgumentException' was thrown while processing the stack trace)"));
    EXPECT_EQ("", info.message);
    // Line -1 marks an unknown location.
    EXPECT_EQ(-1, info.line);
}

TEST_F(ScriptingUtilityTest, PostprocessingOnAnUnattachedThreadEmptiesTheOutput)
{
    ConsoleCapture console;
    EngineString output = "previous";
    // A new native thread is unknown to the runtime until it attaches. The join ends its write to
    // the output before the check below reads it.
    std::thread([&] { PostprocessScriptingStackTrace("  at A.B () [0x0] in C.cs:1\n", output); }).join();
    // The old text is replaced by an empty string, so a failed call cannot pass off an earlier
    // trace as its own.
    EXPECT_EQ("", output);
    EXPECT_TRUE(console.Contains("Thread is not attached to scripting runtime"));

    // On the attached test thread the same kind of line is rewritten: the leading "at" and the
    // bracketed offset go, and the location moves into "(at file:line)".
    PostprocessScriptingStackTrace("  at A.B () [0x00001] in Assets/C.cs:1 \n", output);
    EXPECT_EQ("A.B () (at Assets/C.cs:1)\n", output);
}

}
