// orvel-player on a built level with particle systems that a script plays and stops: Play on a
// stopped system makes it emit in the next frame, and Stop lets its particles live on, so the
// system plays until the last of them is gone; stopped in the frame it played, it has none.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two systems that do not play on awake, each with the script: "Sparks" plays at frame 3 and
// stops 10 frames later; "Dud" plays and stops in frame 3, before any frame of it ran.
std::string ParticleLevel()
{
    std::string level = TestBundleManagers("Scenes/Particles", "ref(20)") + R"(object 20 MonoScript
  m_Name = "ParticlePlayStopScript"
  m_ClassName = "ParticlePlayStopScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
)";
    const char* names[2] = {"Sparks", "Dud"};
    const int stopAfter[2] = {10, 0};
    for (int i = 0; i < 2; ++i)
    {
        const int base = 30 + 10 * i;
        auto ref = [base](int offset) { return "ref(" + std::to_string(base + offset) + ")"; };
        level += "object " + std::to_string(base) + " GameObject\n  m_Name = \"" + names[i] +
                 "\"\n  m_IsActive = true\n  m_Component = [{first: 4, second: " + ref(1) +
                 "}, {first: 198, second: " + ref(2) + "}, {first: 199, second: " + ref(3) +
                 "}, {first: 114, second: " + ref(4) + "}]\n";
        level += "object " + std::to_string(base + 1) + " Transform\n  m_GameObject = " + ref(0) + "\n";
        level += "object " + std::to_string(base + 2) + " ParticleSystem\n  m_GameObject = " + ref(0) +
                 "\n  playOnAwake = false\n  EmissionModule.rate.scalar = 60\n"
                 "  InitialModule.startLifetime.scalar = 0.5\n";
        level += "object " + std::to_string(base + 3) + " ParticleSystemRenderer\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n";
        level += "object " + std::to_string(base + 4) + " MonoBehaviour\n  m_GameObject = " + ref(0) +
                 "\n  m_Enabled = true\n  m_Script = ref(20)\n  playFrame = 3\n  stopAfter = " +
                 std::to_string(stopAfter[i]) + "\n";
    }
    return level;
}

class ParticleSystemPlayerTest : public BuiltBundleTest {};

// The frames (as the script counts them) in which the system reported playing.
std::vector<int> PlayingFrames(const std::vector<std::string>& trace)
{
    std::vector<int> frames;
    for (const std::string& line : trace)
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == "True")
            frames.push_back(std::stoi(line.substr(0, space)));
    }
    return frames;
}

TEST_F(ParticleSystemPlayerTest, PlayEmitsInTheNextFrameAndStopLetsTheParticlesLiveOn)
{
    const PlayerRun run = RunPlayer(MakeBundle(ParticleLevel()), "-frames 80");
    ASSERT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Exception")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Script error")) << run.out;

    const std::vector<std::string> sparks = TraceOf(run.out, "particles Sparks");
    ASSERT_GE(sparks.size(), 60u) << run.out;
    // Playing from its Play at frame 3 on, through its Stop at frame 13, until the particles of
    // its last emitting frame are gone half a second later.
    const std::vector<int> playing = PlayingFrames(sparks);
    ASSERT_FALSE(playing.empty()) << run.out;
    EXPECT_EQ(3, playing.front()) << run.out;
    for (size_t i = 1; i < playing.size(); ++i)
        EXPECT_EQ(playing[i - 1] + 1, playing[i]) << run.out;
    EXPECT_GT(playing.back(), 13 + 10) << run.out;
    EXPECT_LT(playing.back(), 13 + 40) << run.out;

    // Stopped before it ran a frame: no particle, so it stops with the frame's end.
    EXPECT_EQ(std::vector<int>{3}, PlayingFrames(TraceOf(run.out, "particles Dud"))) << run.out;
}

}  // namespace
