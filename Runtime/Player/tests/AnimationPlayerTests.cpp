// orvel-player running a level whose scripts animate as the kits do: a clip built at run time on
// a script's float field steps it frame by frame in the player loop, an event handler receives
// the firing event, and a disabled animation moves only when its script samples it.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Script(int id, const std::string& className)
{
    return "object " + std::to_string(id) + " MonoScript\n  m_Name = \"" + className + "\"\n  m_ClassName = \"" +
           className + "\"\n  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n";
}

std::string AnimationLevel()
{
    return TestBundleManagers("Scenes/Animation", "ref(20), ref(21)") + Script(20, "AnimationRoadScript") +
           Script(21, "SampledAnimationScript") + R"(object 30 GameObject
  m_Name = "Flipbook"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 40 GameObject
  m_Name = "Gauge"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
)";
}

class AnimationPlayerTest : public BuiltBundleTest {};

TEST_F(AnimationPlayerTest, ARunTimeClipStepsAScriptFieldInThePlayerLoop)
{
    PlayerRun run = RunPlayer(MakeBundle(AnimationLevel()), "-batchmode -frames 40");
    ASSERT_EQ(0, run.exitCode) << run.out;
    const std::vector<std::string> trace = TraceOf(run.out, "anim");
    ASSERT_GE(trace.size(), 40u) << run.out;
    EXPECT_EQ("played True", trace[0]);
    EXPECT_EQ("state flip length 0.4", trace[1]);
    // Each frame's script sees the time the animation reached at the end of the frame before and
    // the step of that time (folded into the 0.4 s loop); every step shows.
    std::vector<int> values;
    int events = 0;
    for (size_t i = 2; i < trace.size(); ++i)
    {
        int frame = 0;
        float time = 0.0f, value = 0.0f;
        if (std::sscanf(trace[i].c_str(), "frame %d time %f value %f", &frame, &time, &value) == 3)
        {
            if (frame > 1) {
                EXPECT_EQ(std::floor(std::fmod(time, 0.4f) / 0.1f + 1e-4f), value) << trace[i];
            }
            values.push_back(int(value));
        }
        else
        {
            EXPECT_EQ("event OnFlip half at 0.25 by flip", trace[i]);
            ++events;
        }
    }
    for (int step = 0; step < 4; ++step)
        EXPECT_NE(values.end(), std::find(values.begin(), values.end(), step)) << "step " << step << "\n" << run.out;
    // Frames are 1/30 s apart: the first 30 play two loops, each passing the event at 0.25 s.
    EXPECT_EQ(2, events) << run.out;
    // Frame 30 parked the state at 0.35 s: the last frames show step 3.
    EXPECT_EQ(3, values.back()) << run.out;

    const std::vector<std::string> sampled = TraceOf(run.out, "sampled");
    ASSERT_GE(sampled.size(), 8u) << run.out;
    EXPECT_EQ("frame 4 level 0", sampled[3]) << "a disabled animation does not move by itself";
    EXPECT_EQ("frame 5 level 5", sampled[4]) << "Sample at 0.5 s";
    EXPECT_EQ("frame 8 level 5", sampled[7]);
    for (const std::string& line : ProblemLines(run.out))
        EXPECT_EQ(0u, line.find("Loading manager failed, creating from code")) << line;
}

}  // namespace
