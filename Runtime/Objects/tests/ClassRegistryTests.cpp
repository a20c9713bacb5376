// The class table, the derived-class bit table, the registration hooks and the searches over
// live objects by class.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

namespace {
// SetUp registers the program's classes before each test, since the two hook tests empty the
// registry with ForgetAllClassesForTests. TearDown destroys what a test produced, because the
// searches count live objects and leftovers would raise their numbers.
class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramClassesForTests(); }
    void TearDown() override { DestroyAllRegisteredObjects(); }
};

// It has static storage so that the hooks can be lambdas without captures. Its content outlives a
// test, so a test that uses it clears it first.
std::vector<std::string> s_HookCalls;
}

TEST_F(ClassRegistryTest, SeventyThreeHooksRegisterSeventySixClasses)
{
    int registered = 0;
    // Walks the whole ID range, gaps included. An ID without a class adds 0, so the sum is the
    // number of registered classes and not the highest ID.
    for (int classID = 0; classID < kClassCount; ++classID)
        registered += Object::IsClassIDRegistered(classID) ? 1 : 0;
    EXPECT_EQ(registered, 76);
    for (const TestClassRow& row : kTestClassRows)
    {
        RTTI* rtti = Object::ClassIDToRTTI(row.classID);
        // ASSERT leaves the test here, because the next lines read through the pointer.
        ASSERT_NE(rtti, nullptr) << row.name;
        EXPECT_EQ(rtti->className, row.name);
        EXPECT_EQ(rtti->isAbstract, row.isAbstract) << row.name;
        // A class without a base has a null base pointer, which is compared as -1, the value such
        // a row has to hold in baseClassID.
        EXPECT_EQ(rtti->base == nullptr ? -1 : rtti->base->classID, row.baseClassID) << row.name;
    }
}

TEST_F(ClassRegistryTest, DerivationTable)
{
    struct Case {
        int classID;
        int baseClassID;
        bool derives;
    };
    // A class counts as derived from itself (114 from 114, 0 from 0), and the relation runs one
    // way: 18 derives from 0, but 0 does not derive from 18.
    const Case cases[] = {
        {114, 8, true},   {114, 2, true},   {114, 0, true},  {114, 114, true}, {2, 114, false},
        {57, 2, false},   // Joint is not registered in this program
        {5, 6, true},     {5, 9, true},     {5, 3, false},   {104, 3, true},   {48, 130, true},
        {60, 53, true},   {0, 0, true},     {18, 0, true},   {0, 18, false},
        // IDs outside the table answer false instead of reading past it.
        {236, 0, false},  {0, 236, false},  {-1, 0, false},  {4095, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Object::IsDerivedFromClassID(c.classID, c.baseClassID), c.derives)
            << c.classID << " from " << c.baseClassID;
    // The table covers IDs 0 to 235, so 236 in the cases above is the first ID past its end.
    EXPECT_EQ(Object::GetDerivedClassCount(), 236);
}

// The base is part of its own result. The two lists differ in 6 alone, which the search limited to
// concrete classes leaves out: 16 classes against 17.
TEST_F(ClassRegistryTest, FindDerivedClassesWalksInAscendingID)
{
    dynamic_array<int> concrete;
    Object::FindDerivedClasses(6, concrete, true);
    EXPECT_EQ(std::vector<int>(concrete.begin(), concrete.end()), (std::vector<int>{5, 11, 13, 19, 30, 47, 55, 78, 94, 98, 116, 126, 129, 141, 147, 155}));

    dynamic_array<int> all;
    Object::FindDerivedClasses(6, all, false);
    EXPECT_EQ(std::vector<int>(all.begin(), all.end()), (std::vector<int>{5, 6, 11, 13, 19, 30, 47, 55, 78, 94, 98, 116, 126, 129, 141, 147, 155}));
}

TEST_F(ClassRegistryTest, LookupsByIDAndName)
{
    EXPECT_EQ(Object::StringToClassID("Transform"), 4);
    EXPECT_EQ(Object::StringToClassID(EngineString("MonoBehaviour")), 114);
    // An unregistered class has a different answer in each direction: -1 for its name and a null
    // RTTI for its ID.
    EXPECT_EQ(Object::StringToClassID("Joint"), -1);
    EXPECT_EQ(Object::ClassIDToString(57), "");
    EXPECT_EQ(Object::ClassIDToString(130), "NamedObject");
    EXPECT_EQ(Object::ClassIDToRTTI(57), nullptr);
    // Class 0 answers 0 for itself, so a loop that climbs with GetSuperClassID has to stop on
    // reaching 0; it gets no -1 at the top.
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_EQ(Object::GetSuperClassID(18), 0);
    EXPECT_EQ(Object::GetSuperClassID(114), 8);
}

TEST_F(ClassRegistryTest, RegisteringAClassTwiceKeepsTheFirstAndOutOfRangeIDsAreRefused)
{
    LogRecorder log;
    Object::RegisterClass(4, 0, "NotTransform", 8, nullptr, true);
    EXPECT_EQ(Object::ClassIDToString(4), "Transform");
    EXPECT_EQ(Object::StringToClassID("NotTransform"), -1);
    // The second registration of ID 4 is dropped without a report. An ID outside the table does
    // give one, so 236 and -3 make the two reports expected at the end.
    EXPECT_TRUE(log.Reports().empty());

    Object::RegisterClass(236, 0, "TooHigh", 8, nullptr, true);
    Object::RegisterClass(-3, 0, "Negative", 8, nullptr, true);
    EXPECT_EQ(Object::StringToClassID("TooHigh"), -1);
    EXPECT_EQ(Object::StringToClassID("Negative"), -1);
    EXPECT_EQ(log.Reports().size(), 2u);
}

TEST_F(ClassRegistryTest, DuplicateHookIsReportedAndReplacesTheFirst)
{
    ForgetAllClassesForTests();
    LogRecorder log;
    s_HookCalls.clear();
    AddClassRegistrationHook(20, [] { s_HookCalls.push_back("first"); }, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(20, [] { s_HookCalls.push_back("second"); }, nullptr, nullptr, nullptr);
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"ClassID: 20 is already registered. ClassID's have to be unique"}));
    // InitializeAllClasses runs the registration hook, the first function after the ID. The
    // replaced hook must not run at all.
    Object::InitializeAllClasses();
    EXPECT_EQ(s_HookCalls, std::vector<std::string>{"second"});

    AddClassRegistrationHook(236, [] {}, nullptr, nullptr, nullptr);
    // The count is the highest hook ID plus one, here 20 + 1, and not the number of hooks. Had the
    // hook for 236 been taken, it would be 237.
    EXPECT_EQ(GetClassRegistrationHookCount(), 21);
}

