// orvel-databuilder and orvel-player on Debian's alsa-utils sounds whose header fields were made
// to disagree: the builder bakes with sound() the ones the player can read, with a warning naming
// each; the player, given every such file as a clip's raw bytes, refuses the ones whose frames
// can not be read and plays the others with a warning, each message naming the clip and its file.
#include "Runtime/Audio/tests/DamagedWaveFiles.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class SoundHeaderPlayerTest : public BuiltBundleTest {
protected:
    // Writes the bytes beside the builder's description; the name to give sound() or bytes().
    std::string WriteBeside(const std::string& name, const std::string& bytes)
    {
        CreateDirectoryRecursive(m_Folder + "/Files");
        std::ofstream(m_Folder + "/Files/" + name, std::ios::binary) << bytes;
        return "Files/" + name;
    }
};

struct Clip {
    std::string name;
    std::string file;
    DamagedWaveFiles::Disagreement disagreement;
};

TEST_F(SoundHeaderPlayerTest, EveryMessageOfADisagreeingHeaderNamesTheClipAndItsFile)
{
    std::vector<Clip> clips;
    for (const std::string& sound : DamagedWaveFiles::AlsaSoundNames())
    {
        const std::string real = DamagedWaveFiles::ReadAlsaSound(sound);
        ASSERT_FALSE(real.empty()) << sound << ".wav of alsa-utils";
        for (const DamagedWaveFiles::Disagreement& disagreement : DamagedWaveFiles::FieldDisagreements(real))
        {
            const std::string name = sound + ", " + disagreement.name;
            clips.push_back({name, WriteBeside(std::to_string(clips.size()) + ".wav", disagreement.bytes), disagreement});
        }
    }

    // The bake takes the sounds that play and says of each what disagrees.
    std::string baked = "file \"mainData\"\n";
    int id = 100;
    for (const Clip& clip : clips)
        if (clip.disagreement.problem.empty())
            baked += "object " + std::to_string(id++) + " AudioClip sound(\"" + clip.file + "\")\n  m_Name = \"" +
                     clip.name + "\"\n";
    const BuilderRun built = RunBuilder(baked);
    ASSERT_EQ(0, built.exitCode) << built.out;
    id = 100;
    int line = 2;
    for (const Clip& clip : clips)
    {
        if (!clip.disagreement.problem.empty())
            continue;
        EXPECT_EQ(1u, CountOf(built.out, "line " + std::to_string(line) + ": object " + std::to_string(id) +
                                             " (AudioClip) of 'mainData': '" + clip.file + "' " +
                                             clip.disagreement.warning))
            << clip.name << "\n" << built.out;
        ++id;
        line += 2;
    }

    // The player gets every file as it is.
    std::string level = TestBundleManagers("Scenes/Sounds", "") + "object 13 AudioManager\n";
    id = 100;
    for (const Clip& clip : clips)
        level += "object " + std::to_string(id++) + " AudioClip\n  m_Name = \"" + clip.name +
                 "\"\n  m_AudioData = bytes(\"" + clip.file + "\")\n";
    MakeBundle(nullptr);
    const BuilderRun bundled = RunBuilder("file \"mainData\"\n" + level);
    ASSERT_EQ(0, bundled.exitCode) << bundled.out;
    const PlayerRun run = RunPlayer(BundleFolder(), "-batchmode -frames 3");
    ASSERT_EQ(0, run.exitCode) << run.out;
    for (const Clip& clip : clips)
    {
        const std::string named = "AudioClip '" + clip.name + "' of 'mainData': ";
        const std::string message =
            clip.disagreement.problem.empty()
                ? named + "its audio data plays, though the sound " + clip.disagreement.warning +
                      "; the sound library read past faults of its header: "
                : named + "its audio data gives no sound that can play (the sound " + clip.disagreement.problem +
                      "); the clip is not ready to play";
        EXPECT_EQ(1u, CountOf(run.out, message)) << clip.name << "\n" << run.out;
    }
    EXPECT_EQ(0u, CountOf(run.out, "The sound's header does not match its data")) << run.out;
}

}  // namespace
