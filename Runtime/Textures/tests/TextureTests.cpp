// The texture base: effective anisotropy against the global mode and limits, setters that
// re-apply only on change, the colour space handed to the device, sheet-entry registration,
// process-wide reloads, the ID registry and the sampler settings' consistency and transfer.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureIdRegistry.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
/// A class ID no engine class uses.
const int kCountingTextureClassID = 230;

// Its upload and unload overrides only count calls, so a test can tell a full reload from a mere
// re-application of sampler parameters, which the recording device logs as "SetTextureParams".
class CountingTexture : public Texture {
public:
    enum { kClassID = kCountingTextureClassID };
    explicit CountingTexture(MemoryLabel label) : Texture(label) {}
    int GetClassID() const override { return kClassID; }
    int GetDimension() const override { return 2; }
    bool ExtractImage(PixelImage&, int) const override { return false; }
    int GetDataWidth() const override { return 4; }
    int GetDataHeight() const override { return 2; }
    bool HasMipMap() const override { return false; }
    int CountDataMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override { ++unloads; }
    void UploadToGfxDevice() override { ++uploads; }
    int unloads = 0;
    int uploads = 0;
};

// Differs from its base only in class ID and registration, so where a test sees the two treated
// differently, the cause lies there and not in the overrides.
class ProceduralTestTexture : public CountingTexture {
public:
    // Hides the inherited kClassID. Without it NewTexture<ProceduralTestTexture>() would produce a
    // CountingTexture and cast it to the wrong type.
    enum { kClassID = kProceduralTextureClassID };
    using CountingTexture::CountingTexture;
    int GetClassID() const override { return kClassID; }
};

void RegisterTestTextureClasses()
{
    Object::RegisterClass(CountingTexture::kClassID, Texture::kClassID, "CountingTexture", sizeof(CountingTexture),
                          CreateObjectOfClass<CountingTexture>, false);
    // The registered parent is Texture, as for CountingTexture, although the C++ base here is
    // CountingTexture.
    Object::RegisterClass(ProceduralTestTexture::kClassID, Texture::kClassID, "ProceduralTestTexture",
                          sizeof(ProceduralTestTexture), CreateObjectOfClass<ProceduralTestTexture>, false);
}

// What QueryColorSpace reports to the texture code. Tests set it directly and TearDown puts it
// back to 0.
int s_ColorSpace = 0;
int QueryColorSpace()
{
    return s_ColorSpace;
}

struct RecordingEntry : SheetTextureEntryBase {
    void SetMipBias(float bias) override { mipBiases.push_back(bias); }
    // Packs both factors into one number so that a single vector records them: (0.5, 0.25) becomes
    // 0.5 * 10 + 0.25 = 5.25.
    void SetUVScale(float x, float y) override { uvScales.push_back(x * 10 + y); }
    std::vector<float> mipBiases;
    std::vector<float> uvScales;
};

// -1 means the callback has not run; once it has, both hold 0 or 1 from its bool arguments.
int s_ProceduralUnload = -1;
int s_ProceduralLoad = -1;
void RecordProceduralReload(bool unload, bool load)
{
    s_ProceduralUnload = unload;
    s_ProceduralLoad = load;
}

class TextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureTextureTestClasses(QueryColorSpace, [] {
            // Keeps the hook from being added a second time if this callback runs again in the
            // same process.
            static bool added = false;
            if (!added)
                AddClassRegistrationHook(CountingTexture::kClassID, RegisterTestTextureClasses, nullptr, nullptr, nullptr);
            added = true;
        });
    }
    void SetUp() override
    {
        // The device must be in place before a test makes its first texture, because the tests
        // count the calls that reach it.
        m_Device = new RecordingGfxDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        // Textures go first, while the recording device is still set. Otherwise the forced mode
        // change below would re-apply them with that device gone.
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        s_ColorSpace = 0;
        // The mode is static and would carry over into the next test. Forcing it makes the call
        // take effect even when the mode is already kAnisoEnable.
        Texture::SetAnisotropicFilteringMode(kAnisoEnable, true);
        Texture::SetProceduralTextureReloadCallback(nullptr);
    }
    // Creates the object through the class registration, not with new, and leaves its destruction
    // to TearDown. A test that destroys a texture itself must first take it out of m_Textures.
    template <class T = CountingTexture>
    T& NewTexture()
    {
        // The cast is unchecked: T::kClassID has to be the ID under which T itself is registered.
        T* texture = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemTexture, kCreateObjectDefault));
        m_Textures.push_back(texture);
        return *texture;
    }

    RecordingGfxDevice* m_Device = nullptr;
    std::vector<Texture*> m_Textures;
};

