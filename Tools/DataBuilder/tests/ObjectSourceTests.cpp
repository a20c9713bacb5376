// Objects made from files beside the description: textures from PNG files, clips from WAV
// files, fonts from font files, byte arrays, and the resource paths that list them; and the
// files that are refused.
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/tests/DamagedWaveFiles.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/tests/DamagedFontFiles.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/tests/DataBuilderClassesTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared fixture for the tests below. Each test writes its source files with Write, bakes a
// description with BuildText, then either compares the error text or restarts and loads the baked
// objects back. File names given to both helpers are relative to the folder that DataPath names.
class ObjectSourceTest : public DataBuilderClassesTest {
protected:
    // Creates the parent folders first, so a test can name "Files/area.png" without preparing
    // "Files". The ASSERT macros return from this helper only: after a failed write the calling
    // test runs on, with the failure recorded. Several tests write one name again and again and
    // count on the new bytes replacing the old.
    void Write(const char* name, const std::string& bytes)
    {
        ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathComponent(DataPath(name))));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), DataPath(name)));
    }

    // Builds the description text (written beside the files) into Data; the error, empty on success.
    std::string BuildText(const std::string& text, const char* output = "Data")
    {
        // The text lands in the DataPath folder, so a name such as "Files/area.png" inside it is
        // found next to it.
        Write("scene.txt", text);
        // The builder lives only for this call, so the objects it made are gone before a test
        // calls Restart. The error is copied into the returned string before the builder is
        // destroyed.
        DataBuilder builder;
        return builder.BuildFromFile(DataPath("scene.txt"), DataPath(output)) ? std::string() : builder.GetError();
    }
};

// A 3 x 2 PNG of distinct RGBA pixels, encoded by the engine.
/// The RGBA pixels of a 3 x 2 image, bottom row first.
std::vector<uint8_t> AreaPixels()
{
    std::vector<uint8_t> pixels(3 * 2 * 4);
    // The cast wraps modulo 256: byte 14 is 241 and byte 15 is 258 - 256 = 2. Because 17 is odd,
    // none of the 24 values repeats, so a swapped channel, row or pixel shows up in a comparison.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(17 * i + 3);
    return pixels;
}

