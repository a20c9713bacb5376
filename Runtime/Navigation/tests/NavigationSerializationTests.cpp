// The stored forms of the navigation classes: type trees (node names, alignment, meta flags,
// versions), binary round trips, the navigation mesh's bytes read from a resource image, and the
// navigation layers' defaults.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/tests/NavigationTestSupport.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Transfer/ResourceImage.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/tests/StreamTestHelpers.h"
#include "Runtime/Transfer/tests/TypeTreeDescription.h"

namespace {

using NavigationSerializationTest = NavigationTest;

// Runs the object's own type tree transfer over an empty tree. Callers keep the result in a local,
// because ChildNamed returns pointers into it.
TypeTree TreeOf(Object& object)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &object, 0);
    object.TransferTypeTree(transfer);
    return tree;
}

// Searches the direct children only and returns the first match, or null when there is none. A
// nested field takes one call per level, and the pointer lasts no longer than the tree it came
// from.
const TypeTree* ChildNamed(const TypeTree& node, const std::string& name)
{
    for (const TypeTree* child : node.children)
        if (child->name == name)
            return child;
    return nullptr;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    VectorSink sink(256);
    BinaryWriteTransfer transfer(0);
    transfer.SetCacheWriter(sink);
    object.TransferWrite(transfer);
    // The writer is cached, so it has to be finished before the sink's bytes are taken.
    EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
    return sink.bytes;
}

