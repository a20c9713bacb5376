// A built level of lit meshes run headless by the player on OpenGL ES 2.0 and 3.0 contexts, each
// drawn by the device of its level: the "-screenshot" picture matches the stored golden picture
// within a tolerance on both, the meshes are lit from the light's side and the background is the
// camera's clear colour, and two runs write the same bytes.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

/// The largest difference of a channel between the picture and the golden one, and the share of
/// pixels that may differ more (edges the rasteriser may cover differently).
const int kChannelTolerance = 6;
const double kOutlierShare = 0.002;
const char* const kGoldenFile = "/tests/Golden/LitScene.png";
/// The frame the pictures are taken of (the two start-up frames, then the first of the level).
const int kPictureFrame = 3;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool DecodePicture(const std::string& bytes, Picture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

/// The share of pixels whose largest channel difference exceeds the tolerance (1 for other sizes).
double OutlierShare(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size())
        return 1.0;
    size_t outliers = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        if (largest > kChannelTolerance)
            ++outliers;
    }
    return double(outliers) / double(a.rgb.size() / 3);
}

int Brightness(const uint8_t* pixel)
{
    return int(pixel[0]) + int(pixel[1]) + int(pixel[2]);
}

class LitScenePlayerTest : public BuiltBundleTest {
protected:
    std::string MakeLitBundle()
    {
        const std::vector<LitSceneObject> objects = {
            {"Globe", 2, Vector3f(-0.6f, 0.9f, 0.0f), 0.0f, 0.0f, 0.25f, 0.55f, 1.0f},
            {"Box", 1, Vector3f(0.5f, -1.2f, 0.0f), -25.0f, 35.0f, 1.0f, 0.6f, 0.2f},
        };
        const std::string meshes = "  object 1 Mesh\n" + DescribeMesh(MakeCubeGeometry(0.8f), "Box") +
                                   "  object 2 Mesh\n" + DescribeMesh(MakeSphereGeometry(1.0f, 24, 16), "Globe");
        return MakeBundleOf(objects, meshes, LitSceneSetup());
    }

    /// A bundle of one level of the objects (meshes of "sharedassets0.assets" as described) under
    /// the camera and light of the set-up, drawn with the built-in "Diffuse" shader.
    std::string MakeBundleOf(const std::vector<LitSceneObject>& objects, const std::string& meshes,
                             const LitSceneSetup& setup)
    {
        // The player settings allow OpenGL ES 3.0, so that "-maxGles 3" gets a context of level 3.
        const std::string managers = "  object 1 PlayerSettings\n    targetGlesGraphics = -1\n"
                                     "  object 2 InputManager\n  object 3 BuildSettings\n"
                                     "    levels = [\"Scenes/Lit\"]\n  object 4 QualitySettings\n"
                                     "  object 5 TimeManager\n  object 6 GraphicsSettings\n"
                                     "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n"
                                     "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n  object 12 DelayedCallManager\n"
                                     "  object 13 AudioManager\n  object 14 PhysicsManager\n"
                                     "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n  object 18 NavMeshLayers\n"
                                     "  object 19 MasterServerInterface\n";
        const std::string bundle = MakeBundle(
            managers + DescribeLitLevel(objects, "ref(\"Resources/orvel_builtin_extra\", 7)", setup) + meshes);
        // The built-in shaders come from the build's own Data folder.
        CreateDirectoryRecursive(bundle + "/Data/Resources");
        for (const char* file : {"/Data/Resources/orvel_builtin_extra", "/Data/orvel default resources"})
            EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + file).c_str(), (bundle + file).c_str()));
        return bundle;
    }

    /// Runs the bundle to the picture frame on the context level; the picture's bytes.
    std::string RunForPicture(const std::string& bundle, int gles, int run)
    {
        const std::string path = m_Folder + "/picture-" + std::to_string(gles) + "-" + std::to_string(run) + ".png";
        PlayerRun played = RunPlayer(bundle, "-frames " + std::to_string(kPictureFrame) + " -maxGles " +
                                                 std::to_string(gles) + " -screenshot " +
                                                 std::to_string(kPictureFrame) + ":'" + path + "'");
        EXPECT_EQ(0, played.exitCode) << played.out;
        // A GL error the frames leave is reported by the shell's next check of it.
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        const char* device = gles == 3 ? "Creating OpenGL ES 3.0 graphics device" : "Creating OpenGLES2.0 graphics device";
        EXPECT_NE(std::string::npos, played.out.find(device)) << played.out;
        return ReadFile(path);
    }
};