std::string MakePNG()
{
    std::vector<uint8_t> pixels = AreaPixels();
    // The image points into the local vector with rows of 3 * 4 = 12 bytes, so the vector has to
    // outlive the encoding.
    PixelImage image(3, 2, 3 * 4, kTexFormatRGBA32, pixels.data());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(EncodeImageToPNG(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

// Writes the low `bytes` bytes of the value, least significant first, as RIFF headers need:
// Little(22050, 4) gives 22 56 00 00 in hex. Higher bits are dropped when `bytes` is less than 4.
std::string Little(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A WAV file: the format chunk's tag, channels and bits, then `samples` bytes of data.
std::string MakeWave(uint16_t tag, uint16_t channels, uint16_t bits, const std::string& samples)
{
    const uint32_t rate = 22050;
    // These six fields add up to 16 bytes. For mono 16-bit sound they give 22050 * 1 * 16 / 8 =
    // 44100 bytes a second and a block of 2 bytes.
    std::string format = Little(tag, 2) + Little(channels, 2) + Little(rate, 4) +
                         Little(rate * channels * bits / 8, 4) + Little(channels * bits / 8, 2) + Little(bits, 2);
    std::string body = "WAVEfmt " + Little(uint32_t(format.size()), 4) + format;
    // Empty samples leave out the whole data chunk, not just its contents; the test of a WAV file
    // without samples uses this.
    if (!samples.empty())
        body += "data" + Little(uint32_t(samples.size()), 4) + samples;
    // The RIFF size counts what follows the first 8 bytes. With 6 bytes of samples the body is 28
    // + 14 = 42 bytes and the file 50.
    return "RIFF" + Little(uint32_t(body.size()), 4) + body;
}

// A file that can't be opened gives an empty string, not an error. Callers therefore check a
// baseline for emptiness, or two missing files would compare as equal.
std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The suffixes after a class come in either order: the texture has resource before image, the clip
// has sound before resource. The m_Container entry refers to an object of a file that is described
// further down, and the font alone among the objects of resources.assets has no resource path.
const char* const kSources = R"(
file "mainData"
  object 1 ResourceManager
    m_Container = [{first: "zz/kept", second: ref("resources.assets", 5)}]
file "resources.assets"
  object 2 Texture2D resource("Pictures/Area") image("Files/area.png")
    m_Name = "Area"
  object 3 AudioClip sound("Files/click.wav") resource("Sounds/Click")
    m_Name = "Click"
    m_3D = false
  object 4 Font font("Files/face.ttf", 32)
    m_Name = "Face"
  object 5 TextAsset resource("Texts/Raw")
    m_Name = "Raw"
    m_Script = bytes("Files/click.wav")
)";

} // namespace

TEST_F(ObjectSourceTest, TexturesClipsAndFontsAreMadeFromTheirFilesAndListedAsResources)
{
    const std::string png = MakePNG();
    const std::string samples("\x01\x02\x03\x04\xfe\xff", 6);
    const std::string wave = MakeWave(1, 1, 16, samples);
    const std::string face = ReadWhole(ORVEL_TEST_FONT_FILE);
    ASSERT_FALSE(face.empty()) << ORVEL_TEST_FONT_FILE;
    Write("Files/area.png", png);
    Write("Files/click.wav", wave);
    Write("Files/face.ttf", face);
    ASSERT_EQ("", BuildText(kSources));
    // What follows has to come from the baked files, so the state left by the build is dropped
    // first and the output folder becomes the current one.
    Restart();
    SetCurrentDirectory(DataPath("Data"));

    // The texture holds the PNG's pixels as RGBA32, which the devices upload as it is (the
    // engine's decoder gives ARGB32).
    LogCapture log;
    Texture2D* texture = PPtr<Texture2D>(IDOf("resources.assets", 2));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Area", texture->GetName());
    EXPECT_EQ(3, texture->GetDataWidth());
    EXPECT_EQ(2, texture->GetDataHeight());
    EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureFormat());
    const std::vector<uint8_t> pixels = AreaPixels();
    // The size is asserted before memcmp, which reads 3 * 2 * 4 = 24 bytes and would run past a
    // smaller image.
    ASSERT_EQ(int(pixels.size()), texture->GetCompleteImageSize());
    ASSERT_NE(nullptr, texture->GetRawImageData());
    EXPECT_EQ(0, std::memcmp(pixels.data(), texture->GetRawImageData(), pixels.size()));

    AudioClip* clip = PPtr<AudioClip>(IDOf("resources.assets", 3));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(FMOD_SOUND_TYPE_WAV, clip->GetType());
    EXPECT_EQ(FMOD_SOUND_FORMAT_PCM16, clip->GetFormat());
    EXPECT_FALSE(clip->Is3D()) << "fields after the source still apply";
    // The clip keeps the complete WAV file, headers included, and not just the 6 bytes of samples.
    EXPECT_EQ(wave, std::string(clip->GetAudioData().begin(), clip->GetAudioData().end()));

    // DejaVu Sans: 2048 units an em, ascender 1901, line height 2384.
    Font* font = PPtr<Font>(IDOf("resources.assets", 4));
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(32, font->GetFontSize());
    // Font units scale by size over em: 1901 * 32 / 2048 = 29.703 for the ascent and 2384 * 32 /
    // 2048 = 37.25 for the line spacing.
    EXPECT_NEAR(1901.0f * 32 / 2048, font->GetAscent(), 1e-3);
    EXPECT_NEAR(2384.0f * 32 / 2048, font->GetLineSpacing(), 1e-3);
    ASSERT_EQ(1u, font->GetFontNames().size());
    EXPECT_STREQ("DejaVu Sans", font->GetFontNames()[0].c_str());
    EXPECT_EQ(face.size(), font->GetFontData().size());

    ResourceManager* resources = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, resources);
    // "sounds/click" was described as "Sounds/Click", so this also checks that lookup ignores
    // case. Object 5 is reached by two paths: its own resource suffix and the entry written by
    // hand in m_Container, which the build has to keep beside the three it adds.
    const struct {
        const char* path;
        int32_t pathID;
    } listed[] = {{"Pictures/Area", 2}, {"sounds/click", 3}, {"Texts/Raw", 5}, {"zz/kept", 5}};
    for (const auto& entry : listed)
    {
        ResourceManager::range range = resources->GetPathRange(entry.path);
        // Equal ends mean that nothing is listed under the path, and range.first must not be
        // dereferenced then.
        ASSERT_NE(range.first, range.second) << entry.path;
        EXPECT_EQ(IDOf("resources.assets", entry.pathID), range.first->second.GetInstanceID()) << entry.path;
    }
    EXPECT_EQ(4u, resources->GetContainer().size()) << "the font names no resource path";
    EXPECT_TRUE(log.GetMessages().empty());
}

