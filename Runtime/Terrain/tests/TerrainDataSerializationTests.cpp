// The terrain asset's serialized records: an empty and a tiny asset byte for byte, the padding
// after odd byte and 16-bit arrays, bit-exact packed colours, a formula asset's round trip, the
// type tree a reader relies on, and damaged height arrays and counts read as an empty terrain.
#include <cstring>
#include <functional>
#include <string>

#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Terrain/tests/TerrainDataBuilder.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

using TerrainDataSerializationTest = TerrainTest;

// Writes terrain assets to byte arrays, reads them back and compares the bytes as hex text, so
// that a mismatch shows up as a readable string. ExpectByteIdenticalRoundTrip is the common path:
// write, read into a second asset, write that one and compare. FindNode and ForEachNode serve the
// type tree test, which inspects the described layout and not the data. The last two tests damage
// an asset or its bytes and check that the reading side still answers queries as an empty terrain.
std::string Hex(const dynamic_array<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : bytes)
    {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Comparing two writes shows that nothing written is lost on reading, but a field the transfer
// leaves out goes unnoticed. The second asset stays filled, so callers can go on to check single
// values in it.
void ExpectByteIdenticalRoundTrip(TerrainData& asset, TerrainData& fresh)
{
    dynamic_array<uint8_t> bytes, again;
    WriteObjectToVector(asset, bytes);
    ReadObjectFromVector(fresh, bytes);
    WriteObjectToVector(fresh, again);
    EXPECT_EQ(Hex(bytes), Hex(again));
}

// Walks down from the root by a dotted path and returns null as soon as a name has no match.
// Containers add nodes of their own, so an element's field is reached through "Array.data". For
// "m_Heightmap.m_Heights" the first dot is at 11, the next name starts at 12 and, with no further
// dot, is the last.
const TypeTree* FindNode(const TypeTree& root, const std::string& path)
{
    const TypeTree* node = &root;
    size_t start = 0;
    // A path ending in a dot still gets one more round, with an empty name, and so does not return
    // the node before the dot.
    while (node != nullptr && start <= path.size())
    {
        const size_t dot = path.find('.', start);
        const std::string name = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const TypeTree* next = nullptr;
        for (const TypeTree* child : node->children)
            if (child->name == name)
                next = child;
        node = next;
        // Without this stop, start would wrap from npos + 1 to 0 and the search would begin again
        // at the first name.
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return node;
}

// Visits a parent before its children. Called with an empty path for the root, it gives the
// children paths with a leading dot, which FindNode would not accept.
void ForEachNode(const TypeTree& node, const std::string& path, const std::function<void(const TypeTree&, const std::string&)>& visit)
{
    visit(node, path);
    for (const TypeTree* child : node.children)
        ForEachNode(*child, path + "." + child->name, visit);
}

TEST_F(TerrainDataSerializationTest, AnEmptyAssetWritesEveryVectorAsOneZeroCountAndReadsBackUnchanged)
{
    TerrainData& asset = Make<TerrainData>();
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(asset, bytes);
    // Words are little-endian: 512 is 0x200 and reads "00020000", and 1.0f is 0x3f800000 and reads
    // "0000803f". The 31 words make 124 bytes, the base size that the padding test counts from.
    const std::string expected =
        "00000000"                                  // m_Name ""
        "00000000" "00000000" "00020000" "00020000"  // no splats, no alpha textures, 512, 512
        "00000000" "00000000" "00000000" "08000000"  // no patches, no prototypes, 0 patches, 8 samples
        "00000000"                                  // no random rotations
        "3333333f" "9a99193f" "0000003f" "00000000"  // WavingGrassTint (0.7, 0.6, 0.5, 0)
        "0000003f" "0000003f" "0000003f"            // strength, amount, speed
        "00000000" "00000000" "00000000"            // no trees, no tree prototypes, no atlas textures
        "00000000" "00000000" "00000000"            // no heights (no padding), errors, min/max
        "00000000" "00000000"                       // no physic material
        "00000000" "00000000" "00000000"            // width, height, levels
        "0000803f" "0000803f" "0000803f";           // scale (1, 1, 1)
    EXPECT_EQ(expected, Hex(bytes));
    ExpectByteIdenticalRoundTrip(asset, Make<TerrainData>());
}

TEST_F(TerrainDataSerializationTest, ATinyAssetMatchesItsHandCheckedBytes)
{
    TerrainData& asset = Make<TerrainData>();
    asset.SetName("t");
    DetailDatabase& detail = asset.GetDetailDatabase();
    detail.SetPatchLayout(1, 8);
    detail.GetPatches().resize(1);
    DetailPatch& patch = detail.GetPatches()[0];
    patch.bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    // Five bytes leave the stream one past a word boundary, so three pad bytes must follow before
    // the next count.
    const uint8_t layers[5] = {1, 2, 3, 4, 5};
    patch.layerIndices.assign(layers, layers + 5);
    patch.numberOfObjects.push_back(9);
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0.0f, 0.25f);
    tree.widthScale = 1.0f;
    tree.heightScale = 2.0f;
    // All eight colour bytes differ, so a swapped channel or a swap of the two colours would
    // change the expected text.
    tree.color = ColorRGBA32(0x11, 0x22, 0x33, 0x44);
    tree.lightmapColor = ColorRGBA32(0x55, 0x66, 0x77, 0x88);
    tree.index = 0;
    asset.GetTreeStore().GetInstances().push_back(tree);
    asset.GetTreeStore().GetTreePrototypes().resize(1);
    Heightmap& heightmap = asset.GetHeightmap();
    // Width and height differ, which makes their order in the record visible, and their product
    // matches the three heights below.
    heightmap.SetResolution(1, 3, 0, Vector3f(1, 100, 1));
    // Covers the sign and the full height: -1 is stored as "ffff" and 32766, or 0x7ffe, as "fe7f".
    // Six bytes then take two of padding.
    const int16_t heights[3] = {1, -1, 32766};
    heightmap.GetHeights().assign(heights, heights + 3);
    // With zero levels there is one patch, hence one error and one min/max pair.
    heightmap.GetPrecomputedError().push_back(0.5f);
    heightmap.GetMinMaxPatchHeights().push_back(0.0f);
    heightmap.GetMinMaxPatchHeights().push_back(1.0f);

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(asset, bytes);
    const std::string expected =
        "01000000" "74000000"                        // m_Name "t", padded
        "00000000" "00000000" "00020000" "00020000"  // splats
        "01000000"                                  // one detail patch:
        "0000803f" "00000040" "00004040"            //   centre (1, 2, 3)
        "00008040" "0000a040" "0000c040"            //   extent (4, 5, 6)
        "05000000" "0102030405000000"               //   5 layer indices, 3 pad bytes
        "01000000" "09000000"                       //   1 count, 3 pad bytes
        "00000000" "01000000" "08000000"            // no prototypes, 1 patch, 8 samples
        "00000000"                                  // no random rotations
        "3333333f" "9a99193f" "0000003f" "00000000" "0000003f" "0000003f" "0000003f"
        "01000000"                                  // one tree:
        "0000003f" "00000000" "0000803e"            //   position (0.5, 0, 0.25)
        "0000803f" "00000040"                       //   width 1, height 2
        "11223344" "55667788" "00000000"            //   colours as bytes r, g, b, a; index 0
        "01000000" "00000000" "00000000" "0000803f" // one tree prototype: null prefab, bend 1
        "00000000"                                  // no atlas textures
        "03000000" "0100" "ffff" "fe7f" "0000"      // 3 heights, 2 pad bytes
        "01000000" "0000003f"                       // one error 0.5
        "02000000" "00000000" "0000803f"            // min/max (0, 1)
        "00000000" "00000000"                       // no physic material
        "01000000" "03000000" "00000000"            // width 1, height 3, levels 0
        "0000803f" "0000c842" "0000803f";           // scale (1, 100, 1)
    EXPECT_EQ(expected, Hex(bytes));
    ExpectByteIdenticalRoundTrip(asset, Make<TerrainData>());
}

TEST_F(TerrainDataSerializationTest, ByteAndHeightArraysArePaddedToFourBytes)
{
    struct Case {
        int count;
        // Zero bytes that bring count up to a multiple of four: a count of 5 needs 3 to reach 8,
        // and 4 needs none.
        int padding;
    } cases[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 3}};
    TerrainData& plain = Make<TerrainData>();
    dynamic_array<uint8_t> base;
    // The base already holds one patch with empty arrays, so the later size difference comes from
    // the layer bytes alone.
    plain.GetDetailDatabase().GetPatches().resize(1);
    WriteObjectToVector(plain, base);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        TerrainData& asset = Make<TerrainData>();
        asset.GetDetailDatabase().GetPatches().resize(1);
        asset.GetDetailDatabase().GetPatches()[0].layerIndices.resize(size_t(c.count));
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(asset, bytes);
        EXPECT_EQ(base.size() + size_t(c.count + c.padding), bytes.size());

        TerrainData& heights = Make<TerrainData>();
        heights.GetHeightmap().GetHeights().resize(size_t(c.count));
        // The array still holds the previous asset's bytes; the size check below relies on the
        // write replacing them.
        WriteObjectToVector(heights, bytes);
        const size_t heightBytes = size_t(2 * c.count);
        // 124 is the size of an empty asset. Three heights take 6 bytes and 2 of padding, 132 in
        // all; the outer remainder turns a padding of 4 into 0 when the bytes already fit.
        EXPECT_EQ(124 + heightBytes + (4 - heightBytes % 4) % 4, bytes.size());
    }
}

