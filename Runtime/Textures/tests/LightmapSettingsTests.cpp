// Lightmap settings: the texture-ID table built from the lightmap references, appending up to the
// lightmap limit, the dual-lightmap switch, and the serialized list.
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class LightmapSettingsTest : public TextureFixture {
protected:
    // Makes a new object on every call, which lets one test hold two independent settings. Reset
    // puts it in its default state before use.
    LightmapSettings& Settings()
    {
        LightmapSettings& settings = Make<LightmapSettings>();
        settings.Reset();
        return settings;
    }
    // Gives count equal entries. The third lightmap is not filled in, so a test that needs one
    // sets it afterwards.
    std::vector<LightmapData> Lightmaps(int count, Texture2D* lightmap = nullptr, Texture2D* indirect = nullptr)
    {
        LightmapData data;
        data.m_Lightmap = lightmap;
        data.m_IndirectLightmap = indirect;
        return std::vector<LightmapData>(size_t(count), data);
    }
};

TEST_F(LightmapSettingsTest, TheTableHoldsThreeTextureIDsPerLightmap)
{
    Texture2D& near = Make<Texture2D>();
    Texture2D& far = Make<Texture2D>();
    LightmapSettings& settings = Settings();
    std::vector<LightmapData> lightmaps = Lightmaps(1, &near, &far);
    // The second entry has no indirect lightmap but does have a third one, which leaves a gap in
    // the middle of its row. The gap must stay in the table as 0 and not be closed up.
    lightmaps.push_back(Lightmaps(1, &far)[0]);
    lightmaps[1].m_ThirdLightmap = &near;
    settings.SetLightmaps(lightmaps);
    // Without a real ID the comparisons below could pass on zeros.
    ASSERT_NE(0, near.GetTextureID());
    // Counts lightmaps, not IDs: two lightmaps stand for six table entries.
    ASSERT_EQ(2, settings.GetLightmapTextureIDCount());
    // The ID for slot s of lightmap i is at i * 3 + s, with the slots in the order lightmap,
    // indirect, third. The third lightmap of entry 1 is therefore at 1 * 3 + 2 = 5.
    const TextureID* ids = settings.GetLightmapTextureIDs();
    EXPECT_EQ(near.GetTextureID(), ids[0]);
    EXPECT_EQ(far.GetTextureID(), ids[1]);
    EXPECT_EQ(0, ids[2]);
    EXPECT_EQ(far.GetTextureID(), ids[3]);
    EXPECT_EQ(0, ids[4]) << "a missing indirect lightmap";
    EXPECT_EQ(near.GetTextureID(), ids[5]);
}

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLimit)
{
    LightmapSettings& settings = Settings();
    settings.SetLightmaps(Lightmaps(250));
    LogCapture log;
    // 254 - 250 leaves room for 4 of the 10. Those 4 are still added, and the message gives both
    // numbers.
    settings.AppendLightmaps(Lightmaps(10));
    EXPECT_EQ(std::vector<std::string>{"Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. "
                                       "Appending only 4 lightmaps. Objects that use lightmaps past that limit "
                                       "won't get proper lightmaps."},
              log.GetMessages());
    EXPECT_EQ(254u, settings.GetLightmaps().size());
    EXPECT_EQ(254, settings.GetLightmapTextureIDCount());

    // Taken while the list is full. The next append has nothing to add, so it must report the
    // limit without building a new table, and the pointer stays the same.
    const TextureID* table = settings.GetLightmapTextureIDs();
    log.Clear();
    settings.AppendLightmaps(Lightmaps(1));
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(254u, settings.GetLightmaps().size());
    EXPECT_EQ(table, settings.GetLightmapTextureIDs()) << "the table is left as it was";

    // Appending must also work on an empty list, with no earlier SetLightmaps call to build a
    // table.
    LightmapSettings& small = Settings();
    small.AppendLightmaps(Lightmaps(3));
    EXPECT_EQ(3, small.GetLightmapTextureIDCount());
}

TEST_F(LightmapSettingsTest, DualLightmapsInForwardNeedTheDualMode)
{
    LightmapSettings& settings = Settings();
    // Set once before the loop: the wish is stored apart from the mode, and the getter combines
    // the two, so it survives the mode changes.
    settings.SetUseDualLightmapsInForward(true);
    // Indexed by the mode's value, so the order here must follow the enum: single, dual,
    // directional.
    const bool expected[] = {false, true, false};
    for (int mode = kSingleLightmapsMode; mode <= kDirectionalLightmapsMode; ++mode) {
        settings.SetLightmapsMode(mode);
        EXPECT_EQ(expected[mode], settings.UseDualLightmapsInForward()) << mode;
    }
    // The other half of the rule: the dual mode alone does not turn it on.
    settings.SetLightmapsMode(kDualLightmapsMode);
    settings.SetUseDualLightmapsInForward(false);
    EXPECT_FALSE(settings.UseDualLightmapsInForward());
}

TEST_F(LightmapSettingsTest, TheListRoundTripsAndAwakeRebuildsTheTable)
{
    Texture2D& lightmap = Make<Texture2D>();
    LightmapSettings& source = Settings();
    source.SetLightmaps(Lightmaps(2, &lightmap));
    source.SetLightmapsMode(kDirectionalLightmapsMode);
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer writer(kTransferNoFlags);
        writer.SetCacheWriter(sink);
        source.TransferWrite(writer);
        writer.GetCachedWriter().FinishWriting();
    }
    // Probes reference, count, two references per lightmap, mode, colour space, flag aligned.
    EXPECT_EQ(8u + 4 + 2 * 16 + 4 + 4 + 4, bytes.size());
    LightmapSettings& copy = Settings();
    // Starts with more entries than the stream holds, so a read that appended or kept old ones
    // would not end at 2.
    copy.SetLightmaps(Lightmaps(5));
    {
        MemoryCacheReader input(bytes);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(input, 0, bytes.size());
        copy.TransferRead(reader);
        reader.GetCachedReader().End();
    }
    // Reading fills the list; this call then builds the ID table from it, in place of the one for
    // five lightmaps.
    copy.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(kDirectionalLightmapsMode, copy.GetLightmapsMode());
    ASSERT_EQ(2u, copy.GetLightmaps().size());
    ASSERT_EQ(2, copy.GetLightmapTextureIDCount());
    // Index 3 is the first slot of the second lightmap, so this checks the last row as well as the
    // count.
    EXPECT_EQ(lightmap.GetTextureID(), copy.GetLightmapTextureIDs()[3]);
}
}