TEST_F(TextureTest, EffectiveAnisotropyFollowsFilterModeAndLimits)
{
    // With kAnisoForceEnable the level is raised to at least 9, so 4 gives 9 while 12 stays 12.
    // With kAnisoEnable, 4 is kept and 32 is cut to 16. Nearest filtering, a level of 0 and
    // kAnisoDisable each give 1, the level 0 even under force.
    struct Case {
        int aniso, filter, mode, expected;
    } cases[] = {
        {4, kTexFilterNearest, kAnisoEnable, 1},     {4, kTexFilterBilinear, kAnisoForceEnable, 9},
        {32, kTexFilterBilinear, kAnisoEnable, 16},  {0, kTexFilterTrilinear, kAnisoForceEnable, 1},
        {4, kTexFilterBilinear, kAnisoDisable, 1},   {4, kTexFilterTrilinear, kAnisoEnable, 4},
        {12, kTexFilterBilinear, kAnisoForceEnable, 12},
    };
    CountingTexture& texture = NewTexture();
    for (const Case& c : cases) {
        Texture::SetAnisotropicFilteringMode(c.mode, true);
        // Writes the fields in place, past the setters; the effective level is expected to follow
        // them without any re-apply.
        texture.GetWritableSettings().m_Aniso = c.aniso;
        texture.GetWritableSettings().m_FilterMode = c.filter;
        EXPECT_EQ(c.expected, texture.GetEffectiveAnisoLevel()) << c.aniso << " " << c.filter << " " << c.mode;
    }
}

TEST_F(TextureTest, AnisotropicModeChangeReappliesEveryTextureUnlessUnchanged)
{
    NewTexture();
    NewTexture();
    Texture::SetAnisotropicFilteringMode(kAnisoEnable, false);
    EXPECT_EQ(0, m_Device->CountCalls("SetTextureParams")) << "the current mode without force does nothing";
    Texture::SetAnisotropicFilteringMode(kAnisoEnable, true);
    // Call counts add up over the whole test: two textures re-applied once give 2, and the mode
    // change below adds two more for 4.
    EXPECT_EQ(2, m_Device->CountCalls("SetTextureParams"));
    Texture::SetAnisotropicFilteringMode(kAnisoForceEnable, false);
    EXPECT_EQ(4, m_Device->CountCalls("SetTextureParams"));
    int minAniso = 0, maxAniso = 0;
    Texture::GetGlobalAnisoLimits(minAniso, maxAniso);
    // Forcing moves the lower limit to 9, which is why a level of 4 comes out as 9 in the table of
    // the test above.
    EXPECT_EQ(9, minAniso);
    EXPECT_EQ(16, maxAniso);
}

TEST_F(TextureTest, OutOfRangeAnisoLimitsAreLoggedAndKept)
{
    // Has to exist before the limits are set, since it collects what is logged from then on.
    LogCapture log;
    Texture::SetGlobalAnisoLimits(0, 17);
    // Each bound is checked by itself: 0 breaks the lower one and 17 the upper one, giving two
    // messages in this order. The values are stored all the same.
    EXPECT_EQ((std::vector<std::string>{"gUserMinAniso < 1", "gUserMaxAniso > 16"}), log.GetMessages());
    int minAniso = 0, maxAniso = 0;
    Texture::GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(0, minAniso);
    EXPECT_EQ(17, maxAniso);
}