TEST_F(TerrainDataSerializationTest, PackedTreeColoursRoundTripBitForBit)
{
    const uint32_t colours[] = {0x00000000u, 0xffffffffu, 0x80ff017fu, 0x01020304u};
    TerrainData& asset = Make<TerrainData>();
    for (uint32_t colour : colours)
    {
        TreeInstance tree;
        // Copies the raw bits, so the pattern does not depend on how the colour type orders its
        // channels.
        std::memcpy(static_cast<void*>(&tree.color), &colour, 4);
        // The complement differs from the colour in every bit, so mixing up the two fields cannot
        // pass.
        const uint32_t inverted = ~colour;
        std::memcpy(static_cast<void*>(&tree.lightmapColor), &inverted, 4);
        // Out of range on purpose: reading must hand the index back unchanged, since repairing
        // trees is the job of CheckConsistency.
        tree.index = -1;
        asset.GetTreeStore().GetInstances().push_back(tree);
    }
    TerrainData& copy = Make<TerrainData>();
    ExpectByteIdenticalRoundTrip(asset, copy);
    // Stops the test here if trees are missing, because the loop below indexes four of them.
    ASSERT_EQ(4u, copy.GetTreeStore().GetInstances().size());
    for (size_t i = 0; i < 4; ++i)
    {
        uint32_t colour, lightmap;
        std::memcpy(&colour, &copy.GetTreeStore().GetInstances()[i].color, 4);
        std::memcpy(&lightmap, &copy.GetTreeStore().GetInstances()[i].lightmapColor, 4);
        EXPECT_EQ(colours[i], colour);
        EXPECT_EQ(~colours[i], lightmap);
        EXPECT_EQ(-1, copy.GetTreeStore().GetInstances()[i].index) << "transfers do not validate";
    }
}

