// orvel-player on a level whose game objects form one chain 200,000 deep, each the child of the
// last, with a camera and a tracing script at the bottom: the level loads, plays and the player
// quits cleanly. Every
// walk of the hierarchy on the way (loading's repairs, activation, change notification, drawing,
// destruction at quit) once took a machine-stack frame per level, or a walk of the chain per
// object.
#include "Runtime/Mono/NativeCrashHandler.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int kDepth = 200000;
const int kFirstPathID = 100;

/// The chain's game objects and Transforms, three path IDs per level; the deepest also has a
/// camera and the script. Written out here: the description is larger than the builder reads
/// from a file.
std::string ChainLevel()
{
    std::string level = R"(object 20 MonoScript
  m_Name = "EnabledScript"
  m_ClassName = "EnabledScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
)";
    level.reserve(size_t(kDepth) * 120);
    for (int i = 0; i < kDepth; ++i)
    {
        const int gameObject = kFirstPathID + 4 * i;
        const int transform = gameObject + 1;
        const bool deepest = i == kDepth - 1;
        level += "object " + std::to_string(gameObject) + " GameObject\n  m_Name = \"" +
                 (deepest ? std::string("Bottom") : std::string("Link")) + "\"\n  m_IsActive = true\n"
                 "  m_Component = [{first: 4, second: ref(" + std::to_string(transform) + ")}";
        if (deepest)
            level += ", {first: 20, second: ref(" + std::to_string(transform + 1) + ")}, {first: 114, second: ref(" +
                     std::to_string(transform + 2) + ")}";
        level += "]\nobject " + std::to_string(transform) + " Transform\n  m_GameObject = ref(" +
                 std::to_string(gameObject) + ")\n";
        if (i > 0)
            level += "  m_Father = ref(" + std::to_string(transform - 4) + ")\n";
        if (deepest)
            level += "object " + std::to_string(transform + 1) + " Camera\n  m_GameObject = ref(" +
                     std::to_string(gameObject) + ")\n  m_Enabled = 1\nobject " + std::to_string(transform + 2) +
                     " MonoBehaviour\n  m_GameObject = ref(" + std::to_string(gameObject) +
                     ")\n  m_Enabled = true\n  m_Script = ref(20)\n";
    }
    return level;
}

class DeepHierarchyPlayerTest : public BuiltBundleTest {};

TEST_F(DeepHierarchyPlayerTest, AChainTwoHundredThousandDeepLoadsPlaysAndQuits)
{
    const std::string bundle = MakeBundle(nullptr);
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(
        "file \"mainData\"\n" + TestBundleManagers("Scenes/Deep", "ref(20)") + "object 13 AudioManager\n" + ChainLevel(),
        description, error))
        << error;
    {
        DataBuilder builder;
        ASSERT_TRUE(builder.Build(description, bundle + "/Data")) << builder.GetError();
    }

    const PlayerRun run = RunPlayer(bundle, "-frames 10");
    EXPECT_EQ(0, run.exitCode) << run.out.substr(0, 20000);
    const std::vector<std::string> trace = TraceOf(run.out, "enabled");
    ASSERT_GE(trace.size(), 4u) << run.out.substr(0, 20000);
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable", "Start 1.25"}),
              std::vector<std::string>(trace.begin(), trace.begin() + 3));
    EXPECT_EQ(10u, CountOf(run.out, "trace enabled Update\n")) << "played every frame";
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error", kNativeCrashLine,
                               kCrashHandlingCutLine, "Stack overflow"})
        EXPECT_EQ(0u, CountOf(run.out, report)) << report << "\n" << run.out.substr(0, 20000);
}

}  // namespace