// Returns the position where the reader stopped. Tests compare it with the size of the written
// bytes, so a field that is read but not written, or the reverse, shows up even when the values
// happen to agree.
size_t ReadObject(Object& object, std::vector<uint8_t>& bytes)
{
    CountingSource source(bytes, 256);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

/// The names of the node's children after the Behaviour's, in order, with " align" after those
/// followed by alignment.
std::string ChildrenAfter(const TypeTree& root, const std::string& last)
{
    std::string text;
    bool after = false;
    for (const TypeTree* child : root.children) {
        if (after)
            text += child->name + ((child->metaFlags & kMetaAlignBytes) ? " align" : "") + "\n";
        // Updated after the child has been handled, so `last` itself stays out of the text. If no
        // child has that name the text is empty.
        after = after || child->name == last;
    }
    return text;
}

TEST_F(NavigationSerializationTest, AnAgentAlignsAfterItsThreeBools)
{
    NavMeshAgent& agent = Make<NavMeshAgent>();
    const TypeTree tree = TreeOf(agent);
    EXPECT_EQ("NavMeshAgent", tree.type);
    // The list fixes names and order together. Only m_AutoRepath, the last of the three one-byte
    // bools, carries the alignment flag, so the padding follows the group and not each bool.
    // avoidancePriority is stored without the m_ prefix.
    EXPECT_EQ("m_Radius\nm_Speed\nm_Acceleration\navoidancePriority\nm_AngularSpeed\nm_StoppingDistance\n"
              "m_AutoTraverseOffMeshLink\nm_AutoBraking\nm_AutoRepath align\nm_Height\nm_BaseOffset\n"
              "m_WalkableMask\nm_ObstacleAvoidanceType\n",
              ChildrenAfter(tree, "m_Enabled"));
    EXPECT_EQ("unsigned int", ChildNamed(tree, "m_WalkableMask")->type);
    EXPECT_EQ(1, ChildNamed(tree, "m_AutoBraking")->byteSize);

    agent.SetSpeed(6.0f);
    agent.SetAvoidancePriority(12);
    agent.SetAutoBraking(false);
    agent.SetWalkableMask(0x5u);
    agent.SetObstacleAvoidanceType(2);
    std::vector<uint8_t> bytes = WriteObject(agent);
    NavMeshAgent& copy = Make<NavMeshAgent>();
    EXPECT_EQ(bytes.size(), ReadObject(copy, bytes));
    EXPECT_EQ(6.0f, copy.GetSpeed());
    EXPECT_EQ(12, copy.GetAvoidancePriority());
    EXPECT_FALSE(copy.GetAutoBraking());
    // m_AutoRepath was not set above. Reading it as true beside a false m_AutoBraking shows that
    // the neighbouring bytes were not swapped or shifted.
    EXPECT_TRUE(copy.GetAutoRepath());
    EXPECT_EQ(0x5u, copy.GetWalkableMask());
    EXPECT_EQ(2, copy.GetObstacleAvoidanceType());
    // Writing the copy again also compares the fields that have no check of their own here, such
    // as m_Height and m_BaseOffset.
    EXPECT_EQ(bytes, WriteObject(copy));
}

TEST_F(NavigationSerializationTest, LayersNameTheirNodesAndMarkWhatMayBeEdited)
{
    NavMeshLayers& layers = Make<NavMeshLayers>();
    const TypeTree tree = TreeOf(layers);
    EXPECT_EQ("NavMeshLayers", tree.type);
    // One node for each layer: indices 0 to 2 are built in, and the user layers count from 0 again
    // at index 3, so index 31 is "User Layer 28" (31 - 3).
    ASSERT_EQ(32u, tree.children.size());
    EXPECT_EQ("Built-in Layer 0", tree.children[0]->name);
    EXPECT_EQ("Built-in Layer 2", tree.children[2]->name);
    EXPECT_EQ("User Layer 0", tree.children[3]->name);
    EXPECT_EQ("User Layer 28", tree.children[31]->name);
    EXPECT_EQ("NavMeshLayerData", tree.children[3]->type);

    // Expected meta flags of one layer's fields. As the rows show, 0x10 is set on a field that may
    // not be edited; nameArray holds just the lowest bit of the flags on the name's first child.
    struct Case {
        int layer;
        uint32_t name, nameArray, cost;
    } cases[] = {
        {0, 0x10 | kMetaAlignBytes, 0, 0},      // "Default": cost editable
        {1, 0x10 | kMetaAlignBytes, 0, 0x10},   // "Not Walkable": nothing editable
        {3, kMetaAlignBytes, 1, 0},             // user layers: both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const TypeTree& record = *tree.children[size_t(c.layer)];
        const TypeTree* name = ChildNamed(record, "name");
        ASSERT_NE(nullptr, name);
        EXPECT_EQ(c.name, name->metaFlags);
        // Masked to one bit, so other flags on this node do not matter to the test. The name, cost
        // and editType flags are compared whole.
        EXPECT_EQ(c.nameArray, name->children.front()->metaFlags & 1u);
        EXPECT_EQ(c.cost, ChildNamed(record, "cost")->metaFlags);
        EXPECT_EQ(0x11u, ChildNamed(record, "editType")->metaFlags);
    }

    // A changed user layer and the untouched built-in "Jump" go through the same round trip, so a
    // shift between records would show in one or the other.
    layers.GetLayer(3).name = "Water";
    layers.SetLayerCost(3, 5.0f);
    std::vector<uint8_t> bytes = WriteObject(layers);
    NavMeshLayers& copy = Make<NavMeshLayers>();
    EXPECT_EQ(bytes.size(), ReadObject(copy, bytes));
    EXPECT_EQ("Water", copy.GetLayer(3).name);
    EXPECT_EQ(5.0f, copy.GetLayerCost(3));
    EXPECT_EQ("Jump", copy.GetLayer(2).name);
}

TEST_F(NavigationSerializationTest, ResettingLayersKeepsUserNamesAndALayerPastTheLastCostsNothing)
{
    // Created with Make and not MakeLayers, so the object is never put in the manager context. The
    // last check of this test, on the cost without project layers, depends on that.
    NavMeshLayers& layers = Make<NavMeshLayers>();
    EXPECT_EQ("Default", layers.GetLayer(0).name);
    EXPECT_EQ("Not Walkable", layers.GetLayer(1).name);
    EXPECT_EQ(2.0f, layers.GetLayerCost(2));
    EXPECT_EQ("", layers.GetLayer(4).name);
    layers.GetLayer(4).name = "Mud";
    layers.SetLayerCost(4, 3.0f);
    layers.GetLayer(4).editType = 0;
    layers.GetLayer(0).name = "Renamed";
    // Reset treats names by kind of layer. User layer 4 keeps "Mud" while its cost goes from 3
    // back to 1 and its editType from 0 back to 3; built-in layer 0 gets its default name again.
    layers.Reset();
    EXPECT_EQ("Mud", layers.GetLayer(4).name);
    EXPECT_EQ(1.0f, layers.GetLayerCost(4));
    EXPECT_EQ(3, layers.GetLayer(4).editType);
    EXPECT_EQ("Default", layers.GetLayer(0).name);

    // Captured from here on, so the count covers just the read below. Index 32 is one past the
    // last layer, 31, and gives a cost of 0 and one message.
    LogCapture log;
    EXPECT_EQ(0.0f, layers.GetLayerCost(32));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Index out of bounds", log.GetMessages()[0]);
    // Without the project's layers every layer costs 1.
    EXPECT_EQ(1.0f, GetNavMeshLayerCost(7));
}

TEST_F(NavigationSerializationTest, AnOffMeshLinkIsVersionTwoWithItsBoolsUnaligned)
{
    OffMeshLink& link = Make<OffMeshLink>();
    const TypeTree tree = TreeOf(link);
    EXPECT_EQ("OffMeshLink", tree.type);
    EXPECT_EQ(2, tree.version);
    // The one alignment comes after m_CostOverride, ahead of the bools. The three bools that
    // follow have none, so they take consecutive bytes at the end of the record.
    EXPECT_EQ("m_NavMeshLayer\nm_Start\nm_End\nm_DtPolyRef\nm_CostOverride align\nm_BiDirectional\nm_Activated\n"
              "m_AutoUpdatePositions\n",
              ChildrenAfter(tree, "m_Enabled"));
    EXPECT_EQ(1u, ChildNamed(tree, "m_DtPolyRef")->metaFlags);
    EXPECT_EQ("PPtr<Transform>", ChildNamed(tree, "m_Start")->type);

    // m_Start and m_End are not set, so this round trip covers the plain values and not references
    // to other objects.
    link.SetNavMeshLayer(2);
    link.SetCostOverride(4.5f);
    link.SetBiDirectional(false);
    link.SetAutoUpdatePositions(true);
    link.SetDtPolyRef(0x1234u);
    std::vector<uint8_t> bytes = WriteObject(link);
    OffMeshLink& copy = Make<OffMeshLink>();
    EXPECT_EQ(bytes.size(), ReadObject(copy, bytes));
    EXPECT_EQ(0x1234u, copy.GetDtPolyRef());
    // Checks the layer, the cost override and the bools, which are not compared one by one above.
    EXPECT_EQ(bytes, WriteObject(copy));
}

TEST_F(NavigationSerializationTest, AnObstacleEndsWithItsCarveBoolUnaligned)
{
    NavMeshObstacle& obstacle = Make<NavMeshObstacle>();
    const TypeTree tree = TreeOf(obstacle);
    EXPECT_EQ("NavMeshObstacle", tree.type);
    // The bool is last and has no alignment flag. The offsets worked out further down, counted
    // back from the end of the bytes, rely on this order.
    EXPECT_EQ("m_Radius\nm_Height\nm_MoveThreshold\nm_Carve\n", ChildrenAfter(tree, "m_Enabled"));
    EXPECT_EQ("bool", ChildNamed(tree, "m_Carve")->type);

    obstacle.SetRadius(1.5f);
    obstacle.SetHeight(3.0f);
    obstacle.SetMoveThreshold(0.25f);
    obstacle.SetCarving(true);
    std::vector<uint8_t> bytes = WriteObject(obstacle);
    NavMeshObstacle& copy = Make<NavMeshObstacle>();
    EXPECT_EQ(bytes.size(), ReadObject(copy, bytes));
    EXPECT_FLOAT_EQ(1.5f, copy.GetRadius());
    EXPECT_FLOAT_EQ(3.0f, copy.GetHeight());
    EXPECT_FLOAT_EQ(0.25f, copy.GetMoveThreshold());
    EXPECT_TRUE(copy.GetCarving());
    EXPECT_EQ(bytes, WriteObject(copy));
    // The aligned Behaviour part, three floats and the bool, with no padding after it.
    EXPECT_EQ(1u, bytes.size() % 4);

    // CheckConsistency repairs what a file may hold.
    std::vector<uint8_t> bad = bytes;
    const float negative = -2.0f;
    // Counted from the end, so the length of the Behaviour part does not matter: the bool takes 1
    // byte, m_MoveThreshold starts at size - 5, m_Height at size - 9 and m_Radius at size - 13.
    std::memcpy(bad.data() + bad.size() - 1 - 3 * sizeof(float), &negative, sizeof(float));
    std::memcpy(bad.data() + bad.size() - 1 - sizeof(float), &negative, sizeof(float));
    NavMeshObstacle& repaired = Make<NavMeshObstacle>();
    ReadObject(repaired, bad);
    // Called by the test itself after the read. A radius of -2 becomes 0.00001, which keeps it
    // above zero, while a negative threshold becomes exactly 0.
    repaired.CheckConsistency();
    EXPECT_FLOAT_EQ(0.00001f, repaired.GetRadius());
    EXPECT_FLOAT_EQ(0.0f, repaired.GetMoveThreshold());
}

TEST_F(NavigationSerializationTest, TheSettingsAndTheMeshHaveTheirFields)
{
    NavMeshSettings& settings = Make<NavMeshSettings>();
    const TypeTree settingsTree = TreeOf(settings);
    ASSERT_NE(nullptr, ChildNamed(settingsTree, "m_NavMesh"));
    EXPECT_EQ("PPtr<NavMesh>", ChildNamed(settingsTree, "m_NavMesh")->type);

    NavMesh& asset = Make<NavMesh>();
    const TypeTree tree = TreeOf(asset);
    const TypeTree* meshData = ChildNamed(tree, "m_MeshData");
    ASSERT_NE(nullptr, meshData);
    EXPECT_EQ("vector", meshData->type);
    EXPECT_NE(0u, meshData->metaFlags & kMetaAlignBytes);
    // A vector node's first child is its array node, and that node's last child describes the
    // element. The heightmap element below is reached the same way.
    EXPECT_EQ("UInt8", meshData->children.front()->children.back()->type);
    const TypeTree* heightmaps = ChildNamed(tree, "m_Heightmaps");
    ASSERT_NE(nullptr, heightmaps);
    const TypeTree& element = *heightmaps->children.front()->children.back();
    EXPECT_EQ("HeightmapData", element.type);
    EXPECT_EQ(0x200000u, ChildNamed(element, "position")->metaFlags);
    EXPECT_EQ("PPtr<Object>", ChildNamed(element, "terrainData")->type);
}

TEST_F(NavigationSerializationTest, TheMeshBytesMayComeFromTheResourceImage)
{
    const std::vector<uint8_t> set = navWalledGridTileSet();
    // A writable array and not a string literal, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/orvel-navmesh-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/sharedassets0.assets.res";
    // Four filler bytes put the tile set at offset 4, so a reader that ignored the stored offset
    // would start on the 9s.
    std::vector<uint8_t> image = {9, 9, 9, 9};
    image.insert(image.end(), set.begin(), set.end());
    ASSERT_TRUE(WriteBytesToFile(image.data(), image.size(), path));
    ResourceImage resource(path, false);

    // "m_Name" "N", then m_MeshData as (count, offset 4) into the image, then no heightmaps.
    std::vector<uint8_t> bytes = {1, 0, 0, 0, 'N', 0, 0, 0};
    const uint32_t count = uint32_t(set.size());
    // Each word is appended lowest byte first, so 4 becomes 4, 0, 0, 0. With the 8 bytes of the
    // padded name the stream is 20 bytes long and holds none of the mesh's own bytes.
    for (uint32_t word : {count, 4u, 0u})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(word >> shift));
    CountingSource source(bytes, 256);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    // Both calls come before the transfer: the first hands over the image, the second selects it
    // for the read.
    transfer.GetCachedReader().SetResourceImages(nullptr, &resource, nullptr);
    transfer.SetActiveResourceImage(kResourceImage);
    NavMesh& asset = Make<NavMesh>();
    asset.TransferRead(transfer);
    EXPECT_EQ(bytes.size(), transfer.GetCachedReader().End());
    EXPECT_EQ(set.size(), asset.GetMeshData().size());
    EXPECT_TRUE(asset.GetHeightmaps().empty());
    // The matching size alone does not show that the right bytes were read. A runtime mesh after
    // waking does, since it is made from their content.
    asset.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_NE(nullptr, asset.GetRuntimeMesh());
    std::system(("rm -rf '" + std::string(folder) + "'").c_str());
}

}  // namespace