TEST_F(LitScenePlayerTest, ALitLevelMatchesTheGoldenPictureOnBothContextLevelsAndRepeatsItsBytes)
{
    const std::string bundle = MakeLitBundle();
    const std::string gles2 = RunForPicture(bundle, 2, 0);
    const std::string gles3 = RunForPicture(bundle, 3, 0);
    ASSERT_FALSE(gles2.empty());
    ASSERT_FALSE(gles3.empty());
    EXPECT_EQ(gles2, RunForPicture(bundle, 2, 1)) << "a second run writes other bytes";

    const std::string golden = std::string(std::getenv("ORVEL_TEST_SOURCE_DIR")) + kGoldenFile;
    if (std::getenv("ORVEL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << gles2;
    Picture expected, onGLES2, onGLES3;
    ASSERT_TRUE(DecodePicture(ReadFile(golden), expected)) << golden;
    ASSERT_TRUE(DecodePicture(gles2, onGLES2));
    ASSERT_TRUE(DecodePicture(gles3, onGLES3));
    EXPECT_LE(OutlierShare(onGLES2, expected), kOutlierShare);
    EXPECT_LE(OutlierShare(onGLES3, expected), kOutlierShare);

    // The picture itself: the clear colour in the corner; the globe's side towards the light
    // (upper left, in front) brighter than its far side, and blue; the box orange, its top face
    // (towards the light) brighter than its right face.
    const Picture& p = onGLES2;
    ASSERT_GT(p.width, 0);
    const uint8_t* corner = p.At(2, 2);
    EXPECT_NEAR(corner[0], 20, 2);
    EXPECT_NEAR(corner[1], 26, 2);
    EXPECT_NEAR(corner[2], 41, 2);
    const int globeX = p.width * 34 / 100, globeY = p.height * 365 / 1000;
    const int globeRadius = p.width / 4;
    const uint8_t* lit = p.At(globeX - globeRadius / 2, globeY - globeRadius / 2);
    const uint8_t* shaded = p.At(globeX + globeRadius / 2, globeY + globeRadius / 2);
    EXPECT_GT(Brightness(lit), Brightness(shaded) + 60);
    EXPECT_GT(lit[2], lit[0]);
    const uint8_t* boxTop = p.At(p.width * 58 / 100, p.height * 57 / 100);
    const uint8_t* boxRight = p.At(p.width * 80 / 100, p.height * 70 / 100);
    EXPECT_GT(boxTop[0], boxTop[2] + 80);
    EXPECT_GT(Brightness(boxTop), Brightness(boxRight) + 100);
}

// A spot light of the level, with no cookie of its own, shines on a wall through the built-in
// "Soft.psd" cookie of the build's resources: brightest in the middle of its cone, dimmer half way
// out and almost nothing near the cone's rim, where a plain cone would light the wall as in the
// middle; on OpenGL ES 2.0 and 3.0 alike.
TEST_F(LitScenePlayerTest, ASpotLightShinesThroughTheBuiltInSoftCookieInBothPaths)
{
    MeshGeometry wall;
    wall.positions = {Vector3f(-4, -4, 0), Vector3f(-4, 4, 0), Vector3f(4, 4, 0), Vector3f(4, -4, 0)};
    wall.normals.assign(4, Vector3f(0, 0, -1));
    wall.indices = {0, 1, 2, 0, 2, 3};
    const std::vector<LitSceneObject> objects = {{"Wall", 1, Vector3f(0, 0, 0), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}};
    const std::string meshes = "  object 1 Mesh\n" + DescribeMesh(wall, "Wall");
    // The spot 3 units in front of the wall, facing it: its 60-degree cone meets the wall in a
    // circle of radius 3 tan 30 = 1.73, a quarter of the picture's height as the camera 6 units
    // away sees it (its 60-degree view is 6.93 units high there).
    LitSceneSetup setup;
    setup.lightType = 0;
    setup.lightPosition = Vector3f(0, 0, -3);
    setup.lightRotationX = setup.lightRotationY = 0.0f;
    setup.lightIntensity = 1.0f;
    setup.spotAngle = 60.0f;
    setup.lightColor = "{r: 1, g: 1, b: 1, a: 1}";
    setup.ambient = "{r: 0.1, g: 0.1, b: 0.1, a: 1}";
    const std::string bundle = MakeBundleOf(objects, meshes, setup);
    for (int gles : {2, 3}) {
        Picture picture;
        ASSERT_TRUE(DecodePicture(RunForPicture(bundle, gles, 0), picture)) << gles;
        ASSERT_GT(picture.width, 0);
        const int cx = picture.width / 2, cy = picture.height / 2;
        const float radius = float(picture.height) / 4.0f;
        auto at = [&](float share) { return Brightness(picture.At(cx, cy + int(share * radius))); };
        const int middle = at(0.0f), half = at(0.5f), rim = at(0.85f), outside = at(1.3f);
        SCOPED_TRACE("OpenGL ES " + std::to_string(gles) + ": middle " + std::to_string(middle) + ", half " +
                     std::to_string(half) + ", rim " + std::to_string(rim) + ", outside " + std::to_string(outside));
        EXPECT_GT(middle, outside + 150) << "lit in the middle";
        EXPECT_LT(half, middle - 40) << "dimmer half way out";
        EXPECT_GT(half, outside + 60) << "still lit half way out";
        EXPECT_LT(rim - outside, (middle - outside) / 6) << "almost unlit near the rim";
    }
}

}
