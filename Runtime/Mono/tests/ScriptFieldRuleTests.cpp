// Which script fields get commands and in which order: the field rule over a table of fixture
// classes, base classes, nested classes down to the depth limit, enumerations, references-only
// lists, and the command cache of a script class with its one-time publication.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttach.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"

namespace {

// The type-tree kind has a converter for every field kind, so its lists show the field rule whole;
// (6, 1) shows the references-only choice with the same converters.
constexpr ScriptFieldTransferKey kAllFields = kScriptFieldTypeTreeKey;
constexpr ScriptFieldTransferKey kReferencesOnly{kScriptFieldTypeTree, 1};

std::string Describe(ScriptingClassPtr klass, ScriptFieldTransferKey key = kAllFields)
{
    ScriptFieldCommandList list;
    BuildScriptFieldCommands(klass, GetFixtureCommonClasses(), 0, key, list);
    return DescribeScriptFieldCommands(list);
}

std::string Describe(const char* className, ScriptFieldTransferKey key = kAllFields)
{
    ScriptingClassPtr klass = GetScriptFieldFixture(className);
    EXPECT_NE(nullptr, klass) << className;
    return klass != nullptr ? Describe(klass, key) : std::string();
}

std::string DeepNodeFields(int depth)
{
    std::string text = "level;weight;label;offset;point{x;y;};";
    if (depth < kScriptFieldMaxDepth)
        text += "numbers;leaf{leafValue;};children{" + DeepNodeFields(depth + 1) + "};";
    return text;
}

struct FieldCase {
    const char* className;
    std::string expected;
};

class ScriptFieldRuleTest : public ::testing::Test {
protected:
    void SetUp() override { GetFixtureMonoManager(); }
};

TEST_F(ScriptFieldRuleTest, FixtureClassesGetTheCommandsOfTheFieldRule)
{
    const FieldCase cases[] = {
        // Public fields, [SerializeField] private ones and a self-typed script field as a reference;
        // static, readonly, [NonSerialized], private, protected, internal, delegate fields and field
        // kinds without converter (64-bit, unsigned, 16-bit, char, object, other generics,
        // multi-dimensional and jagged arrays, lists of lists, interfaces, classes that are not
        // serializable or are abstract) are left out.
        {"FieldRules", "publicInt;privateSerialized;publicBool;publicByte;publicFloat;publicDouble;publicString;"
                       "byteEnum;intEnum;selfReference;engineObject;position;intList;toggles;"
                       "hidden{hiddenButSerialized;};"},
        {"PrivateVariables", "first;second;third;"},
        // Base classes first; the class attribute counts for the class that declares the field.
        {"DerivedScript", "baseField;middleField;middlePrivate;derivedField;"},
        {"AssetScript", "assetField;"},
        {"EmptyScript", ""},
        // A serializable class's field of its own class is left out; base classes of nested classes
        // are walked first; structs, lists and arrays of nested classes carry their element's fields.
        {"NestingScript", "node{value;};item{baseValue;name;};point{x;y;};items{count;label;};points{x;y;};"
                          "itemArray{count;label;};"},
        // At depth 8 class, array and list fields are dropped; values, strings and structs stay.
        {"DeepScript", "root{" + DeepNodeFields(1) + "};"},
        {"CallbackScript", "<before>;baseValue;value;item{<before>;itemValue;<after>;};structValue{structValue;};"
                           "<after>;"},
    };
    for (const FieldCase& fieldCase : cases)
        EXPECT_EQ(fieldCase.expected, Describe(fieldCase.className)) << fieldCase.className;
}

TEST_F(ScriptFieldRuleTest, ReferencesOnlyListsKeepReferencesAndWhatHoldsThem)
{
    EXPECT_EQ("other;anyBehaviour;others;holder{target;};holders{target;};callbackItem{<before>;<after>;};",
              Describe("ReferenceScript", kReferencesOnly));
    EXPECT_EQ("selfReference;engineObject;", Describe("FieldRules", kReferencesOnly));
    // A nested class holding no reference is dropped; its own callbacks keep it.
    EXPECT_EQ("", Describe("NestingScript", kReferencesOnly));
    EXPECT_EQ("<before>;item{<before>;<after>;};<after>;", Describe("CallbackScript", kReferencesOnly));
}

TEST_F(ScriptFieldRuleTest, FieldCommandsCarryTheFieldData)
{
    ScriptingClassPtr klass = GetScriptFieldFixture("FieldRules");
    ScriptFieldCommandList list;
    BuildScriptFieldCommands(klass, GetFixtureCommonClasses(), 0, kAllFields, list);
    auto find = [&](const char* name) -> const ScriptFieldCommand* {
        for (const ScriptFieldCommand& command : list)
            if (command.name && std::string(command.name) == name)
                return &command;
        return nullptr;
    };
    const ScriptFieldCommand* publicInt = find("publicInt");
    const ScriptFieldCommand* publicBool = find("publicBool");
    const ScriptFieldCommand* toggles = find("toggles");
    const ScriptFieldCommand* intList = find("intList");
    const ScriptFieldCommand* self = find("selfReference");
    ASSERT_TRUE(publicInt && publicBool && toggles && intList && self);

    EXPECT_EQ(0x800u, publicInt->metaFlags);
    EXPECT_EQ(0x900u, publicBool->metaFlags);
    EXPECT_EQ(0x900u, toggles->metaFlags);
    EXPECT_EQ(int(mono_field_get_offset(publicInt->field)), publicInt->offset);
    EXPECT_EQ(kScriptingTypeI4, publicInt->elementType);
    EXPECT_STREQ("Int32", publicInt->typeName);
    EXPECT_EQ(0, publicInt->nestedCount);
    EXPECT_EQ(nullptr, publicInt->elementConverter);

    EXPECT_EQ(kScriptingTypeSZArray, toggles->elementType);
    EXPECT_EQ(kScriptingTypeBoolean, toggles->elementElementType);
    EXPECT_NE(nullptr, toggles->elementConverter);
    EXPECT_EQ(GetScriptArrayTypeTreeWrapper(), toggles->converter);
    EXPECT_EQ(mono_get_int32_class(), intList->elementClass);
    EXPECT_EQ(kScriptingTypeI4, intList->elementElementType);

    EXPECT_EQ(klass, self->fieldClass);
    EXPECT_STREQ("FieldRules", self->typeName);
    EXPECT_EQ(GetScriptFieldTypeTreeConverter(kScriptFieldRoleObjectReference), self->converter);
}

TEST_F(ScriptFieldRuleTest, FieldNameWithADotIsLeftOut)
{
    ScriptingClassPtr factory = GetScriptFieldFixture("DottedFieldFactory");
    ASSERT_NE(nullptr, factory);
    ScriptingObjectPtr type = CallStaticMethodByName(factory, "Make");
    ASSERT_NE(nullptr, type);
    ScriptingClassPtr dotted = GetScriptingTypeOfSystemType(type);
    ASSERT_NE(nullptr, dotted);
    EXPECT_EQ("before;after;", Describe(dotted));
}

TEST_F(ScriptFieldRuleTest, EnumerationsOfOtherUnderlyingTypesAreReportedAndOnlyASerializableOneIsNested)
{
    ConsoleCapture capture;
    EXPECT_EQ("serializableLongEnum;after;", Describe("EnumScript"));
    EXPECT_EQ(1, capture.Count("Unsupported enum type 'ScriptFieldFixtures.LongEnum' used for field 'longEnum' in "
                               "class 'EnumScript'"));
    EXPECT_EQ(1, capture.Count("Unsupported enum type 'ScriptFieldFixtures.SerializableLongEnum' used for field "
                               "'serializableLongEnum' in class 'EnumScript'"));
    EXPECT_EQ(1, capture.Count("Unsupported enum type 'ScriptFieldFixtures.LongEnum[]' used for field 'longEnums' "
                               "in class 'EnumScript'"));
    // The nested entry of the serializable enumeration has no commands, so a references-only
    // list drops it; the message comes all the same.
    capture.Clear();
    EXPECT_EQ("", Describe("EnumScript", kReferencesOnly));
    EXPECT_EQ(3, capture.Count("Unsupported enum type"));
}

TEST_F(ScriptFieldRuleTest, ArrayAndListClassesAndNestedClassRule)
{
    const CommonScriptingClasses& common = GetFixtureCommonClasses();
    EXPECT_TRUE(IsArrayOrListClass(mono_array_class_get(mono_get_int32_class(), 1)));
    EXPECT_FALSE(IsArrayOrListClass(mono_array_class_get(mono_get_int32_class(), 2)));
    EXPECT_FALSE(IsArrayOrListClass(mono_get_int32_class()));
    EXPECT_FALSE(IsArrayOrListClass(nullptr));
    EXPECT_EQ(mono_get_string_class(), GetArrayOrListElementClass(mono_array_class_get(mono_get_string_class(), 1)));

    EXPECT_TRUE(IsSerializableNestedClass(GetScriptFieldFixture("Item")));
    EXPECT_TRUE(IsSerializableNestedClass(GetScriptFieldFixture("Point")));
    EXPECT_FALSE(IsSerializableNestedClass(GetScriptFieldFixture("NotSerializableClass")));
    EXPECT_FALSE(IsSerializableNestedClass(GetScriptFieldFixture("AbstractSerializable")));
    // The core library's serializable classes are not script classes.
    EXPECT_FALSE(IsSerializableNestedClass(common.systemObject));
    EXPECT_FALSE(IsSerializableNestedClass(mono_get_exception_class()));
}

TEST_F(ScriptFieldRuleTest, ScriptWithoutCacheRecordGetsNoCachedList)
{
    EXPECT_EQ(nullptr, GetScriptFieldCommands(nullptr, kScriptFieldReadKey));
}

// A script cache record of its own, destroyed with the test.
struct OwnRecord {
    explicit OwnRecord(const char* className)
        : record(new MonoScriptCache(0, EngineString("ScriptFieldFixtures.") + className,
                                     GetScriptFieldFixture(className)))
    {
    }
    ~OwnRecord() { record->Release(); }
    MonoScriptCache* record;
};

TEST_F(ScriptFieldRuleTest, FirstUseBuildsTheFourListsOnceInOrder)
{
    OwnRecord own("EnumScript");
    ConsoleCapture capture;
    const ScriptFieldCommandList* read = GetScriptFieldCommands(own.record, kScriptFieldReadKey);
    // Three messages per list, once per kind.
    EXPECT_EQ(12, capture.Count("Unsupported enum type"));
    ScriptFieldCommandCache* cache = own.record->GetFieldCommandCacheSlot().load();
    ASSERT_NE(nullptr, cache);
    ASSERT_EQ(4u, cache->count);
    EXPECT_TRUE(cache->entries[0].key == kScriptFieldReadKey);
    EXPECT_TRUE(cache->entries[1].key == kScriptFieldWriteKey);
    EXPECT_TRUE(cache->entries[2].key == kScriptFieldTypeTreeKey);
    EXPECT_TRUE(cache->entries[3].key == kScriptFieldRemapKey);
    EXPECT_EQ(&cache->entries[0].commands, read);
    EXPECT_EQ(&cache->entries[3].commands, GetScriptFieldCommands(own.record, kScriptFieldRemapKey));
    EXPECT_EQ("serializableLongEnum;after;", DescribeScriptFieldCommands(cache->entries[2].commands));

    capture.Clear();
    EXPECT_EQ(read, GetScriptFieldCommands(own.record, kScriptFieldReadKey));
    EXPECT_EQ(cache, own.record->GetFieldCommandCacheSlot().load());
    EXPECT_EQ(0, capture.Count("Unsupported enum type"));
    // Both key bytes must match.
    EXPECT_EQ(nullptr, FindScriptFieldCommands(cache, ScriptFieldTransferKey{kScriptFieldRemap, 0}));
    EXPECT_EQ(nullptr, GetScriptFieldCommands(own.record, ScriptFieldTransferKey{kScriptFieldRead, 1}));
}

TEST_F(ScriptFieldRuleTest, ABlockPublishedFirstIsTheOneUsed)
{
    OwnRecord own("NestingScript");
    std::atomic<ScriptFieldCommandCache*>& slot = own.record->GetFieldCommandCacheSlot();
    ScriptFieldCommandCache* first = BuildScriptFieldCommandCache(own.record->GetClass(), GetFixtureCommonClasses());
    ScriptFieldCommandCache* second = BuildScriptFieldCommandCache(own.record->GetClass(), GetFixtureCommonClasses());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(PublishScriptFieldCommandCache(slot, first));
    EXPECT_FALSE(PublishScriptFieldCommandCache(slot, second));
    FreeScriptFieldCommandCache(second);
    EXPECT_EQ(&first->entries[1].commands, GetScriptFieldCommands(own.record, kScriptFieldWriteKey));
    EXPECT_EQ(first, slot.load());
}

TEST_F(ScriptFieldRuleTest, TwoThreadsBuildingTheFirstCacheEndWithOnePublishedBlock)
{
    for (int round = 0; round < 8; ++round)
    {
        OwnRecord own("DeepScript");
        std::atomic<int> ready{0};
        const ScriptFieldCommandList* results[2] = {nullptr, nullptr};
        auto transferFirstInstance = [&](int index) {
            AttachScriptingThread(mono_get_root_domain());
            ready.fetch_add(1);
            while (ready.load() < 2)
            {
            }
            results[index] = GetScriptFieldCommands(own.record, kScriptFieldTypeTreeKey);
            DetachScriptingThread();
        };
        std::thread a(transferFirstInstance, 0);
        std::thread b(transferFirstInstance, 1);
        a.join();
        b.join();
        ASSERT_NE(nullptr, results[0]);
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(&own.record->GetFieldCommandCacheSlot().load()->entries[2].commands, results[0]);
    }
}

}