TEST_F(TerrainDataSerializationTest, AFormulaAssetWithEveryRecordRoundTrips)
{
    TerrainData& asset = Make<TerrainData>();
    BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kSineHills, 129, Vector3f(2, 50, 2));
    AddSmallTerrainRecords(asset);
    // Must follow AddSmallTerrainRecords, which creates the prototype. The vertex exists only at
    // run time, so the copy's list is expected to be empty.
    asset.GetDetailDatabase().GetDetailPrototypes()[0].vertices.push_back(Vector3f(1, 2, 3));
    TerrainData& copy = Make<TerrainData>();
    ExpectByteIdenticalRoundTrip(asset, copy);
    const Heightmap& read = copy.GetHeightmap();
    EXPECT_TRUE(read.IsUsable());
    EXPECT_EQ(129, read.GetWidth());
    EXPECT_EQ(3, read.GetLevels());
    // The coordinates differ, so a map read with x and z exchanged would give another height.
    // Exact equality is fair because both sides compute from the same sample and scale.
    EXPECT_EQ(asset.GetHeightmap().GetHeight(17, 90), read.GetHeight(17, 90));
    EXPECT_EQ(85u, copy.GetHeightmap().GetPrecomputedError().size()) << "64 + 16 + 4 + 1 patches";
    ASSERT_EQ(1u, copy.GetDetailDatabase().GetDetailPrototypes().size());
    EXPECT_TRUE(copy.GetDetailDatabase().GetDetailPrototypes()[0].vertices.empty()) << "run-time mesh not written";
    EXPECT_EQ(0.5f, copy.GetTreeStore().GetTreePrototypes()[1].bendFactor);
    EXPECT_EQ(Vector2f(8, 4), copy.GetSplatDatabase().GetSplatPrototypes()[1].tileSize);
}