TEST_F(ObjectSourceTest, FilesThatAreNotWhatTheirObjectNeedsFailTheBuildAndLeaveTheOutput)
{
    const std::string png = MakePNG();
    Write("Files/area.png", png);
    Write("Files/text.png", "plain text");
    // Half of the PNG still begins with the PNG signature, so it gets past the check that refuses
    // text.png and fails in decoding instead.
    Write("Files/cut.png", png.substr(0, png.size() / 2));
    Write("Files/click.wav", MakeWave(1, 1, 16, "\x01\x02"));
    // Tag 3 marks floating-point samples in a WAV file; tag 1, used for the other files, marks
    // PCM.
    Write("Files/float.wav", MakeWave(3, 1, 32, "\x01\x02\x03\x04"));
    Write("Files/silent.wav", MakeWave(1, 2, 16, ""));
    Write("Files/odd.wav", MakeWave(1, 1, 12, "\x01\x02"));
    std::string longChunk = MakeWave(1, 1, 16, "\x01\x02");
    // Without its last byte the data chunk still claims 2 bytes while just 1 is left.
    longChunk.resize(longChunk.size() - 1);
    Write("Files/long.wav", longChunk);
    Write("Files/face.ttf", "not a font");
    // Each error is matched as a part of the message, so an entry may leave out the line and
    // object in front. The entries cover both mistakes in the description's syntax and files with
    // the wrong contents.
    const struct {
        const char* object;
        const char* error;
    } cases[] = {
        {"object 2 Texture2D image(\"Files/missing.png\")", "line 3: image(\"Files/missing.png\"): can not read"},
        {"object 2 Texture2D image(\"../area.png\")", "the file name is not a relative path inside the description's folder"},
        {"object 2 Texture2D image(\"Files/text.png\")", "line 3: object 2 (Texture2D) of 'resources.assets': 'Files/text.png' is not a PNG file"},
        {"object 2 Texture2D image(\"Files/cut.png\")", "'Files/cut.png' is a PNG file that can not be decoded"},
        {"object 2 AudioClip image(\"Files/area.png\")", "'Files/area.png' can only make a Texture2D"},
        {"object 2 AudioClip sound(\"Files/area.png\")", "'Files/area.png' is not a WAV file"},
        {"object 2 AudioClip sound(\"Files/float.wav\")", "'Files/float.wav' is a WAV file that does not hold PCM samples"},
        {"object 2 AudioClip sound(\"Files/silent.wav\")", "'Files/silent.wav' is a WAV file without samples"},
        {"object 2 AudioClip sound(\"Files/odd.wav\")", "'Files/odd.wav' is a WAV file with 12-bit samples"},
        {"object 2 AudioClip sound(\"Files/long.wav\")", "'Files/long.wav' is a WAV file whose chunk 'data' runs past its end"},
        {"object 2 Font font(\"Files/face.ttf\", 16)", "'Files/face.ttf' is not a font file"},
        {"object 2 Font font(\"Files/face.ttf\")", "line 3: expected ',' and the size in pixels after the file name of a font"},
        {"object 2 Font font(\"Files/face.ttf\", 0)", "line 3: a font's size is a whole number of pixels from 1 to 512"},
        {"object 2 Texture2D image(\"Files/area.png\") image(\"Files/area.png\")", "line 3: the object is made from two files"},
        {"object 2 Texture2D resource(\"a\") resource(\"b\")", "line 3: the object has two resource paths"},
        {"object 2 Texture2D resource(\"\")", "line 3: a resource path is not empty"},
    };
    // A good build comes first to give the output that each refused build must leave untouched.
    ASSERT_EQ("", BuildText("file \"resources.assets\"\n  object 2 Texture2D image(\"Files/area.png\")\n"));
    const std::string before = ReadWhole(DataPath("Data/resources.assets"));
    ASSERT_FALSE(before.empty());
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.object);
        const std::string error = BuildText("file \"resources.assets\"\n\n  " + std::string(testCase.object) + "\n");
        EXPECT_NE(std::string::npos, error.find(testCase.error)) << error;
        EXPECT_EQ(before, ReadWhole(DataPath("Data/resources.assets"))) << "the output folder stays as it was";
    }
    // A resource path needs a ResourceManager to list it.
    EXPECT_EQ("line 2: object 2 (Texture2D) of 'resources.assets': it names the resource path \"Pictures/Area\", but "
              "the description holds no ResourceManager to list it",
              BuildText("file \"resources.assets\"\n  object 2 Texture2D resource(\"Pictures/Area\")\n"));
    // A field may still carry a suffix's name.
    SceneDescription description;
    std::string error;
    // What follows the word decides its meaning: `resource = 1` is a field, while `resource("a")`
    // is a suffix. The text also shows that a file, its object and the fields can share one line.
    ASSERT_TRUE(ParseSceneDescription("file \"a\" object 1 Thing resource = 1 image = 2", description, error)) << error;
    EXPECT_NE(nullptr, description.files[0].objects[0].fields.FindField("image"));
    EXPECT_TRUE(description.files[0].objects[0].resourcePath.empty());
}

