// The small process-wide registries: callback arrays, the module table,
// force-zone sampling and the cursor record.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/DefaultCursor.h"
#include "Runtime/Objects/ForceZones.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/StaticModules.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {

// Drives each registry through its own calls and reads the effect back from what it did or what it
// holds. Every instantiation of Callback logs its number in the one vector behind Invoked(), so a
// test clears that vector, triggers the calls and compares numbers and order. The registries live
// as long as the process; the module and cursor tests therefore reset theirs before and after use,
// and the force-zone fixture clears its list on teardown.
std::vector<int>& Invoked()
{
    static std::vector<int> invoked;
    return invoked;
}

// Each N yields a separate function with its own address, which lets Register, Unregister and
// GetSlot tell the callbacks apart while the log shows who ran.
template <int N>
void Callback()
{
    Invoked().push_back(N);
}

TEST(CallbackArrayTest, SeventhRegistrationIsDroppedAndHolesAreSkipped)
{
    CallbackArray array = {};
    array.Register(Callback<0>);
    array.Register(Callback<1>);
    array.Register(Callback<2>);
    array.Register(Callback<3>);
    array.Register(Callback<4>);
    array.Register(Callback<5>);
    // Callbacks 0 to 5 have filled the six slots, so this one finds no place and 6 is absent from
    // the log.
    array.Register(Callback<6>);
    Invoked().clear();
    array.Invoke();
    EXPECT_EQ(Invoked(), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Leaves slot 2 null without moving the later entries. Invoke has to step over the null, not
    // stop at it, or 3, 4 and 5 would be lost.
    array.Unregister(Callback<2>);
    Invoked().clear();
    array.Invoke();
    EXPECT_EQ(Invoked(), (std::vector<int>{0, 1, 3, 4, 5}));

    // The hole is the first empty slot, so a new registration fills it.
    array.Register(Callback<6>);
    EXPECT_EQ(array.GetSlot(2), &Callback<6>);
}

TEST(CallbackArrayTest, UnregisterClearsEveryCopy)
{
    CallbackArray array = {};
    array.Register(Callback<1>);
    array.Register(Callback<2>);
    array.Register(Callback<1>);
    // Slots 0 and 2 both hold this callback. A removal that stopped at the first match would leave
    // slot 2 set and the log would read {2, 1}.
    array.Unregister(Callback<1>);
    Invoked().clear();
    array.Invoke();
    EXPECT_EQ(Invoked(), (std::vector<int>{2}));
    EXPECT_EQ(array.GetSlot(0), nullptr);
    EXPECT_EQ(array.GetSlot(2), nullptr);
}

TEST(CallbackArrayTest, GlobalTableStartsEmpty)
{
    for (const CallbackArray& array : GetGlobalCallbacks().arrays)
        for (int slot = 0; slot < CallbackArray::kSlotCount; ++slot)
            EXPECT_EQ(array.GetSlot(slot), nullptr);
}

// Process-wide like the log, so a test sets it to zero before counting.
int s_InternalCallRegistrations;
void CountInternalCalls()
{
    ++s_InternalCallRegistrations;
}

TEST(StaticModulesTest, InitializeRecordsTheSevenModulesOnce)
{
    ResetStaticModulesForTests();
    InitializeModules();
    ASSERT_EQ(GetStaticModuleCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_NE(GetStaticModule(i).registerClasses, nullptr);
        EXPECT_NE(GetStaticModule(i).registerInternalCalls, nullptr);
    }
    // The table is no longer empty, so nothing is recorded again; a second recording would give
    // 14.
    InitializeModules();
    EXPECT_EQ(GetStaticModuleCount(), 7);
    ResetStaticModulesForTests();
}

/// A module's recorder: its class registration calls Callback<N>, its internal calls Callback<100 + N>.
template <int N>
void RecordCallbackModule()
{
    // The offset keeps the two kinds of call apart in one log: N = 3 logs 3 for its classes and
    // 103 for its internal calls.
    RegisterModule({Callback<N>, Callback<100 + N>});
}

TEST(StaticModulesTest, RegistrationsRunInTheModulesOrderAndModulesWithoutARecorderDoNothing)
{
    ResetStaticModulesForTests();
    // Installed out of order: the table's order is the modules' own.
    SetStaticModuleRecorder(kCanvasModule, RecordCallbackModule<kCanvasModule>);
    SetStaticModuleRecorder(kNavigationModule, RecordCallbackModule<kNavigationModule>);
    SetStaticModuleRecorder(kPhysicsModule, RecordCallbackModule<kPhysicsModule>);
    Invoked().clear();
    RegisterStaticModuleClasses();
    EXPECT_EQ(Invoked(), (std::vector<int>{kNavigationModule, kPhysicsModule, kCanvasModule}));
    // Modules without a recorder still take their place in the table, which is why a module's enum
    // value can serve as its index on the next line.
    ASSERT_EQ(GetStaticModuleCount(), int(kStaticModuleCount));
    EXPECT_EQ(GetStaticModule(kPhysicsModule).registerClasses, &Callback<kPhysicsModule>);
    Invoked().clear();
    // Runs just the internal calls of the records already present: a repeated class registration
    // would log numbers below 100 as well.
    InitializeModules();
    EXPECT_EQ(Invoked(), (std::vector<int>{100 + kNavigationModule, 100 + kPhysicsModule, 100 + kCanvasModule}))
        << "the records made by the class registration are kept";
    // Takes the recorders out again so that later tests do not log through them.
    for (StaticModule module : {kCanvasModule, kNavigationModule, kPhysicsModule})
        SetStaticModuleRecorder(module, nullptr);
    Invoked().clear();
    ResetStaticModulesForTests();
}

TEST(StaticModulesTest, RecordsAlreadyThereAreKeptAndTheTableIsBounded)
{
    ResetStaticModulesForTests();
    s_InternalCallRegistrations = 0;
    RegisterModule({nullptr, CountInternalCalls});
    InitializeModules();
    EXPECT_EQ(GetStaticModuleCount(), 1) << "the static modules are recorded only into an empty table";
    EXPECT_EQ(s_InternalCallRegistrations, 1);

    LogRecorder log;
    // One record is already there, so kMaxStaticModules more is one too many: the last is refused
    // with a report and the count stays at the maximum.
    for (int i = 0; i < kMaxStaticModules; ++i)
        RegisterModule({nullptr, CountInternalCalls});
    EXPECT_EQ(GetStaticModuleCount(), kMaxStaticModules);
    EXPECT_TRUE(log.HasReport("Too many static modules registered; the module is ignored."));
    ResetStaticModulesForTests();
}

class ForceZoneTest : public GameObjectTest {
protected:
    // Zones of a failed test must not stay linked into the process-wide list.
    void TearDown() override
    {
        ClearForceZoneList();
        GameObjectTest::TearDown();
    }
    // Returns the Transform itself as the component a node refers to; no dedicated zone component
    // is needed.
    Component* NewZone(const Vector3f& position)
    {
        GameObject* gameObject = NewGameObject("Zone");
        Transform* transform = static_cast<Transform*>(AddNewComponent(*gameObject, Transform::kClassID));
        transform->SetPosition(position);
        return transform;
    }
};

TEST_F(ForceZoneTest, EmptyListSamplesZero)
{
    // Starts at nines so that a sampler leaving the result untouched for an empty list would fail.
    Vector4f result(9, 9, 9, 9);
    SampleForceZones(result, GetForceZoneList(), AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    EXPECT_EQ(result.x, 0.0f);
    EXPECT_EQ(result.y, 0.0f);
    EXPECT_EQ(result.z, 0.0f);
    EXPECT_EQ(result.w, 0.0f);
}

TEST_F(ForceZoneTest, DirectionalAndSphericalZonesAddUp)
{
    // The first number selects directional (0) or spherical (1), the second is the reach, the
    // third the push and the fourth the share added to w.
    const ForceZoneSettings directional = {0, 0.0f, 2.0f, 0.5f, 0.0f, 0.0f};
    const ForceZoneSettings spherical = {1, 2.0f, 4.0f, 1.0f, 0.0f, 0.0f};
    // The sampled box begins at x = 0.5, 9.5 away from this zone at x = -9, against a reach of
    // 0.5. Its values of 100 would swamp the sums if it counted.
    const ForceZoneSettings outOfReach = {1, 0.5f, 100.0f, 100.0f, 0.0f, 0.0f};
    ForceZoneNode nodes[3] = {{nullptr, nullptr, NewZone(Vector3f(5, 5, 5)), &directional},
                              {nullptr, nullptr, NewZone(Vector3f(0, 0, 0)), &spherical},
                              {nullptr, nullptr, NewZone(Vector3f(-9, 0, 0)), &outOfReach}};
    for (ForceZoneNode& node : nodes)
        AddForceZone(node);

    Vector4f result;
    SampleForceZones(result, GetForceZoneList(), AABB(Vector3f(1, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    // Spherical: squared distance 0.25 to the box, a = 1 - 0.25 / 4; towards (1,
    // 0.25, 0).
    const float a = 1.0f - 0.25f / 4.0f;
    // Here a = 0.9375 and the length is about 1.031, so x is about 3.638, y about 0.910 and w is
    // 0.5 + 0.9375 = 1.4375.
    const float length = std::sqrt(1.0f + 0.0625f);
    EXPECT_NEAR(result.x, 4.0f * a / length, 1e-5f);
    EXPECT_NEAR(result.y, 4.0f * a * 0.25f / length, 1e-5f);
    EXPECT_NEAR(result.z, 2.0f, 1e-5f) << "the directional zone pushes along its forward axis";
    EXPECT_NEAR(result.w, 0.5f + a, 1e-5f);

    ClearForceZoneList();
    for (ForceZoneNode& node : nodes)
        EXPECT_EQ(node.next, nullptr);
    // The list is a ring around its head: when empty, the head points to itself, while unlinked
    // nodes hold null.
    EXPECT_EQ(GetForceZoneList().next, &GetForceZoneList());
}

class CursorRecordTest : public GameObjectTest {};

TEST_F(CursorRecordTest, TakesATextureAndIgnoresNull)
{
    DestroyCursorRecord();
    SetDefaultCursor(nullptr, 3.0f, 4.0f);
    EXPECT_FALSE(GetCursorRecord().changed);
    EXPECT_EQ(GetCursorRecord().defaultCursor.textureInstanceID, 0);

    GameObject* texture = NewGameObject("Texture");
    SetDefaultCursor(texture, 3.0f, 4.0f);
    const CursorRecord& record = GetCursorRecord();
    EXPECT_TRUE(record.changed);
    // Setting the default cursor also sets the current one, so both states must agree.
    for (const CursorState& state : {record.defaultCursor, record.currentCursor})
    {
        EXPECT_EQ(state.mode, 0);
        EXPECT_EQ(state.textureInstanceID, texture->GetInstanceID());
        EXPECT_EQ(state.hotSpotX, 3.0f);
        EXPECT_EQ(state.hotSpotY, 4.0f);
    }
    // Null after a valid texture must leave the whole record alone; a hot spot of 7 would mean it
    // was partly written.
    SetDefaultCursor(nullptr, 7.0f, 8.0f);
    EXPECT_EQ(GetCursorRecord().defaultCursor.hotSpotX, 3.0f);
    DestroyCursorRecord();
}

}  // namespace
