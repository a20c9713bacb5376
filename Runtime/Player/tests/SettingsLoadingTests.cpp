// The settings managers loaded from a built first data file: player settings with the mapped
// resolution and their checks, quality levels chosen through the preferences, the input axes'
// key names, build settings' levels, the fixed step, the colour space in force, and the audio
// session the sound system starts with; a level's texture quality reaches the textures,
// unreadable ones read again from their file.
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Objects/DefaultCursor.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"

#include <map>

namespace {

// Counts what the texture system would do.
class CountingTextureListener : public TextureQualityListener {
public:
    // Values are appended rather than overwritten, so a test can compare the complete list and
    // catch a repeated call as an extra element as well as a wrong value.
    void ApplyAnisoMode(int mode) override { anisoModes.push_back(mode); }
    void ReloadTexturesWithMasterLimit(int limit) override { reloads.push_back(limit); }
    std::vector<int> anisoModes;
    std::vector<int> reloads;
};

// Records the top mip levels each 2D upload leaves out and whether it had pixels.
class SkipRecordingDevice : public RecordingGfxDevice {
public:
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override
    {
        // The base class call comes first so the upload is still recorded as usual; this override
        // adds just the skip count.
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usage, colorSpace);
        // An upload without pixels is stored as -1, which no real skip count uses, so a 0 in the
        // list proves that pixel data arrived and that no top level was left out.
        skips.push_back(data != nullptr && dataSize > 0 ? skipMipLevels : -1);
    }
    std::vector<int> skips;
};

} // namespace

TEST_F(SettingsTest, TheStoredResolutionIsMappedOnReadOnly)
{
    struct Case {
        // A stored 2 loads as 0 and a stored 1 as 6, while 3 and 0 pass through unchanged. The
        // pairs 2 and 0 both end at 0, so the stored number can't be recovered from the loaded
        // one.
        int stored, loaded;
    } cases[] = {{2, 0}, {1, 6}, {3, 3}, {0, 0}};
    for (const Case& c : cases)
    {
        // The previous case's loaded settings hold the instance ID the new one is made under.
        Restart();
        PlayerSettings& stored = MakeInFile<PlayerSettings>("mainData", 1);
        stored.targetResolution = c.stored;
        // Both this value and the rendering path below are out of range on purpose. After loading,
        // the colour space 7 has become 1 and the rendering path -3 has become 0.
        stored.m_ActiveColorSpace = 7;
        stored.m_RenderingPath = -3;
        ASSERT_EQ("", WriteAndLoad({&stored}));
        PlayerSettings* settings = GetPlayerSettingsPtr();
        ASSERT_NE(nullptr, settings);
        EXPECT_EQ(c.loaded, settings->targetResolution) << c.stored;
        // Writing or describing the object leaves the live value alone.
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(*settings, bytes);
        TypeTree tree;
        GenerateTypeTree(*settings, tree);
        // Checking values that were already corrected must change nothing: a loaded 6 has to stay
        // 6 and not be mapped or clamped a second time.
        settings->CheckConsistency();
        EXPECT_EQ(c.loaded, settings->targetResolution) << c.stored;
        EXPECT_EQ(1, settings->m_ActiveColorSpace);
        EXPECT_EQ(0, settings->m_RenderingPath);
        EXPECT_EQ(&GetPlayerSettings(), settings);
    }
}