TEST_F(ObjectSourceTest, DamagedCopiesOfARealWaveFileAreRefusedAtBakeTime)
{
    // The file comes from the sox tool, so the test fails here when sox makes none.
    const std::string real = DamagedWaveFiles::MakeWithSox(DataPath("real.wav"));
    ASSERT_FALSE(real.empty()) << "sox made no WAV file";
    Write("Files/real.wav", real);
    ASSERT_EQ("", BuildText("file \"resources.assets\"\n  object 2 AudioClip sound(\"Files/real.wav\")\n"));
    const std::string before = ReadWhole(DataPath("Data/resources.assets"));
    const std::string range = " Hz (a clip plays 1 to 8 channels at 1000 to 1000000 Hz)";
    // Keyed by the name of the damage. The lookup below uses at(), which throws for a name without
    // an entry, so a damage added to FormatDamages needs its message here. The rates are printed
    // unsigned: 0xFFFFFFFF reads 4294967295, not -1. An extensible tag keeps the real sample
    // format in an extension after the first 16 bytes, which a 16-byte chunk doesn't have.
    const std::map<std::string, std::string> errors = {
        {"extensible tag on a short chunk", "is a WAV file whose extensible format chunk is 16 bytes, too short to name its sample format"},
        {"rate 0", "is a WAV file with 1 channels at 0" + range},
        {"rate 0x7FFFFFFF", "is a WAV file with 1 channels at 2147483647" + range},
        {"rate 0xFFFFFFFF", "is a WAV file with 1 channels at 4294967295" + range},
    };
    for (const DamagedWaveFiles::Damage& damage : DamagedWaveFiles::FormatDamages())
    {
        SCOPED_TRACE(damage.name);
        Write("Files/damaged.wav", DamagedWaveFiles::Damaged(real, damage));
        EXPECT_EQ("line 2: object 2 (AudioClip) of 'resources.assets': 'Files/damaged.wav' " + errors.at(damage.name),
                  BuildText("file \"resources.assets\"\n  object 2 AudioClip sound(\"Files/damaged.wav\")\n"));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(before == ReadWhole(DataPath("Data/resources.assets"))) << "the output stays as it was";
    }
}