TEST_F(ClassRegistryTest, HookWalksRunInAscendingIDAndSeeHooksAddedOnTheWay)
{
    ForgetAllClassesForTests();
    s_HookCalls.clear();
    // After the ID come the register, initialize, post-initialize and cleanup functions; a null
    // one is skipped. ID 30 is added before ID 10 to show that the walk goes by ID and not by
    // order of adding.
    AddClassRegistrationHook(
        30, nullptr,
        [] {
            s_HookCalls.push_back("init 30");
            // Added while the initialize walk stands at 30. The walk must notice that the range
            // has grown, or "init 40" would be missing.
            AddClassRegistrationHook(40, nullptr, [] { s_HookCalls.push_back("init 40"); }, nullptr, nullptr);
        },
        [] { s_HookCalls.push_back("post 30"); }, [] { s_HookCalls.push_back("cleanup 30"); });
    AddClassRegistrationHook(
        10, nullptr, [] { s_HookCalls.push_back("init 10"); }, nullptr, [] { s_HookCalls.push_back("cleanup 10"); });

    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    CallClassCleanupHooks();
    EXPECT_EQ(s_HookCalls, (std::vector<std::string>{"init 10", "init 30", "init 40", "post 30", "cleanup 10",
                                                      "cleanup 30"}));
    // Cleanup also forgets the hooks, so the second call below walks an empty table and has to
    // cope with that.
    EXPECT_EQ(GetClassRegistrationHookCount(), 0);
    CallClassCleanupHooks();
}

TEST_F(ClassRegistryTest, SearchesOverLiveObjects)
{
    Object* gameObject = Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault);
    Object* timeManager = Object::Produce(5, 0, kMemBaseObject, kCreateObjectDefault);
    Object* tagManager = Object::Produce(78, 0, kMemBaseObject, kCreateObjectDefault);
    Object* renderSettings = Object::Produce(104, 0, kMemBaseObject, kCreateObjectDefault);

    // Class 0 is the base of the other classes, so its count equals the size of the instance map.
    // A null list asks for the count alone.
    EXPECT_EQ(Object::FindAllDerivedObjects(0, nullptr, false), int(InstanceIDMap::Size()));
    EXPECT_EQ(Object::FindAllDerivedObjects(0, nullptr, false), 4);

    dynamic_array<int32_t> globalIDs;
    EXPECT_EQ(Object::FindAllDerivedObjects(6, &globalIDs, true), 2);
    // Objects come back in the reverse of the order they were produced in: tagManager was made
    // after timeManager but stands first.
    EXPECT_EQ(std::vector<int32_t>(globalIDs.begin(), globalIDs.end()), (std::vector<int32_t>{tagManager->GetInstanceID(), timeManager->GetInstanceID()}));

    dynamic_array<Object*> managers;
    EXPECT_EQ(Object::FindObjectsOfClass(9, &managers, true), 3);
    EXPECT_EQ(std::vector<Object*>(managers.begin(), managers.end()), (std::vector<Object*>{renderSettings, tagManager, timeManager}));

    dynamic_array<Object*> none;
    EXPECT_EQ(Object::FindObjectsOfClass(130, &none, true), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(gameObject->GetClassName(), "GameObject");
}

// The search reads objects some entries ahead of the one it judges: fewer entries than that, as
// many, one more and many more are all found, each once.
TEST_F(ClassRegistryTest, SearchesFindEveryObjectAroundTheLookAhead)
{
    for (int count : {1, 7, 8, 9, 40}) {
        SCOPED_TRACE(count);
        std::vector<int32_t> gameObjectIDs;
        for (int i = 0; i < count; ++i) {
            gameObjectIDs.push_back(Object::Produce(1, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID());
            // An object of class 5 follows each of class 1, so the search has to pass over entries
            // that don't match. For a count of 9 it finds 9 of class 1 and 18 of class 0.
            Object::Produce(5, 0, kMemBaseObject, kCreateObjectDefault);
        }
        // The search is expected to deliver ascending instance IDs, whatever order the objects
        // were produced in.
        std::sort(gameObjectIDs.begin(), gameObjectIDs.end());
        dynamic_array<int32_t> found;
        EXPECT_EQ(Object::FindAllDerivedObjects(1, &found, true), count);
        EXPECT_EQ(std::vector<int32_t>(found.begin(), found.end()), gameObjectIDs);
        EXPECT_EQ(Object::FindAllDerivedObjects(0, nullptr, false), 2 * count);
        // Empties the map for the next count, which would otherwise include the objects of this
        // one.
        DestroyAllRegisteredObjects();
    }
}