TEST_F(TerrainDataSerializationTest, TheTypeTreeCarriesTheFlagsAndVersionsReadersRelyOn)
{
    TerrainData& asset = Make<TerrainData>();
    TypeTree tree;
    // The asset is empty, yet the paths below reach into "Array.data": element nodes describe the
    // type and do not need stored elements.
    GenerateTypeTree(asset, tree);
    EXPECT_EQ("TerrainData", tree.type);

    struct Flagged {
        const char* path;
        // Bits that must be set. The test masks the node's flags with them, so further flags on a
        // node do not matter; m_Heightmap is listed twice for two separate bits.
        uint32_t flags;
    } flagged[] = {{"m_Heightmap.m_Heights", kMetaAlignBytes},
                   {"m_Heightmap", kMetaChildAligned},
                   {"m_DetailDatabase.m_Patches.Array.data.layerIndices.Array", kMetaAlignBytes},
                   {"m_DetailDatabase.m_Patches.Array.data.layerIndices", kMetaChildAligned},
                   {"m_DetailDatabase.m_Patches.Array.data.numberOfObjects.Array", kMetaAlignBytes},
                   {"m_SplatDatabase", kMetaFileIdentity},
                   {"m_DetailDatabase", kMetaFileIdentity},
                   {"m_Heightmap", kMetaFileIdentity}};
    for (const Flagged& f : flagged)
    {
        const TypeTree* node = FindNode(tree, f.path);
        // Also guards the lookups that follow: the layerIndices path dereferenced after the loop
        // is one of those proven to exist here.
        ASSERT_NE(nullptr, node) << f.path;
        EXPECT_EQ(f.flags, node->metaFlags & f.flags) << f.path;
    }
    // The flag belongs to the inner Array node, while the vector around it only reports an aligned
    // child. The heights differ, with the flag on m_Heights itself.
    EXPECT_EQ(0u, FindNode(tree, "m_DetailDatabase.m_Patches.Array.data.layerIndices")->metaFlags & kMetaAlignBytes)
        << "the bytes' alignment sits inside their vector";

    const TypeTree* prototype = FindNode(tree, "m_DetailDatabase.m_DetailPrototypes.Array.data");
    ASSERT_NE(nullptr, prototype);
    EXPECT_EQ("DetailPrototype", prototype->type);
    EXPECT_EQ(2, prototype->version);
    // Trees are stored under m_DetailDatabase in the record, although the code reaches them
    // through the tree store.
    const TypeTree* color = FindNode(tree, "m_DetailDatabase.m_TreeInstances.Array.data.color");
    ASSERT_NE(nullptr, color);
    EXPECT_EQ("ColorRGBA", color->type);
    EXPECT_EQ(2, color->version);
    // A packed colour is one 4-byte word and not four channels, and its single child is what marks
    // it in the node walk below.
    ASSERT_EQ(1u, color->children.size());
    EXPECT_EQ("rgba", color->children[0]->name);
    EXPECT_EQ("unsigned int", color->children[0]->type);
    EXPECT_EQ(4, color->children[0]->byteSize);
    EXPECT_EQ("PPtr<PhysicMaterial>", FindNode(tree, "m_Heightmap.m_DefaultPhysicMaterial")->type);
    EXPECT_EQ("PPtr<Texture2D>", FindNode(tree, "m_SplatDatabase.m_Splats.Array.data.texture")->type);

    int valueNodes = 0;
    ForEachNode(tree, "", [&](const TypeTree& node, const std::string& path) {
        SCOPED_TRACE(path);
        // Both colour forms share the type name ColorRGBA, so the number of children tells them
        // apart. Only the form with separate channels is expected to be a value node.
        const bool packedColour = node.type == "ColorRGBA" && node.children.size() == 1;
        if (node.type == "Vector2f" || node.type == "Vector3f" || (node.type == "ColorRGBA" && !packedColour))
        {
            ++valueNodes;
            EXPECT_EQ(kMetaValueTypeNode, node.metaFlags & kMetaValueTypeNode);
        }
        if (node.type == "ColorRGBA" && !packedColour)
        {
            for (const TypeTree* channel : node.children)
                EXPECT_EQ(kMetaFileIdentity, channel->metaFlags & kMetaFileIdentity);
        }
        // Object references consist of these two ints, 8 bytes together, which matches the two
        // zero words of the null physic material in the byte tests.
        if (node.name == "m_FileID" || node.name == "m_PathID")
        {
            EXPECT_EQ("int", node.type);
            EXPECT_EQ(4, node.byteSize);
            EXPECT_EQ(kMetaFileIdentity, node.metaFlags & kMetaFileIdentity);
        }
        if (node.type == "float" || node.type == "int" || node.type == "unsigned int")
        {
            EXPECT_EQ(4, node.byteSize);
        }
        if (node.type == "SInt16")
        {
            EXPECT_EQ(2, node.byteSize);
        }
        if (node.type == "UInt8")
        {
            EXPECT_EQ(1, node.byteSize);
        }
        // The packed colour and DetailPrototype are the two types at version 2; raising the
        // version of another type has to be reflected here.
        if (!packedColour && node.type != "DetailPrototype")
        {
            EXPECT_EQ(1, node.version);
        }
    });
    // tileSize, tileOffset, two bounds vectors, rotations, two detail colours, the tint, the
    // tree position and the scale.
    EXPECT_EQ(10, valueNodes);
}