// Debian's alsa-utils sounds with one header field made to disagree with the others: the bake
// refuses what the player's load refuses and warns of what it warns of, in the same words; a
// refused file leaves the output as it was, a taken one is baked as it is.
TEST_F(ObjectSourceTest, WaveFilesWhoseFieldsDisagreeAreRefusedOrWarnedOfAtBakeTime)
{
    // The intact sound and all its altered copies are written under this one name, so the same
    // description serves every build.
    const std::string description = "file \"resources.assets\"\n  object 2 AudioClip sound(\"Files/damaged.wav\")\n";
    const std::string where = "line 2: object 2 (AudioClip) of 'resources.assets': 'Files/damaged.wav' ";
    for (const std::string& sound : DamagedWaveFiles::AlsaSoundNames())
    {
        const std::string real = DamagedWaveFiles::ReadAlsaSound(sound);
        ASSERT_FALSE(real.empty()) << sound << ".wav of alsa-utils";
        Write("Files/damaged.wav", real);
        {
            // The inner block ends this capture before the loop below starts one for each altered
            // copy.
            LogCapture log;
            ASSERT_EQ("", BuildText(description));
            EXPECT_EQ(0u, log.Count()) << "the intact sound bakes without a word";
        }
        // Not const, since an altered file that is taken changes the output and becomes the
        // baseline for the next refusal.
        std::string before = ReadWhole(DataPath("Data/resources.assets"));
        for (const DamagedWaveFiles::Disagreement& disagreement : DamagedWaveFiles::FieldDisagreements(real))
        {
            SCOPED_TRACE(sound + ", " + disagreement.name);
            Write("Files/damaged.wav", disagreement.bytes);
            LogCapture log;
            const std::string error = BuildText(description);
            // A disagreement with a problem text must be refused, and the reason comes back as the
            // builder's error with nothing logged. One without it must build and log its warning.
            if (!disagreement.problem.empty())
            {
                EXPECT_EQ(where + disagreement.problem, error);
                EXPECT_TRUE(before == ReadWhole(DataPath("Data/resources.assets"))) << "the output stays as it was";
                EXPECT_EQ(0u, log.Count());
                continue;
            }
            EXPECT_EQ("", error);
            // Comparing whole vectors also checks the count: exactly one message, with the same
            // prefix as an error.
            EXPECT_EQ(std::vector<std::string>{where + disagreement.warning}, log.GetMessages());
            before = ReadWhole(DataPath("Data/resources.assets"));
            // The WAV bytes must appear in the baked file as one unbroken run, neither repaired
            // nor re-encoded.
            EXPECT_NE(std::string::npos, before.find(disagreement.bytes)) << "the clip holds the file as it is";
        }
    }
}

TEST_F(ObjectSourceTest, DamagedCopiesOfARealFontAreRefusedAtBakeTimeWithTheReason)
{
    const std::string real = ReadWhole(ORVEL_TEST_FONT_FILE);
    ASSERT_FALSE(real.empty()) << ORVEL_TEST_FONT_FILE;
    Write("Files/face.ttf", real);
    const std::string description = "file \"resources.assets\"\n  object 4 Font font(\"Files/face.ttf\", 32)\n";
    ASSERT_EQ("", BuildText(description));
    const std::string before = ReadWhole(DataPath("Data/resources.assets"));
    // Damages that leave the file readable as a font, each with the detail that gives it away. The
    // moved point takes glyph 36 down to -16320, far below the box's lower edge of -948. In the
    // last entry the glyph starts inside the table, at 5432, but its end of 2147483632 is beyond
    // the table's 557508 bytes.
    const std::map<std::string, std::string> reasons = {
        {"maxp counts 5 glyphs", "its 'maxp' table counts 5 glyphs, but its 'loca' table holds places for 6253"},
        {"maxp counts 65535 glyphs", "its 'maxp' table counts 65535 glyphs, but its 'loca' table holds places for 6253"},
        {"glyf scrambled", "glyph 558 holds 136 bytes, but its header gives it no outline: its data is damaged"},
        {"glyf zeroed", "glyph 0 holds 68 bytes, but its header gives it no outline: its data is damaged"},
        {"one glyph zeroed", "glyph 36 holds 252 bytes, but its header gives it no outline: its data is damaged"},
        {"one glyph's outline scrambled", "glyph 36 (U+0041) can not be drawn (invalid outline)"},
        {"one glyph's point moved away",
         "glyph 36 (U+0041) reaches outside the font's bounding box (16, -16320 to 1384, 1493 font units, the box is "
         "-2090, -948 to 3673, 2524): its data is damaged"},
        {"glyph places past the end",
         "glyph 36's data (bytes 5432 to 2147483632) lies past the end of the 'glyf' table of 557508 bytes"},
    };
    for (const DamagedFontFiles::Damage& damage : DamagedFontFiles::Damages(real))
    {
        SCOPED_TRACE(damage.name);
        Write("Files/face.ttf", damage.bytes);
        const std::string error = BuildText(description);
        // A damage without an entry in the map is expected to make the file unrecognisable as a
        // font. A new damage that is still readable therefore needs an entry, or this falls back
        // to the wrong message.
        const auto reason = reasons.find(damage.name);
        const std::string expected = reason != reasons.end() ? "is a damaged font: " + reason->second
                                                             : "is not a font file (unknown file format)";
        EXPECT_EQ("line 2: object 4 (Font) of 'resources.assets': 'Files/face.ttf' " + expected, error);
        EXPECT_TRUE(before == ReadWhole(DataPath("Data/resources.assets"))) << "the output stays as it was";
    }
}

