// orvel-player on a small level whose first data file is damaged the way a broken copy can be:
// two object-table records exchange their data, so each object is read from the other's bytes.
// Every such file plays a few frames and quits with 0 (what cannot be read is logged), and,
// under the sanitizers, without a report. The level's scripts refer to each other, and one to
// an asset that the resource manager lists: an unreadable manager changes the order in which
// that asset's objects are numbered.
#include "Runtime/Mono/NativeCrashHandler.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kLevel = R"(object 20 MonoScript
  m_Name = "FieldsScript"
  m_ClassName = "FieldsScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Board"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
  title = "board"
  partner = ref(42)
  anchor = ref("resources.assets", 11)
object 40 GameObject
  m_Name = "Target"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(20)
  title = "target"
  partner = ref(32)
  target = ref(40)
file "resources.assets"
object 10 GameObject resource("Pieces/Piece")
  m_Name = "Piece"
  m_Component = [{first: 4, second: ref(11)}]
object 11 Transform
  m_GameObject = ref(10)
)";

/// One object record of a serialized file's table: where its data start and size lie.
struct ObjectRecord {
    int32_t pathID;
    size_t at;
};

/// The records of the file's object table (the layout the data builder writes: version 9,
/// little-endian, 32-bit path IDs); empty when the file is not of that layout.
std::vector<ObjectRecord> ReadObjectTable(const std::vector<char>& file)
{
    auto bigEndian = [&](size_t at) {
        return uint32_t(uint8_t(file[at])) << 24 | uint32_t(uint8_t(file[at + 1])) << 16 |
               uint32_t(uint8_t(file[at + 2])) << 8 | uint32_t(uint8_t(file[at + 3]));
    };
    auto little = [&](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, &file[at], 4);
        return value;
    };
    std::vector<ObjectRecord> records;
    if (file.size() < 20 || bigEndian(8) != 9 || file[16] != 0)
        return records;
    size_t at = 20;
    while (at < file.size() && file[at] != 0)
        ++at;
    at += 1 + 4;  // the release's terminator, the build target
    if (at + 12 > file.size() || little(at) != 0 || little(at + 4) != 0)
        return records;
    const int32_t count = little(at + 8);
    at += 12;
    const size_t kRecordSize = 20;
    for (int32_t i = 0; i < count && at + kRecordSize <= file.size(); ++i, at += kRecordSize)
        records.push_back(ObjectRecord{little(at), at + 4});
    return records;
}

class SwappedObjectsPlayerTest : public BuiltBundleTest {
protected:
    /// A run's crash or sanitizer report, or empty.
    static std::string CrashIn(const PlayerRun& run)
    {
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error", kNativeCrashLine,
                                   "Native Crash Reporting", "Stack overflow"})
            if (CountOf(run.out, report) != 0)
                return report;
        return std::string();
    }
};

// The level as it was built: the scripts that refer to each other see each other, and the
// board's anchor is the asset's Transform.
TEST_F(SwappedObjectsPlayerTest, ScriptsThatReferToEachOtherLoadAndSeeEachOther)
{
    const PlayerRun run = RunPlayer(MakeBundle(TestBundleManagers("Scenes/Swapped", "ref(20)") + kLevel), "-frames 3");
    EXPECT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ("", CrashIn(run)) << run.out;
    const std::vector<std::string> board = TraceOf(run.out, "fields:board");
    const std::vector<std::string> target = TraceOf(run.out, "fields:target");
    EXPECT_NE(board.end(), std::find(board.begin(), board.end(), "partner target")) << run.out;
    EXPECT_NE(board.end(), std::find(board.begin(), board.end(), "anchor Transform")) << run.out;
    EXPECT_NE(target.end(), std::find(target.begin(), target.end(), "partner board")) << run.out;
}

// Every pair of the first data file's objects but those of the settings read before the first
// level (a damaged one of those ends the start, as it must): a few frames and a clean quit.
TEST_F(SwappedObjectsPlayerTest, EveryPairOfObjectsSwappedPlaysAndQuitsCleanly)
{
    const std::string bundle = MakeBundle(TestBundleManagers("Scenes/Swapped", "ref(20)") + kLevel);
    const std::string path = bundle + "/Data/mainData";
    const std::vector<char> built((std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf())),
                                  std::istreambuf_iterator<char>());
    const std::vector<ObjectRecord> records = ReadObjectTable(built);
    ASSERT_EQ(16u, records.size());
    // PlayerSettings, InputManager, BuildSettings, QualitySettings and GraphicsSettings.
    const std::vector<int32_t> preloaded = {1, 2, 3, 4, 6};
    auto isPreloaded = [&](int32_t pathID) {
        return std::find(preloaded.begin(), preloaded.end(), pathID) != preloaded.end();
    };
    int runs = 0;
    for (size_t a = 0; a < records.size(); ++a)
        for (size_t b = a + 1; b < records.size(); ++b)
        {
            if (isPreloaded(records[a].pathID) || isPreloaded(records[b].pathID))
                continue;
            std::vector<char> swapped = built;
            std::memcpy(&swapped[records[a].at], &built[records[b].at], 8);
            std::memcpy(&swapped[records[b].at], &built[records[a].at], 8);
            std::ofstream(path, std::ios::binary | std::ios::trunc).write(swapped.data(), std::streamsize(swapped.size()));
            const PlayerRun run = RunPlayer(bundle, "-frames 3");
            ++runs;
            const std::string pair =
                "path IDs " + std::to_string(records[a].pathID) + " and " + std::to_string(records[b].pathID);
            EXPECT_EQ(0, run.exitCode) << pair << "\n" << run.out;
            EXPECT_EQ("", CrashIn(run)) << pair << "\n" << run.out;
        }
    EXPECT_EQ(55, runs);
}

}  // namespace
