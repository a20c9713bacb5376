// orvel-player drawing a built level of particle systems headless on OpenGL ES 2.0 and 3.0: under
// an orthographic camera a billboard of size 2 showing frame 8 of a numbered 4 x 4 sheet, one
// showing the last frame of a 4 x 2 sheet blending towards the row below it, a
// particle stretched along its velocity and a mesh particle (a cube turned about the view axis),
// probed in the "-screenshot" picture.
#include "Runtime/Player/tests/LitSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <cstdlib>
#include <fstream>

namespace {

const int kParticlePictureFrame = 3;
/// The camera's orthographic size: the view is six units tall.
const float kOrthographicSize = 3.0f;
const int kClear[3] = {10, 20, 30};

/// The pixel at a world point of the camera's plane (the camera looks along +z at the origin).
std::vector<int> PixelAt(const DecodedImage& picture, float x, float y)
{
    return PixelAtOrthographicPoint(picture, x, y, kOrthographicSize);
}

/// A particle system of one particle made at its start: the settings given on top of a burst of
/// one, no gravity, a long life.
std::string DescribeOneParticle(int id, const char* name, const Vector3f& position, const std::string& rotation,
                                const std::string& system, const std::string& renderer)
{
    const std::string go = std::to_string(id), transform = std::to_string(id + 1), ps = std::to_string(id + 2),
                      psr = std::to_string(id + 3);
    return "  object " + go + " GameObject\n    m_Name = \"" + name + "\"\n    m_IsActive = true\n"
           "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 198, second: ref(" + ps +
           ")}, {first: 199, second: ref(" + psr + ")}]\n"
           "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
           "    m_LocalPosition = " + DescribeVector3(position) + "\n    m_LocalRotation = " + rotation + "\n"
           "  object " + ps + " ParticleSystem\n    m_GameObject = ref(" + go + ")\n    randomSeed = 5\n"
           "    moveWithTransform = false\n    ShapeModule.enabled = false\n    EmissionModule.rate.scalar = 0\n"
           "    EmissionModule.m_BurstCount = 1\n    EmissionModule.cnt0 = 1\n"
           "    InitialModule.startLifetime.scalar = 100\n" + system +
           "  object " + psr + " ParticleSystemRenderer\n    m_GameObject = ref(" + go + ")\n    m_Enabled = true\n"
           "    m_MaxParticleSize = 1\n" + renderer;
}

class ParticleDrawingPlayerTest : public BuiltBundleTest {
protected:
    std::string MakeParticleBundle()
    {
        // The sheets are copied beside the description the builder reads.
        for (const char* sheet : {"sheet-4x4.png", "sheet-4x2.png"})
        {
            std::ifstream source(std::string(std::getenv("ORVEL_TEST_SOURCE_DIR")) + "/../Particles/tests/data/" + sheet,
                                 std::ios::binary);
            std::ofstream(m_Folder + "/" + sheet, std::ios::binary) << source.rdbuf();
        }

        const std::string managers = "  object 1 PlayerSettings\n    targetGlesGraphics = -1\n"
                                     "  object 2 InputManager\n  object 3 BuildSettings\n"
                                     "    levels = [\"Scenes/Particles\"]\n  object 4 QualitySettings\n"
                                     "  object 5 TimeManager\n  object 6 GraphicsSettings\n"
                                     "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n"
                                     "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n  object 12 DelayedCallManager\n"
                                     "  object 13 AudioManager\n  object 14 PhysicsManager\n"
                                     "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n"
                                     "  object 18 NavMeshLayers\n  object 19 MasterServerInterface\n";
        std::ostringstream camera;
        camera << "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
                  "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
                  "  object 111 Transform\n    m_GameObject = ref(110)\n    m_LocalPosition = {x: 0, y: 0, z: -10}\n"
                  "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n    m_ClearFlags = 2\n"
                  "    m_BackGroundColor = {r: " << kClear[0] / 255.0f << ", g: " << kClear[1] / 255.0f
               << ", b: " << kClear[2] / 255.0f << ", a: 1}\n    orthographic = true\n"
                  "    \"orthographic size\" = " << kOrthographicSize << "\n";
        const std::string level = managers + camera.str() +
            // Frame 8 of the sheet (position 0.5) on a billboard of size 2 at the origin.
            DescribeOneParticle(120, "Sheet", Vector3f(0, 0, 0), DescribeRotation(0, 0),
                                "    InitialModule.startSize.scalar = 2\n    InitialModule.startSpeed.scalar = 0\n"
                                "    InitialModule.startRotation.scalar = 0\n"
                                "    UVModule.enabled = true\n"
                                "    UVModule.tilesX = 4\n    UVModule.tilesY = 4\n"
                                "    UVModule.frameOverTime.scalar = 0.5\n",
                                "    m_Materials = [ref(\"sharedassets0.assets\", 1000)]\n") +
            // The last frame of a 4 x 2 sheet (position 0.99, 92 % of the way to the next frame,
            // column 0 of the row below the sheet) on a billboard of size 0.8.
            DescribeOneParticle(150, "Last", Vector3f(-1.1f, 2.2f, 0), DescribeRotation(0, 0),
                                "    InitialModule.startSize.scalar = 0.8\n    InitialModule.startSpeed.scalar = 0\n"
                                "    InitialModule.startRotation.scalar = 0\n    UVModule.enabled = true\n"
                                "    UVModule.tilesX = 4\n    UVModule.tilesY = 2\n"
                                "    UVModule.frameOverTime.scalar = 0.99\n",
                                "    m_Materials = [ref(\"sharedassets0.assets\", 1002)]\n") +
            // Size 0.3 moving slowly along +x (the emitter's forward turned right): the streak is 6
            // sizes long whatever the speed, from x = -0.8 to 1.
            DescribeOneParticle(130, "Streak", Vector3f(1, -1.6f, 0), DescribeRotation(0, 90),
                                "    InitialModule.startSize.scalar = 0.3\n    InitialModule.startSpeed.scalar = 0.01\n",
                                "    m_RenderMode = 1\n    m_LengthScale = 6\n"
                                "    m_Materials = [ref(\"sharedassets0.assets\", 1001)]\n") +
            // A cube of side 0.6 turned by 45 degrees about the axis a new particle has, the view
            // axis: a diamond reaching 0.42 from its centre.
            DescribeOneParticle(140, "Cube", Vector3f(0, -2.4f, 0), DescribeRotation(0, 0),
                                "    InitialModule.startSize.scalar = 0.6\n    InitialModule.startSpeed.scalar = 0\n"
                                "    InitialModule.startRotation.scalar = 0.7853982\n",
                                "    m_RenderMode = 4\n    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"
                                "    m_Materials = [ref(\"sharedassets0.assets\", 1001)]\n");
        const std::string shader = "ref(\"Resources/orvel_builtin_extra\", 7300)";
        const std::string assets = "file \"sharedassets0.assets\"\n  object 1 Mesh\n" +
                                   DescribeMesh(MakeCubeGeometry(0.5f), "Cube") +
                                   "  object 1000 Material\n    m_Name = \"Sheet\"\n    m_Shader = " + shader + "\n"
                                   "    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, second: "
                                   "{m_Texture: ref(1100)}}]\n"
                                   "  object 1001 Material\n    m_Name = \"White\"\n    m_Shader = " + shader + "\n"
                                   "  object 1100 Texture2D image(\"sheet-4x4.png\")\n    m_Name = \"Sheet\"\n"
                                   "    m_TextureSettings.m_FilterMode = 0\n"
                                   "  object 1002 Material\n    m_Name = \"Wide\"\n    m_Shader = " + shader + "\n"
                                   "    m_SavedProperties.m_TexEnvs = [{first: {name: \"_MainTex\"}, second: "
                                   "{m_Texture: ref(1101)}}]\n"
                                   "  object 1101 Texture2D image(\"sheet-4x2.png\")\n    m_Name = \"Wide\"\n"
                                   "    m_TextureSettings.m_FilterMode = 0\n";
        const std::string bundle = MakeBundle(level + assets);
        LinkBuiltinResources();
        return bundle;
    }
};

TEST_F(ParticleDrawingPlayerTest, BillboardStretchedAndMeshParticlesDrawOnBothContextLevels)
{
    const std::string bundle = MakeParticleBundle();
    const std::vector<int> clear = {kClear[0], kClear[1], kClear[2]};
    const std::vector<int> tile8 = {136, 119, 128};
    const std::vector<int> white = {255, 255, 255};
    for (const int gles : {2, 3})
    {
        const DecodedImage picture = RunForPicture(bundle, kParticlePictureFrame, gles, "particles");
        ASSERT_TRUE(picture.ok) << gles;
        SCOPED_TRACE(gles == 2 ? "OpenGL ES 2.0" : "OpenGL ES 3.0");
        // The billboard: tile 8 at its centre and inside its corners, the clear colour past them.
        ExpectColour(tile8, PixelAt(picture, 0.0f, 0.0f), "the billboard's centre");
        ExpectColour(tile8, PixelAt(picture, -0.93f, 0.93f), "inside the top-left corner");
        ExpectColour(clear, PixelAt(picture, 1.07f, 1.07f), "past the top-right corner");
        ExpectColour(clear, PixelAt(picture, -1.07f, -1.07f), "past the bottom-left corner");
        // The last frame (tile 7) blends 92 % of the way towards the row below the sheet, which the
        // repeating texture shows as its top row: tile 0, (0, 255, 128).
        ExpectColour({10, 245, 128}, PixelAt(picture, -1.1f, 2.2f), "the last frame of the wide sheet");
        // The streak trails its particle: covered far behind it, not past its head or tail.
        ExpectColour(white, PixelAt(picture, -0.6f, -1.6f), "the streak's tail");
        ExpectColour(white, PixelAt(picture, 0.9f, -1.6f), "the streak's head");
        ExpectColour(clear, PixelAt(picture, 1.1f, -1.6f), "past the head");
        ExpectColour(clear, PixelAt(picture, -0.95f, -1.6f), "past the tail");
        ExpectColour(clear, PixelAt(picture, 0.0f, -1.4f), "above the streak");
        // The turned cube: its corners beside and above its centre, nothing where the corners of
        // an unturned one would be.
        ExpectColour(white, PixelAt(picture, 0.0f, -2.4f), "the cube's centre");
        ExpectColour(white, PixelAt(picture, 0.38f, -2.4f), "the cube's right corner");
        ExpectColour(white, PixelAt(picture, 0.0f, -2.4f + 0.38f), "the cube's top corner");
        ExpectColour(clear, PixelAt(picture, 0.27f, -2.4f + 0.27f), "an unturned cube's corner");
        ExpectColour(clear, PixelAt(picture, 0.47f, -2.4f), "beside the cube");
    }
}

}  // namespace
