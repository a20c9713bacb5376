// orvel-player on a level whose game objects load only in part: a component whose object data
// does not fit its class, and a component a game object lists twice. Each is logged, the level
// plays and the player quits cleanly (under the sanitizers: without a report).
#include "Runtime/Mono/NativeCrashHandler.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kLevel = R"(object 13 AudioManager
object 40 GameObject
  m_Name = "Speaker"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 82, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 AudioSource
  m_GameObject = ref(40)
  m_Enabled = 1
object 50 GameObject
  m_Name = "Echo"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 82, second: ref(52)}, {first: 82, second: ref(52)}]
object 51 Transform
  m_GameObject = ref(50)
object 52 AudioSource
  m_GameObject = ref(50)
  m_Enabled = 1
)";

/// Cuts the object record of (pathID, classID) in a serialized file's object table short by
/// `bytes`, so that the object's data no longer fits its class; false when there is no such record.
bool CutObjectRecordShort(const std::string& path, int32_t pathID, int32_t classID, uint32_t bytes)
{
    std::vector<char> file((std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf())),
                           std::istreambuf_iterator<char>());
    // A record: path ID, data start, data size, type ID (32 bits each), class ID (16 bits).
    const size_t kRecordSize = 18;
    for (size_t at = 16; at + kRecordSize <= file.size(); ++at)
    {
        int32_t id = 0, type = 0;
        uint16_t klass = 0;
        std::memcpy(&id, &file[at], 4);
        std::memcpy(&type, &file[at + 12], 4);
        std::memcpy(&klass, &file[at + 16], 2);
        if (id != pathID || type != classID || klass != uint16_t(classID))
            continue;
        uint32_t size = 0;
        std::memcpy(&size, &file[at + 8], 4);
        size -= bytes;
        std::memcpy(&file[at + 8], &size, 4);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));
        return true;
    }
    return false;
}

class HalfLoadedGameObjectPlayerTest : public BuiltBundleTest {};

TEST_F(HalfLoadedGameObjectPlayerTest, AComponentThatCannotLoadOrIsListedTwiceIsLoggedAndThePlayerQuitsCleanly)
{
    const std::string bundle = MakeBundle(TestBundleManagers("Scenes/HalfLoaded", "") + kLevel);
    const int kAudioSourceClassID = 82;
    ASSERT_TRUE(CutObjectRecordShort(bundle + "/Data/mainData", 42, kAudioSourceClassID, 8));

    const PlayerRun run = RunPlayer(bundle, "-frames 10");
    EXPECT_EQ(0, run.exitCode) << run.out;
    for (const char* line : {"Mismatched serialization in the builtin class 'AudioSource'",
                             "Component AudioSource could not be loaded when loading game object. Cleaning up!",
                             "Component AudioSource is listed twice on the game object. Removing the second entry!"})
        EXPECT_EQ(1u, CountOf(run.out, line)) << line << "\n" << run.out;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error", kNativeCrashLine,
                               "Native Crash Reporting"})
        EXPECT_EQ(0u, CountOf(run.out, report)) << report << "\n" << run.out;
}

}  // namespace
