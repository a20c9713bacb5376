// The terrain asset's life: the manager the class initialisation publishes, the loading steps'
// notifications before the physics step, the destruction message that skips a destroyed user,
// and a new asset that tells nobody.
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

namespace {

using TerrainDataLifecycleTest = TerrainTest;

// Checks who is told what, and in which order, when a terrain asset loads, changes or is
// destroyed. Listener objects record each message as their name and a number in the shared
// TerrainEvents list, where the physics step also leaves an entry. Tests clear that list just
// before the action they measure, so that only its messages are compared. The manager and tree
// repair tests look at the published pointer and the captured log instead.
TEST_F(TerrainDataLifecycleTest, TheClassInitialisationPublishesTheManagerAndItsCleanUpWithdrawsIt)
{
    ASSERT_NE(nullptr, GetTerrainManagerPtr());
    EXPECT_EQ(GetTerrainManagerPtr(), PublishedTerrainManager());
    // TerrainData's clean-up and initialisation hooks.
    CleanupTerrainManager();
    EXPECT_EQ(nullptr, PublishedTerrainManager());
    EXPECT_EQ(nullptr, GetTerrainManagerPtr());
    InitializeTerrainManager();
    // Checked apart from the equality below, which two null pointers would also satisfy.
    EXPECT_NE(nullptr, PublishedTerrainManager());
    EXPECT_EQ(GetTerrainManagerPtr(), PublishedTerrainManager());
}

TEST_F(TerrainDataLifecycleTest, LoadingTellsEachUserTwiceAndThenTakesThePhysicsStep)
{
    GameObject& first = NewListener("First");
    GameObject& second = NewListener("Second");
    for (int mode : {int(kDidLoadFromDisk), int(kDidLoadFromFileAwakeFromLoad)})
    {
        SCOPED_TRACE(mode);
        TerrainData& asset = Make<TerrainData>();
        asset.AddUser(first);
        asset.AddUser(second);
        // Adding the same user again must not make it count, or be told, twice.
        asset.AddUser(first);
        EXPECT_EQ(2u, asset.GetUserCount());
        // Drops what the previous mode's round recorded.
        TerrainEvents().clear();
        asset.AwakeAfterLoad(AwakeFromLoadMode(mode));
        // The users in the set's order (by instance ID), twice, then the physics step.
        const bool firstFirst = first.GetInstanceID() < second.GetInstanceID();
        const std::string a = firstFirst ? "First 8" : "Second 8", b = firstFirst ? "Second 8" : "First 8";
        const std::vector<std::string> expected = {a, b, a, b, "physics"};
        EXPECT_EQ(expected, TerrainEvents());
    }
}

TEST_F(TerrainDataLifecycleTest, DestructionTellsTheUsersThatStillExist)
{
    GameObject& kept = NewListener("Kept");
    GameObject& gone = NewListener("Gone");
    // The test ends this asset's life itself with DestroySingleObject, after which the pointer
    // must not be used.
    TerrainData* asset = static_cast<TerrainData*>(
        Object::Produce(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->AddUser(gone);
    asset->AddUser(kept);
    // The asset is not told to remove this user, so it still lists an object that no longer exists
    // when its own destruction begins.
    DestroyWithComponents(gone);
    TerrainEvents().clear();
    DestroySingleObject(asset);
    EXPECT_EQ(std::vector<std::string>{"Kept 256"}, TerrainEvents());
}

TEST_F(TerrainDataLifecycleTest, ANewAssetTellsNobodyAndARemovedUserHearsNothing)
{
    GameObject& user = NewListener("User");
    TerrainData& fresh = Make<TerrainData>();
    EXPECT_EQ(0u, fresh.GetUserCount());
    fresh.AwakeAfterLoad(kDidLoadFromDisk);
    // Nothing was cleared before this, so creating the listener and the asset must not have
    // recorded anything either.
    EXPECT_EQ(std::vector<std::string>{"physics"}, TerrainEvents());

    TerrainData& asset = Make<TerrainData>();
    asset.AddUser(user);
    asset.RemoveUser(user);
    // The physics entry from the first half is still in the list and would fail the check for
    // emptiness.
    TerrainEvents().clear();
    asset.NotifyUsers(kTerrainChangedTreePrototypes);
    EXPECT_TRUE(TerrainEvents().empty());
}

TEST_F(TerrainDataLifecycleTest, TheConsistencyCheckRepairsTheTrees)
{
    TerrainData& asset = Make<TerrainData>();
    AddSmallTerrainRecords(asset);
    // Two prototypes allow only 0 and 1, so 5 makes this the one invalid tree of three.
    asset.GetTreeStore().GetInstances()[0].index = 5;
    LogCapture log;
    asset.CheckConsistency();
    EXPECT_EQ(2u, asset.GetTreeStore().GetInstances().size());
    EXPECT_EQ(std::vector<std::string>{"Tree removed: invalid prototype index 5"}, log.GetMessages());
}

}  // namespace