// The manager and the texture come from different descriptions, so the resource list has to be
// filled across all of them. "Files/area.png" exists only under Two, which shows that source files
// are looked up beside the description that names them.
TEST_F(ObjectSourceTest, SeveralDescriptionsBuildAsOne)
{
    Write("One/scene.txt", "file \"mainData\"\n  object 1 ResourceManager\n");
    Write("Two/Files/area.png", MakePNG());
    Write("Two/scene.txt", "file \"resources.assets\"\n  object 7 Texture2D resource(\"Pictures/Area\") image(\"Files/area.png\")\n");
    {
        // The builder destroys the objects it made, so it goes before the restart does.
        DataBuilder builder;
        ASSERT_TRUE(builder.BuildFromFiles({DataPath("One/scene.txt"), DataPath("Two/scene.txt")}, DataPath("Data")))
            << builder.GetError();
    }
    Restart();
    SetCurrentDirectory(DataPath("Data"));
    ResourceManager* resources = PPtr<ResourceManager>(IDOf("mainData", 1));
    ASSERT_NE(nullptr, resources);
    ResourceManager::range range = resources->GetPathRange("pictures/area");
    ASSERT_NE(range.first, range.second);
    EXPECT_EQ(IDOf("resources.assets", 7), range.first->second.GetInstanceID());

    // Giving the same description twice repeats the file 'mainData', and that is refused rather
    // than merged. The build goes to a folder of its own, apart from the output loaded above.
    DataBuilder twice;
    EXPECT_FALSE(twice.BuildFromFiles({DataPath("One/scene.txt"), DataPath("One/scene.txt")}, DataPath("Twice")));
    EXPECT_NE(std::string::npos, twice.GetError().find("the file 'mainData' is given twice")) << twice.GetError();
}

// With two managers described, the texture's path goes to the one in mainData, which comes first
// in the text, and isn't copied to the other.
TEST_F(ObjectSourceTest, OnlyTheFirstResourceManagerListsTheResources)
{
    Write("Files/area.png", MakePNG());
    ASSERT_EQ("", BuildText(R"(
file "mainData"
  object 1 ResourceManager
file "other"
  object 1 ResourceManager
    m_Container = [{first: "own", second: ref("resources.assets", 7)}]
file "resources.assets"
  object 7 Texture2D resource("Pictures/Area") image("Files/area.png")
)"));
    Restart();
    SetCurrentDirectory(DataPath("Data"));
    ResourceManager* first = PPtr<ResourceManager>(IDOf("mainData", 1));
    ResourceManager* second = PPtr<ResourceManager>(IDOf("other", 1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ResourceManager::range listed = first->GetPathRange("pictures/area");
    EXPECT_NE(listed.first, listed.second);
    ResourceManager::range own = second->GetPathRange("own");
    EXPECT_NE(own.first, own.second) << "the second keeps its own entries";
    // An empty range, with equal ends, is how the second manager shows that it doesn't know the
    // path.
    ResourceManager::range notListed = second->GetPathRange("pictures/area");
    EXPECT_EQ(notListed.first, notListed.second);
}