TEST_F(TextureTest, SettersReapplyOnlyOnChangeAndHandTheMipBiasToEntries)
{
    CountingTexture& texture = NewTexture();
    RecordingEntry entry;
    texture.AddSheetEntry(&entry);
    // These three values are the defaults of a new texture, so this also pins the defaults down.
    texture.SetFilterMode(kTexFilterBilinear);
    texture.SetWrapMode(kTexWrapRepeat);
    texture.SetMipMapBias(0.0f);
    EXPECT_EQ(0, m_Device->CountCalls("SetTextureParams")) << "defaults set again change nothing";

    texture.SetWrapMode(kTexWrapClamp);
    texture.SetMipMapBias(-0.5f);
    ASSERT_EQ(2, m_Device->CountCalls("SetTextureParams"));
    // The entry hears of the bias twice in all, the default 0 and then -0.5.
    EXPECT_EQ(std::vector<float>({0.0f, -0.5f}), entry.mipBiases);
    // The entry is a local and ends before the texture, which lives until TearDown, so it is
    // unregistered while both exist.
    texture.RemoveSheetEntry(&entry, entry.GetRegisteredIndex());
}

TEST_F(TextureTest, StoredColorSpaceReachesTheDeviceOnlyInLinearSpace)
{
    CountingTexture& texture = NewTexture();
    texture.SetStoredColorSpaceNoDirty(1);
    // Storing the colour space by this setter makes no device call of its own.
    EXPECT_EQ(0, m_Device->CountCalls("SetTextureParams"));
    EXPECT_EQ(0, texture.GetColorSpaceForDevice());
    // A negative answer counts as not linear, so the stored 1 is still held back.
    s_ColorSpace = -1;
    EXPECT_EQ(0, texture.GetColorSpaceForDevice()) << "no player settings yet";
    s_ColorSpace = kActiveColorSpaceLinear;
    EXPECT_EQ(1, texture.GetColorSpaceForDevice());
    texture.Reset();
    EXPECT_EQ(0, texture.GetStoredColorSpace());
}

TEST_F(TextureTest, RemovingAnEntryMovesTheLastIntoItsSlot)
{
    CountingTexture& texture = NewTexture();
    RecordingEntry entries[3];
    for (RecordingEntry& entry : entries)
        texture.AddSheetEntry(&entry);
    // Indices are handed out in the order of registration: 0, 1, 2.
    EXPECT_EQ(2, entries[2].GetRegisteredIndex());

    // Removal fills the gap with the last entry instead of shifting the rest. Entry 2 goes to slot
    // 1 and its own index must follow, because later removals pass that index.
    texture.RemoveSheetEntry(&entries[1], 1);
    EXPECT_EQ(2, texture.GetSheetEntryCount());
    EXPECT_EQ(&entries[2], texture.GetSheetEntry(1));
    EXPECT_EQ(1, entries[2].GetRegisteredIndex());
    EXPECT_EQ(nullptr, entries[1].GetRegisteredTexture());
    EXPECT_EQ(-1, entries[1].GetRegisteredIndex());

    texture.SetUVScale(0.5f, 0.25f);
    texture.NotifyUVScaleChanged();
    // Exactly one value arrives for the two calls above, so entries are told of a scale once and
    // not twice.
    EXPECT_EQ(std::vector<float>({5.25f}), entries[0].uvScales);
    EXPECT_TRUE(entries[1].uvScales.empty());
    texture.RemoveSheetEntry(&entries[0], 0);
    // Index 0 again: removing entry 0 moved entry 2 from slot 1 into slot 0.
    texture.RemoveSheetEntry(&entries[2], 0);
}

TEST_F(TextureTest, DestroyingATextureReleasesItsIDAndItsEntries)
{
    CountingTexture& texture = NewTexture();
    // Copied now because the texture no longer exists when the registry is asked for this ID
    // below.
    const TextureID id = texture.GetTextureID();
    EXPECT_NE(0, id);
    TextureIdRegistry::Insert(id, &texture);
    RecordingEntry entry;
    texture.AddSheetEntry(&entry);

    // Cleared before the destruction, or TearDown would destroy the same texture a second time.
    m_Textures.clear();
    DestroySingleObject(&texture);
    EXPECT_EQ(nullptr, TextureIdRegistry::Find(id));
    EXPECT_EQ(nullptr, entry.GetRegisteredTexture());
}

