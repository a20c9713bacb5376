// orvel-player on a level whose settings choose how the shell renders it: the player settings'
// target resolution sets the size of the picture the engine draws, and with anti-aliasing a
// screenshot holds the frame being presented, even the first one.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <string>

namespace {

class ShellRenderSizePlayerTest : public BuiltBundleTest {
protected:
    // One level whose camera clears to orange; the settings given first.
    std::string Level(int targetResolution, int antiAliasing)
    {
        return "object 1 PlayerSettings\n  targetGlesGraphics = -1\n  targetResolution = " +
               std::to_string(targetResolution) + "\nobject 2 InputManager\nobject 3 BuildSettings\n  levels = [\"Scenes/Orange\"]\n"
               "object 4 QualitySettings\n  m_CurrentQuality = 0\n  m_QualitySettings = [{name: \"Only\", "
               "antiAliasing: " + std::to_string(antiAliasing) + "}]\n"
               "object 5 TimeManager\nobject 6 GraphicsSettings\nobject 7 ResourceManager\nobject 8 TagManager\n"
               "object 9 MonoManager\n  m_AssemblyNames = [\"OrvelEngine.dll\"]\n"
               "object 12 DelayedCallManager\nobject 13 AudioManager\nobject 14 PhysicsManager\n"
               "object 15 Physics2DSettings\nobject 16 ScriptMapper\nobject 18 NavMeshLayers\n"
               "object 19 MasterServerInterface\n"
               "object 30 GameObject\n  m_Name = \"Main Camera\"\n  m_IsActive = true\n"
               "  m_Component = [{first: 4, second: ref(31)}, {first: 20, second: ref(32)}]\n"
               "object 31 Transform\n  m_GameObject = ref(30)\n"
               "object 32 Camera\n  m_GameObject = ref(30)\n  m_Enabled = 1\n  m_ClearFlags = 2\n"
               "  m_BackGroundColor = {r: 1, g: 0.5, b: 0, a: 1}\n";
    }
};

// The default device is a 640 x 1136 phone; targetResolution 5 renders 320 x 480 and 3 three
// quarters of the screen. The first two frames are captured, each all orange: the first is drawn
// while the shell shows the game view and is never presented, the second is the first presented.
TEST_F(ShellRenderSizePlayerTest, TheTargetResolutionSizesThePictureAndAnAntiAliasedFrameIsCapturedResolved)
{
    const struct Case {
        int targetResolution, antiAliasing;
        unsigned width, height;
    } cases[] = {{0, 0, 640, 1136}, {5, 0, 320, 480}, {3, 4, 480, 852}, {0, 4, 640, 1136}};
    for (const Case& c : cases) {
        SCOPED_TRACE("targetResolution " + std::to_string(c.targetResolution) + ", antiAliasing " +
                     std::to_string(c.antiAliasing));
        const std::string bundle = MakeBundle(Level(c.targetResolution, c.antiAliasing));
        LinkBuiltinResources();
        const std::string base = m_Folder + "/orange-" + std::to_string(c.targetResolution) + "-" +
                                 std::to_string(c.antiAliasing);
        const PlayerRun played =
            RunPlayer(bundle, "-frames 2 -maxGles 3 -screenshot 1:'" + base + "-1.png' -screenshot 2:'" + base + "-2.png'");
        EXPECT_EQ(0, played.exitCode) << played.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        EXPECT_EQ(1u, CountOf(played.out, "Requesting Resolution: " + std::to_string(c.width) + "x" +
                                              std::to_string(c.height) + "\n"))
            << played.out;
        for (int frame : {1, 2}) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const DecodedImage picture = DecodePNG(base + "-" + std::to_string(frame) + ".png");
            ASSERT_TRUE(picture.ok) << played.out;
            EXPECT_EQ(c.width, picture.width);
            EXPECT_EQ(c.height, picture.height);
            for (size_t pixel : {size_t(0), size_t(picture.width) * picture.height / 2 + picture.width / 2,
                                 size_t(picture.width) * picture.height - 1}) {
                EXPECT_EQ(255, picture.rgba[pixel * 4]) << "pixel " << pixel;
                EXPECT_NEAR(128, picture.rgba[pixel * 4 + 1], 2) << "pixel " << pixel;
                EXPECT_EQ(0, picture.rgba[pixel * 4 + 2]) << "pixel " << pixel;
            }
        }
    }
}

} // namespace