TEST_F(TerrainDataSerializationTest, HeightArraysThatDoNotFitTheirSizesReadAsAnEmptyTerrainWithOneError)
{
    struct Case {
        const char* name;
        // Applied to a valid map of 33 samples per side, which has one level, 33 * 33 = 1089
        // heights, 4 + 1 = 5 errors and 10 min/max values. Each case breaks one of these relations
        // and leaves the rest as built.
        std::function<void(Heightmap&)> damage;
    } cases[] = {
        {"one height too few", [](Heightmap& map) { map.GetHeights().resize(map.GetHeights().size() - 1); }},
        {"one height too many", [](Heightmap& map) { map.GetHeights().push_back(7); }},
        {"errors short of Base(L) + 1", [](Heightmap& map) { map.GetPrecomputedError().resize(4); }},
        {"min/max short by one", [](Heightmap& map) { map.GetMinMaxPatchHeights().resize(2 * 5 - 1); }},
        {"negative levels", [](Heightmap& map) { map.SetResolution(33, 33, -1, map.GetScale()); }},
        {"levels past the patch numbering", [](Heightmap& map) { map.SetResolution(33, 33, 40, map.GetScale()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TerrainData& asset = Make<TerrainData>();
        asset.SetName("Broken");
        BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kRamp, 33, Vector3f(1, 10, 1));
        // Shows that the map was good before the damage, so the failure after reading can only
        // come from the case.
        ASSERT_TRUE(asset.GetHeightmap().IsUsable());
        c.damage(asset.GetHeightmap());
        dynamic_array<uint8_t> bytes;
        WriteObjectToVector(asset, bytes);
        TerrainData& read = Make<TerrainData>();
        // Capturing starts after the damaged asset is written, so the single message counted below
        // belongs to the read.
        LogCapture log;
        ReadObjectFromVector(read, bytes);
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.GetMessages()[0].find("\"Broken\""));
        const Heightmap& map = read.GetHeightmap();
        EXPECT_FALSE(map.IsUsable());
        // Queries on an unusable map must still return plain values: zero height, an upward normal
        // and zero size, even for coordinates that would be valid at 33 samples.
        EXPECT_EQ(0.0f, map.GetHeight(32, 32));
        EXPECT_EQ(0.0f, map.GetInterpolatedHeight(0.5f, 0.5f));
        EXPECT_EQ(Vector3f(0, 1, 0), map.CalculateNormal(3, 3));
        EXPECT_EQ(Vector3f(0, 0, 0), map.GetSize());
        float height = -1.0f;
        EXPECT_EQ(0, GetTerrainManagerPtr()->ComputeHeight(&read, Vector3f(), Vector3f(16, 0, 16), height));
        EXPECT_EQ(0.0f, map.GetPatchError(0, 0, 0));
        // Everything stored stays, for a later write.
        dynamic_array<uint8_t> again;
        // Reading may mark the map unusable but must not clear or trim its arrays, otherwise
        // saving the asset again would lose data.
        WriteObjectToVector(read, again);
        EXPECT_EQ(Hex(bytes), Hex(again));
    }
}

TEST_F(TerrainDataSerializationTest, AHugeCountIsReportedByTheReaderAndTheTerrainAnswersAsEmpty)
{
    TerrainData& asset = Make<TerrainData>();
    BuildTerrainHeights(asset.GetHeightmap(), TerrainShape::kFlat, 33, Vector3f(1, 10, 1));
    AddSmallTerrainRecords(asset);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(asset, bytes);
    // The first patch's layer byte count (the first word 3) and the height count, each set huge.
    const int32_t layerCount = 3;
    // The 1089 heights give a count that is found by value, like the layer count, so the test
    // needs no fixed offsets into the record.
    const int32_t heightCount = 33 * 33;
    for (int32_t original : {layerCount, heightCount})
        for (int32_t huge : {int32_t(0x7fffffff), int32_t(-2), int32_t(0x10000000)})
        {
            SCOPED_TRACE(std::to_string(original) + " as " + std::to_string(huge));
            // Each case starts from the intact bytes, so just one count is damaged at a time.
            dynamic_array<uint8_t> damaged = bytes;
            size_t at = 0;
            // Moves one byte at a time and takes the first match, so an earlier word with the same
            // value would be damaged in place of the count. Changes to the small records have to
            // keep that in mind.
            for (size_t i = 0; i + 4 <= damaged.size(); ++i)
            {
                int32_t word;
                std::memcpy(&word, &damaged[i], 4);
                if (word == original)
                {
                    at = i;
                    break;
                }
            }
            // Zero means that nothing was found. It cannot be a real match, since the record
            // begins with the length of the empty name.
            ASSERT_NE(0u, at);
            std::memcpy(&damaged[at], &huge, 4);
            TerrainData& read = Make<TerrainData>();
            LogCapture log;
            ReadObjectFromVector(read, damaged);
            // The reader reports the damage; the terrain adds no report of its own.
            ASSERT_GE(log.Count(), 1u);
            for (const std::string& message : log.GetMessages())
                EXPECT_EQ(std::string::npos, message.find("height map")) << message;
            // Holds for both damaged counts. The layer count comes before the height map in the
            // record, so damage there must also leave the heights unusable and not filled from
            // misplaced bytes.
            EXPECT_EQ(0.0f, read.GetHeightmap().GetInterpolatedHeight(0.5f, 0.5f));
            float height = -1.0f;
            EXPECT_EQ(0, GetTerrainManagerPtr()->ComputeHeight(&read, Vector3f(), Vector3f(16, 0, 16), height));
        }
}

}  // namespace