TEST_F(TextureTest, RegistryKeepsTheFirstTextureOfAnID)
{
    CountingTexture& first = NewTexture();
    CountingTexture& second = NewTexture();
    // The registry is process-wide and may hold other textures, so the test checks the growth and
    // not an absolute count.
    const int before = TextureIdRegistry::Count();
    TextureIdRegistry::Insert(first.GetTextureID(), &first);
    // A second insert under a taken ID is ignored; it neither replaces the first texture nor adds
    // to the count.
    TextureIdRegistry::Insert(first.GetTextureID(), &second);
    EXPECT_EQ(&first, TextureIdRegistry::Find(first.GetTextureID()));
    EXPECT_EQ(before + 1, TextureIdRegistry::Count());
    TextureIdRegistry::Erase(first.GetTextureID());
}

TEST_F(TextureTest, MasterTextureLimitReloadsChangedLimitsOnlyAndSkipsProceduralTextures)
{
    CountingTexture& plain = NewTexture();
    ProceduralTestTexture& procedural = NewTexture<ProceduralTestTexture>();
    Texture::SetProceduralTextureReloadCallback(RecordProceduralReload);
    // Reset after the callback is installed, so that -1 below proves it was not called.
    s_ProceduralUnload = s_ProceduralLoad = -1;

    Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit(), true);
    EXPECT_EQ(0, plain.uploads);
    EXPECT_EQ(-1, s_ProceduralLoad);

    // One step past the current limit is a real change: the plain texture is unloaded and uploaded
    // once. The procedural one is left alone, and the callback gets true for both arguments
    // instead.
    Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit() + 1, true);
    EXPECT_EQ(1, plain.unloads);
    EXPECT_EQ(1, plain.uploads);
    EXPECT_EQ(0, procedural.uploads);
    EXPECT_EQ(1, s_ProceduralUnload);
    EXPECT_EQ(1, s_ProceduralLoad);

    // Upload without unload: the plain texture goes to 2 uploads with its unloads still at 1, and
    // the callback now reports unload as 0.
    Texture::ReloadAll(false, true, false);
    EXPECT_EQ(1, plain.unloads);
    EXPECT_EQ(2, plain.uploads);
    EXPECT_EQ(1, procedural.uploads) << "a full reload includes procedural textures";
    EXPECT_EQ(0, s_ProceduralUnload);
    // The limit is static, so it is put back to 0 for the tests that follow.
    Texture::SetMasterTextureLimit(0, false);
}

TEST(GLTextureSettingsTest, ConsistencyClampsFilterAndWrap)
{
    // Filters are held to 0..2 and wraps to 0..1: -1 and -3 both become 0, filter 7 becomes 2 and
    // wrap 2 becomes 1, while the pair (2, 1) passes unchanged.
    struct Case {
        int filter, wrap, expectedFilter, expectedWrap;
    } cases[] = {{-1, -3, 0, 0}, {2, 1, 2, 1}, {7, 2, 2, 1}};
    for (const Case& c : cases) {
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_WrapMode = c.wrap;
        settings.CheckConsistency();
        EXPECT_EQ(c.expectedFilter, settings.m_FilterMode);
        EXPECT_EQ(c.expectedWrap, settings.m_WrapMode);
    }
}

TEST(GLTextureSettingsTest, TransfersFourFieldsInOrder)
{
    GLTextureSettings settings;
    settings.m_FilterMode = 2;
    settings.m_Aniso = 8;
    settings.m_MipBias = -0.25f;
    settings.m_WrapMode = 1;

    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer(kTransferNoFlags);
    writer.SetCacheWriter(sink);
    writer.Transfer(settings, "m_TextureSettings");
    // The bytes are only looked at after the writer has finished.
    writer.GetCachedWriter().FinishWriting();
    // Four fields of 4 bytes each, with no names or framing. This is an ASSERT because the copy
    // below would read past a shorter buffer.
    ASSERT_EQ(16u, bytes.size());
    int32_t words[4];
    std::memcpy(words, bytes.data(), sizeof(words));
    // Word 2 is skipped because it holds the bits of the float mip bias; the comparison at the end
    // covers it.
    EXPECT_EQ(2, words[0]);
    EXPECT_EQ(8, words[1]);
    EXPECT_EQ(1, words[3]);

    GLTextureSettings read;
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    reader.Transfer(read, "m_TextureSettings");
    reader.GetCachedReader().End();
    // Compares the structs byte by byte, so every field has to survive the round trip with
    // identical bits.
    EXPECT_EQ(0, std::memcmp(&settings, &read, sizeof(read)));
}
}  // namespace
