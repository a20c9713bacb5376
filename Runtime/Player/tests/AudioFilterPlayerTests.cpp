// orvel-player running a level with script filters: a source without a clip plays its script's
// sine as its sound, the listener's script hears that sine in the mix on the mixer thread, and a
// source with only a built-in filter says why it cannot play.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Describes a level as text records, bakes it into a bundle, runs orvel-player on it and judges
// the run by its exit code and printed output. Records refer to each other by id, so the id given
// to a script record must match both the managers' list and the m_Script of the behaviour that
// uses it.
std::string FilterScript(int id, const std::string& className)
{
    return "object " + std::to_string(id) + " MonoScript\n  m_Name = \"" + className + "\"\n  m_ClassName = \"" +
           className + "\"\n  m_Namespace = \"PlayerTestScripts\"\n  m_AssemblyName = \"PlayerTestScripts.dll\"\n";
}

std::string FilterLevel()
{
    // Neither AudioSource names a clip though both play on awake: 42 shares its game object with
    // behaviour 43, 52 only with echo filter 53. Each component is listed in m_Component and
    // points back through m_GameObject, so renumbering an object means changing both ends.
    return TestBundleManagers("Scenes/Filters", "ref(20), ref(21)") + "object 13 AudioManager\n" +
           FilterScript(20, "FilterProbeScript") + FilterScript(21, "SineSourceScript") + R"(object 30 GameObject
  m_Name = "Ears"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 81, second: ref(32)}, {first: 114, second: ref(33)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 AudioListener
  m_GameObject = ref(30)
  m_Enabled = 1
object 33 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 40 GameObject
  m_Name = "Speaker"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 82, second: ref(42)}, {first: 114, second: ref(43)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 AudioSource
  m_GameObject = ref(40)
  m_Enabled = 1
  m_PlayOnAwake = 1
object 43 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
object 50 GameObject
  m_Name = "Echo Box"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 82, second: ref(52)}, {first: 168, second: ref(53)}]
object 51 Transform
  m_GameObject = ref(50)
object 52 AudioSource
  m_GameObject = ref(50)
  m_Enabled = 1
  m_PlayOnAwake = 1
object 53 AudioEchoFilter
  m_GameObject = ref(50)
  m_Enabled = 1
)";
}

class AudioFilterPlayerTest : public BuiltBundleTest {};

TEST_F(AudioFilterPlayerTest, AScriptSinePlayedByASourceIsHeardByTheListenersScriptOnTheMixerThread)
{
    const PlayerRun run = RunPlayer(MakeBundle(FilterLevel()), "-batchmode -frames 5000");
    ASSERT_EQ(0, run.exitCode) << run.out;
    // The whole trace is compared, so a repeated report fails as well as a missing one.
    EXPECT_EQ(std::vector<std::string>{"heard the sine, channels 2, on the main thread 0"}, TraceOf(run.out, "filters"))
        << run.out;
    // The source's name is part of the text, so this counts Echo Box's complaint alone and wants
    // it exactly once.
    EXPECT_EQ(1u, CountOf(run.out, "Only custom filters can be played. Please add a custom filter or an audioclip to "
                                   "the audiosource (Echo Box)."))
        << run.out;
}

}  // namespace