// The player settings' default cursor becomes the cursor record's default and current cursor:
// from the graphics start's post-initialise hook when they were loaded before a device existed,
// and as they are loaded when one exists.
TEST_F(SettingsTest, TheDefaultCursorReachesTheCursorRecord)
{
    for (bool withDevice : {false, true})
    {
        SCOPED_TRACE(withDevice ? "loaded with a device" : "loaded before the device");
        // The cursor record outlives a reload of the settings, so it is thrown away before each
        // pass. Otherwise the texture ID and the changed flag left by the first pass could satisfy
        // the second pass's checks.
        DestroyCursorRecord();
        Restart();
        if (withDevice)
            SetGfxDevice(new RecordingGfxDevice());
        Texture2D& cursor = MakeInFile<Texture2D>("mainData", 2);
        ASSERT_TRUE(cursor.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
        PlayerSettings& stored = MakeInFile<PlayerSettings>("mainData", 1);
        // The reference is made from the texture's instance ID, and both objects are written into
        // the same file below, so the loaded settings can resolve it to object 2 of mainData.
        stored.defaultCursor = PPtr<Texture2D>(cursor.GetInstanceID());
        stored.cursorHotspot = Vector2f(2.0f, 3.0f);
        ASSERT_EQ("", WriteAndLoad({&stored, &cursor}));
        // Without a device, loading must leave the record at texture 0, and the hook called here
        // does the transfer. With a device the hook is not called, so the checks below prove that
        // loading alone did it.
        if (!withDevice)
        {
            EXPECT_EQ(0, GetCursorRecord().defaultCursor.textureInstanceID) << "no device yet";
            CallPostInitializeClassHooks();
        }
        const CursorRecord& record = GetCursorRecord();
        EXPECT_EQ(IDOf("mainData", 2), record.defaultCursor.textureInstanceID);
        EXPECT_EQ(IDOf("mainData", 2), record.currentCursor.textureInstanceID);
        EXPECT_FLOAT_EQ(2.0f, record.defaultCursor.hotSpotX);
        EXPECT_FLOAT_EQ(3.0f, record.defaultCursor.hotSpotY);
        EXPECT_TRUE(record.changed);
        // The loaded objects go before the device is removed, since they were created while it was
        // in force. Removing it also matters to later tests that count on having no device, such
        // as the colour space one.
        Restart();
        SetGfxDevice(nullptr);
    }
    DestroyCursorRecord();
}

TEST_F(SettingsTest, AutorotationAnswersAndOrientationsOutOfRange)
{
    ASSERT_EQ("", BuildAndLoad("object 1 PlayerSettings\n allowedAutorotateToPortraitUpsideDown = false\n"
                               " allowedAutorotateToLandscapeLeft = false\n"));
    const PlayerSettings& settings = GetPlayerSettings();
    LogCapture log;
    // The two directions switched off in the data answer false at 1 and 3. The other two are not
    // named there and keep their default, which allows them.
    EXPECT_TRUE(settings.GetAutorotationAllowed(0));
    EXPECT_FALSE(settings.GetAutorotationAllowed(1));
    EXPECT_TRUE(settings.GetAutorotationAllowed(2));
    EXPECT_FALSE(settings.GetAutorotationAllowed(3));
    // The log is checked before the bad indices are tried, so a refusal of a valid orientation is
    // shown to be silent and the two messages below can come only from 4 and -1.
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_FALSE(settings.GetAutorotationAllowed(4));
    EXPECT_FALSE(settings.GetAutorotationAllowed(-1));
    EXPECT_EQ(std::vector<std::string>({"orientation out of range", "orientation out of range"}), log.GetMessages());
}

// The class's post-initialisation (the engine's graphics start) gives the loaded settings'
// cursor texture and hot spot to the cursor record; a setting without a texture changes nothing.
TEST_F(SettingsTest, TheDefaultCursorOfTheSettingsBecomesTheCursor)
{
    DestroyCursorRecord();
    ASSERT_EQ("", BuildAndLoad("object 1 PlayerSettings\n defaultCursor = ref(2)\n cursorHotspot = {x: 3, y: 4}\n"
                               "object 2 Texture2D\n m_Name = \"Pointer\"\n"));
    // The hook is called directly because no graphics start runs in this test. It must come after
    // the load, as it reads the settings that are loaded at that moment.
    PostInitializeClass_PlayerSettings();
    const CursorRecord& record = GetCursorRecord();
    Texture2D* texture = GetPlayerSettings().defaultCursor;
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(texture->GetInstanceID(), record.defaultCursor.textureInstanceID);
    EXPECT_EQ(texture->GetInstanceID(), record.currentCursor.textureInstanceID);
    EXPECT_EQ(3.0f, record.defaultCursor.hotSpotX);
    EXPECT_EQ(4.0f, record.defaultCursor.hotSpotY);
    EXPECT_TRUE(record.changed);
    // A fresh record is needed for the second half: with the first one kept, its changed flag and
    // texture ID would still be set and the test could not tell that a setting without a texture
    // does nothing.
    DestroyCursorRecord();

    ASSERT_EQ("", BuildAndLoad("object 1 PlayerSettings\n"));
    PostInitializeClass_PlayerSettings();
    EXPECT_FALSE(GetCursorRecord().changed);
    EXPECT_EQ(0, GetCursorRecord().defaultCursor.textureInstanceID);
    DestroyCursorRecord();
}

TEST_F(SettingsTest, TheColourSpaceIsUnknownBeforeLoadingAndGammaWithoutSRGB)
{
    InitializeManagerContext();
    // With the managers set up but no player settings loaded, the answer is -1, which callers can
    // tell apart from the real colour spaces 0 and 1.
    EXPECT_EQ(-1, GetActiveColorSpace());
    ASSERT_EQ("", BuildAndLoad("object 1 PlayerSettings\n m_ActiveColorSpace = 1\n"));
    // The test process has no graphics device, so none reads sRGB.
    EXPECT_EQ(0, GetActiveColorSpace());
}

namespace {
// The integer preferences the test's shell answers.
std::map<std::string, int> s_Preferences;
// The callback receives no context argument, so its answers have to come from the map at namespace
// scope. A missing key returns the caller's default, just as a preference that was never stored
// would.
int AnswerPreference(const char* key, int defaultValue)
{
    auto found = s_Preferences.find(key);
    return found != s_Preferences.end() ? found->second : defaultValue;
}
} // namespace

TEST_F(SettingsTest, TheQualityLevelComesFromThePreferencesWithinTheList)
{
    const PlayerShellCallbacks saved = GetPlayerShellCallbacks();
    // Starting from a copy of the current callbacks replaces just the integer lookup and leaves
    // the others working. The saved set is put back at the end so later tests do not read this
    // map.
    PlayerShellCallbacks shell = saved;
    shell.preferenceInt = AnswerPreference;
    SetPlayerShellCallbacks(shell);
    struct Case {
        bool hasKey;
        int key;
        int expected;
    } cases[] = {{false, 0, 3}, {true, -2, 0}, {true, 1, 1}, {true, 9, 5}};
    // Without a key the built-in default, index 3, stays in force. A stored -2 is raised to 0, 1
    // is taken as it is, and 9 is lowered to 5, the last of the six levels.
    for (const Case& c : cases)
    {
        s_Preferences.clear();
        // The preference has to be in the map before the load below, because the level is chosen
        // while the settings are loaded and a later change to the map would not be seen.
        if (c.hasKey)
            s_Preferences[kGraphicsQualityPreferenceKey] = c.key;
        // Made from code: the six built-in levels with "Good" in force.
        ASSERT_EQ("", BuildAndLoad("object 1 PlayerSettings\n"));
        QualitySettings* quality = GetQualitySettingsPtr();
        ASSERT_NE(nullptr, quality);
        ASSERT_EQ(6, quality->GetLevelCount());
        EXPECT_EQ(c.expected, quality->GetCurrentIndex()) << c.key;
    }
    // These two checks depend on the order of the cases: the last one, 9 limited to 5, leaves the
    // highest built-in level in force, with its anti-aliasing of 2.
    EXPECT_EQ("Fantastic", GetQualitySettings().GetCurrent().name);
    EXPECT_EQ(2, GetCurrentAntiAliasing(0));
    s_Preferences.clear();
    SetPlayerShellCallbacks(saved);
}

TEST_F(SettingsTest, LoadedQualityLevelsAreKeptInRange)
{
    ASSERT_EQ("", BuildAndLoad(R"(object 1 QualitySettings
  m_CurrentQuality = 7
  m_QualitySettings = [
    {name: "A", antiAliasing: 3, shadowCascades: 3, blendWeights: 0, pixelLightCount: -4, lodBias: -1},
    {name: "B", antiAliasing: 5, shadowCascades: 0, blendWeights: 9, textureQuality: 40, maximumLODLevel: 9},
    {name: "C", antiAliasing: 16, shadowCascades: 9, shadows: 5, shadowDistance: -2, vSyncCount: 3},
    {name: "D", antiAliasing: 1, shadowCascades: 4, anisotropicTextures: -1, particleRaycastBudget: -5}]
)"));
    QualitySettings& quality = GetQualitySettings();
    quality.CheckConsistency();
    ASSERT_EQ(4, quality.GetLevelCount());
    // The stored index 7 is past the end of a list of four, so it ends at 3, the last valid index.
    EXPECT_EQ(3, quality.GetCurrentIndex());
    struct Expected {
        int antiAliasing, shadowCascades, blendWeights;
    // Fields not given keep those of the built-in level at the same index.
    } expected[] = {{2, 2, 1}, {4, 1, 4}, {8, 4, 2}, {0, 4, 2}};
    // Anti-aliasing drops to the next lower supported count: 3 gives 2, 5 gives 4, 16 gives 8 and
    // 1 gives 0. Cascades go from 3 to 2, from 0 to 1 and from 9 to 4. Blend weights go from 0 to
    // 1 and from 9 to 4; levels C and D name none and show the built-in 2.
    for (int i = 0; i < 4; ++i)
    {
        const QualitySetting& level = quality.m_QualitySettings[size_t(i)];
        EXPECT_EQ(expected[i].antiAliasing, level.antiAliasing) << i;
        EXPECT_EQ(expected[i].shadowCascades, level.shadowCascades) << i;
        EXPECT_EQ(expected[i].blendWeights, level.blendWeights) << i;
    }
    // The remaining fields are held at the nearest end of their range: pixel lights -4 and LOD
    // bias -1 become 0, texture quality 40 becomes 10, maximum LOD level 9 becomes 7, and shadows
    // 5 and vSync 3 both become 2.
    EXPECT_EQ(0, quality.m_QualitySettings[0].pixelLightCount);
    EXPECT_FLOAT_EQ(0.0f, quality.m_QualitySettings[0].lodBias);
    EXPECT_EQ(10, quality.m_QualitySettings[1].textureQuality);
    EXPECT_EQ(7, quality.m_QualitySettings[1].maximumLODLevel);
    EXPECT_EQ(2, quality.m_QualitySettings[2].shadows);
    EXPECT_FLOAT_EQ(0.0f, quality.m_QualitySettings[2].shadowDistance);
    EXPECT_EQ(2, quality.m_QualitySettings[2].vSyncCount);
    EXPECT_EQ(0, quality.m_QualitySettings[3].anisotropicTextures);
    // The particle raycast budget is the exception: it has no lower limit here, so the negative
    // value survives the check.
    EXPECT_EQ(-5, quality.m_QualitySettings[3].particleRaycastBudget);
}

TEST_F(SettingsTest, ALevelTheListAddsStartsFromANewLevelsValues)
{
    // Six built-in levels are kept; the seventh is new and names two fields.
    ASSERT_EQ("", BuildAndLoad(R"(object 1 QualitySettings
  m_QualitySettings = [{}, {}, {}, {}, {}, {name: "Ultra"}, {name: "Custom", pixelLightCount: 8}]
)"));
    QualitySettings& quality = GetQualitySettings();
    ASSERT_EQ(7, quality.GetLevelCount());
    EXPECT_EQ("Ultra", quality.m_QualitySettings[5].name);
    // Naming a level changes just its name. The anti-aliasing was not given, so it must still
    // equal that of the built-in level at index 5.
    EXPECT_EQ(QualitySettings::GetBuiltinLevel(5).antiAliasing, quality.m_QualitySettings[5].antiAliasing);
    const QualitySetting added = quality.m_QualitySettings[6];
    // A default-constructed level serves as the reference, so the comparisons below follow the
    // defaults if they change. Index 6 has no built-in level to inherit from, which is why these
    // defaults apply.
    const QualitySetting fresh;
    EXPECT_EQ("Custom", added.name);
    EXPECT_EQ(8, added.pixelLightCount);
    EXPECT_EQ(fresh.shadowProjection, added.shadowProjection);
    EXPECT_EQ(fresh.shadowCascades, added.shadowCascades);
    EXPECT_FLOAT_EQ(fresh.shadowDistance, added.shadowDistance);
    EXPECT_EQ(fresh.blendWeights, added.blendWeights);
    EXPECT_EQ(fresh.textureQuality, added.textureQuality);
    EXPECT_FLOAT_EQ(fresh.lodBias, added.lodBias);
    EXPECT_EQ(fresh.particleRaycastBudget, added.particleRaycastBudget);
}

TEST_F(SettingsTest, AnEmptyLevelListGetsTheGoodLevel)
{
    ASSERT_EQ("", BuildAndLoad("object 1 QualitySettings\n m_QualitySettings = []\n m_CurrentQuality = 2\n"));
    QualitySettings& quality = GetQualitySettings();
    ASSERT_EQ(1, quality.GetLevelCount());
    EXPECT_EQ("Good", quality.GetCurrent().name);
    // The stored index 2 has no meaning once the empty list is replaced by a single level, so it
    // is brought down to 0. Without that, asking for the current level would read past the end.
    EXPECT_EQ(0, quality.GetCurrentIndex());
    EXPECT_FLOAT_EQ(40.0f, quality.GetCurrentShadowDistance());
}

TEST_F(SettingsTest, ApplyingALevelPushesOnlyChangedValues)
{
    // The values last pushed are kept outside the settings object. They are reset before the test
    // so that an earlier test's values cannot suppress a push, and again after it so that this
    // test's values do not affect the next.
    ResetTextureQualityStateForTests();
    CountingTextureListener textures;
    LODSettingsRecord lod;
    SetTextureQualityListener(&textures);
    SetLODSettingsRecord(&lod);
    ASSERT_EQ("", BuildAndLoad(R"(object 1 QualitySettings
  m_CurrentQuality = 0
  m_StrippedMaximumLODLevel = 2
  m_QualitySettings = [{name: "Low", textureQuality: 2, anisotropicTextures: 1, maximumLODLevel: 1, lodBias: 0.5}]
)"));
    QualitySettings& quality = GetQualitySettings();
    quality.ApplySettings();
    // The second call repeats the same level, so it must add nothing: the lists below hold one
    // entry each, which would be two if unchanged values were pushed again.
    quality.ApplySettings();
    EXPECT_EQ(std::vector<int>({1}), textures.anisoModes);
    EXPECT_EQ(std::vector<int>({2}), textures.reloads);
    EXPECT_FLOAT_EQ(0.5f, lod.lodBias);
    // In play mode the stripped floor wins over the level's ceiling.
    EXPECT_EQ(2, lod.maximumLODLevel);
    // The listener and the LOD record are locals registered by pointer, so both must be
    // unregistered before the test returns or later quality changes would use dead stack objects.
    SetTextureQualityListener(nullptr);
    SetLODSettingsRecord(nullptr);
    ResetTextureQualityStateForTests();
}

TEST_F(SettingsTest, ALevelsTextureQualityReachesTexturesAndUnreadableOnesAreReadAgainFromTheirFile)
{
    SkipRecordingDevice* device = new SkipRecordingDevice();
    SetGfxDevice(device);
    {
        Texture2D& stored = MakeInFile<Texture2D>("sharedassets0.assets", 1);
        // The texture needs mip levels for this test: dropping the top one of an 8 by 8 texture
        // still leaves a 4 by 4 level to upload.
        ASSERT_TRUE(stored.InitTexture(8, 8, kTexFormatRGBA32, kTextureCreateMipMaps, 1, 0));
        stored.SetIsReadable(false);
        ASSERT_TRUE(Write("sharedassets0.assets", {&stored}));
    }
    ASSERT_EQ("", BuildAndLoad(R"(object 1 QualitySettings
  m_CurrentQuality = 0
  m_QualitySettings = [{name: "Full", textureQuality: 0, anisotropicTextures: 1}, {name: "Half", textureQuality: 1, anisotropicTextures: 0}]
)"));
    // Converting the reference to a pointer loads the texture on demand. This happens after the
    // quality settings are loaded, so the first upload is made with level "Full" in force and
    // skips nothing.
    Texture2D* texture = PPtr<Texture2D>(IDOf("sharedassets0.assets", 1));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(std::vector<int>({0}), device->skips) << "uploaded whole when loaded";
    EXPECT_EQ(nullptr, texture->GetRawImageData()) << "an unreadable texture keeps no pixels";
    // The filter is changed on the live texture and not in the file. When the pixels are read
    // again below, a reload that also took the stored sampler settings would lose this value.
    texture->GetWritableSettings().m_FilterMode = kTexFilterNearest;

    QualitySettings& quality = GetQualitySettings();
    quality.m_CurrentQuality = 1;
    // Setting the index alone has no effect on textures; this call pushes the level's values. The
    // limit goes from 0 to 1, and as the texture kept no pixels, the second upload has to get them
    // from the file.
    quality.ApplySettings();
    EXPECT_EQ(1, Texture::GetMasterTextureLimit());
    EXPECT_EQ(int(kAnisoDisable), Texture::GetAnisotropicFilteringMode());
    EXPECT_EQ(std::vector<int>({0, 1}), device->skips) << "read again from its file and uploaded without its top level";
    EXPECT_EQ(kTexFilterNearest, texture->GetSettings().m_FilterMode) << "the sampler settings it had";
    EXPECT_EQ(nullptr, texture->GetRawImageData());

    // The texture limit and the anisotropic mode are static and outlast this test, so the first
    // level is applied again to bring the limit back to 0.
    quality.m_CurrentQuality = 0;
    quality.ApplySettings();
    Restart();
    SetGfxDevice(nullptr);
}

TEST_F(SettingsTest, AxisButtonsTravelAsExactKeyNames)
{
    ASSERT_EQ("", BuildAndLoad(R"(object 1 InputManager
  m_Axes = [{m_Name: "Fire", positiveButton: "joystick 3 button 5", negativeButton: "left ctrl",
             altPositiveButton: "mouse 1", gravity: 2, sensitivity: 4, type: 0},
            {m_Name: "Look", type: 2, axis: 3, joyNum: 2, dead: 0.1, invert: true}]
)"));
    InputManager* input = GetInputManagerPtr();
    ASSERT_NE(nullptr, input);
    ASSERT_EQ(2u, input->GetAxes().size());
    const InputAxis& fire = input->GetAxes()[0];
    // The data holds key names and the loaded axis holds codes: "joystick 3 button 5" becomes 395,
    // "left ctrl" 306 and "mouse 1" 324.
    EXPECT_EQ(395, fire.positiveButton);
    EXPECT_EQ(306, fire.negativeButton);
    EXPECT_EQ(324, fire.altPositiveButton);
    EXPECT_FLOAT_EQ(4.0f, fire.sensitivity);
    const InputAxis& look = input->GetAxes()[1];
    EXPECT_EQ(2, look.joyNum);
    EXPECT_EQ(3, look.axis);
    EXPECT_TRUE(look.invert);

    // A code without a name is written as the empty name and reads back as no key.
    input->GetAxes()[0].positiveButton = 37;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*input, bytes);
    InputManager copy(kMemBaseObject);
    ReadObjectFromVector(copy, bytes);
    ASSERT_EQ(2u, copy.GetAxes().size());
    EXPECT_EQ(0, copy.GetAxes()[0].positiveButton);
    // The neighbouring button still reads as 324, which shows that the empty name was written as a
    // proper string and did not shift the fields after it.
    EXPECT_EQ(324, copy.GetAxes()[0].altPositiveButton);
    EXPECT_EQ("Look", copy.GetAxes()[1].m_Name);
}

TEST_F(SettingsTest, AStoredKeyNameInAnotherLetterCaseIsNoKey)
{
    InputManager& stored = MakeInFile<InputManager>("mainData", 1);
    stored.GetAxes().resize(1);
    stored.GetAxes()[0].m_Name = "Fire";
    stored.GetAxes()[0].positiveButton = KeyNameToCode("left ctrl");
    stored.GetAxes()[0].negativeButton = KeyNameToCode("space");
    ASSERT_EQ("", WriteAndLoad({&stored}));
    // Rewrite the stored name "left ctrl" as "Left Ctrl" in the file's bytes.
    std::vector<uint8_t> bytes = ReadBytes("mainData");
    std::string text(bytes.begin(), bytes.end());
    size_t at = text.find("left ctrl");
    ASSERT_NE(std::string::npos, at);
    // The replacement letters are the first character and the one at offset 5, after "left" and
    // the space. Overwriting in place keeps the name's length, so the sizes and offsets stored in
    // the file remain valid.
    bytes[at] = 'L';
    bytes[at + 5] = 'C';
    WriteBytes("mainData", bytes);
    ASSERT_EQ("", Load());
    InputManager& input = GetInputManager();
    ASSERT_EQ(1u, input.GetAxes().size());
    EXPECT_EQ(0, input.GetAxes()[0].positiveButton);
    // The second button was not altered and must still load, so the 0 above comes from the letter
    // case and not from a file damaged by the edit.
    EXPECT_EQ(KeyNameToCode("space"), input.GetAxes()[0].negativeButton);
}

TEST_F(SettingsTest, BuildSettingsNameLevelsAndTheirDataFiles)
{
    ASSERT_EQ("", BuildAndLoad(R"(object 1 BuildSettings
  levels = ["Assets/Scenes/Menu.scene", "Assets/Game.scene", "Other/Game.scene", "Assets/NoExtension"]
  m_Version = "2.1.3f4"
)"));
    BuildSettings& build = GetBuildSettings();
    EXPECT_EQ(4, build.GetLevelCount());
    // The first level lives in mainData and the others are numbered from zero after it, so index 3
    // gives level2. An index outside the list gives an empty name.
    EXPECT_EQ("mainData", build.GetLevelFileName(0));
    EXPECT_EQ("level0", build.GetLevelFileName(1));
    EXPECT_EQ("level2", build.GetLevelFileName(3));
    EXPECT_EQ("", build.GetLevelFileName(4));
    EXPECT_EQ("", build.GetLevelFileName(-1));
    // Names are compared without folder, extension or letter case. Two levels are called Game, at
    // 1 and 2, and the lookup returns the first.
    EXPECT_EQ(1, build.GetLevelIndexByName("game"));
    EXPECT_EQ(0, build.GetLevelIndexByName("MENU"));
    EXPECT_EQ(-1, build.GetLevelIndexByName("Missing"));
    EXPECT_EQ("NoExtension", build.GetLevelName(3));
    EXPECT_EQ("", build.GetLevelName(9));
    EXPECT_EQ(0x02138004u, build.GetNumericVersion());
}

TEST_F(SettingsTest, ABuildWithoutLevelsHasOneUnnamedLevel)
{
    ASSERT_EQ("", BuildAndLoad("object 1 BuildSettings\n"));
    BuildSettings& build = GetBuildSettings();
    // Loaded settings with an empty list are given one level with an empty name, so mainData can
    // still be addressed as level 0.
    EXPECT_EQ(1, build.GetLevelCount());
    EXPECT_EQ("", build.GetLevelName(0));
    EXPECT_EQ("mainData", build.GetLevelFileName(0));
    EXPECT_EQ(&build, GetBuildSettingsIfLoaded());
}

TEST_F(SettingsTest, TheTimeSettingsAreCheckedWhenTheyAwake)
{
    TimeManager& stored = MakeInFile<TimeManager>("mainData", 1);
    stored.SetFixedDeltaTime(0);
    stored.SetMaximumAllowedTimestep(0.00001f);
    stored.SetTimeScale(0.5f);
    ASSERT_EQ("", WriteAndLoad({&stored}));
    TimeManager& time = GetTimeManager();
    // The stored step of 0 and the maximum of 0.00001 are both below the smallest value allowed
    // and come back as 0.0001. The time scale is valid and passes unchanged.
    EXPECT_FLOAT_EQ(0.0001f, time.GetFixedDeltaTime());
    EXPECT_FLOAT_EQ(0.0001f, time.GetMaximumAllowedTimestep());
    EXPECT_FLOAT_EQ(0.5f, time.GetTimeScale());
    // The inverse must be worked out from the corrected step, 1 / 0.0001 = 10000; taken from the
    // stored 0 it would be a division by zero.
    EXPECT_FLOAT_EQ(10000.0f, time.GetFixedTime().inverseDeltaTime);
}

// The audio manager starts its sound system with the session the loaded player settings ask for:
// recording first, else the game's music alone, else mixed with the music the device plays.
TEST_F(SettingsTest, TheSoundSystemStartsWithTheAudioSessionOfThePlayerSettings)
{
    struct Case {
        bool prepareForRecording, overrideMusic;
        int category;
        bool mixWithOthers;
    } cases[] = {{false, false, 1, true}, {false, true, 2, false}, {true, false, 4, true}, {true, true, 4, false}};
    // The two settings act separately on mixing: recording selects category 4 whatever the music
    // setting says, yet overriding the music still turns mixing off, so the last case gives 4 with
    // false.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.prepareForRecording << " " << c.overrideMusic);
        Restart();
        PlayerSettings& player = MakeInFile<PlayerSettings>("mainData", 1);
        player.prepareIOSForRecording = c.prepareForRecording;
        player.overrideIPodMusic = c.overrideMusic;
        AudioManager& audio = MakeInFile<AudioManager>("mainData", 2);
        // Both managers go into the same file, because the audio manager needs the player
        // settings' values at the moment it starts the sound system.
        ASSERT_EQ("", WriteAndLoad({&player, &audio}));
        AudioManager* loaded = GetAudioManagerIfExists();
        ASSERT_NE(nullptr, loaded);
        ASSERT_NE(nullptr, loaded->GetFMODSystem());
        EXPECT_EQ(c.category, loaded->GetSessionDriverData().sessionCategory);
        EXPECT_FALSE(loaded->GetSessionDriverData().forceSpeakerOutput);
        EXPECT_EQ(c.mixWithOthers, loaded->GetSessionDriverData().forceMixWithOthers);
    }
}
