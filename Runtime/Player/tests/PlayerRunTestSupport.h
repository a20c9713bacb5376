// Runs of orvel-player headless on bundles of the tests' own: a bundle folder whose Data folder
// links the build's managed assemblies and whose "mainData" orvel-databuilder bakes from a text
// description, the run's merged output, and the "trace <label> ..." lines scripts print.
#pragma once

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Player/tests/PngTestSupport.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The global managers of a test bundle whose one level's scripts live in PlayerTestScripts.dll;
// `scripts` lists the MonoManager's script references ("ref(20), ref(21)"), and
// `moreAssemblies` the assemblies loaded after the test scripts' (", \"OrvelUI.dll\"").
inline std::string TestBundleManagers(const std::string& level, const std::string& scripts,
                                      const std::string& moreAssemblies = "")
{
    return "\nobject 1 PlayerSettings\nobject 2 InputManager\nobject 3 BuildSettings\n  levels = [\"" + level +
           "\"]\nobject 4 QualitySettings\nobject 5 TimeManager\nobject 6 GraphicsSettings\n"
           "object 7 ResourceManager\nobject 8 TagManager\nobject 9 MonoManager\n"
           "  m_AssemblyNames = [\"OrvelEngine.dll\", \"\", \"PlayerTestScripts.dll\"" + moreAssemblies +
           "]\n  m_Scripts = [" + scripts + "]\n";
}

// The assemblies of a level that also uses the widget toolkit.
inline const char* const kWithToolkitAssembly = ", \"OrvelUI.dll\"";

// A run of orvel-player or orvel-databuilder: its exit code (-1 when it did not exit) and its
// standard output and error together.
struct PlayerRun {
    int exitCode = -1;
    std::string out;
};
using BuilderRun = PlayerRun;

// Runs the shell command, whose output the command sends to the file at `outPath`.
inline PlayerRun RunCapturingOutput(const std::string& command, const std::string& outPath)
{
    const int status = std::system(command.c_str());
    PlayerRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(outPath);
    std::stringstream text;
    text << file.rdbuf();
    run.out = text.str();
    return run;
}

// Runs the player on the bundle for a few frames; standard output and error together.
inline PlayerRun RunPlayer(const std::string& bundle, const std::string& arguments = "-frames 4")
{
    std::string base = testing::TempDir() + "orvel-startup-" + std::to_string(getpid());
    std::string out = base + ".out";
    std::string command = "ORVEL_DEVICE_ROOT='" + base + ".device' ORVEL_BUNDLE_PATH='" + bundle + "' '" +
                          ORVEL_PLAYER_PATH + "' " + arguments + " >'" + out + "' 2>&1";
    const PlayerRun run = RunCapturingOutput(command, out);
    std::remove(out.c_str());
    DeleteFileOrDirectory(base + ".device");
    return run;
}

inline size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The lines that report an error, a warning, an exception or a failure, in any case.
inline std::vector<std::string> ProblemLines(const std::string& out)
{
    std::vector<std::string> problems;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* word : {"error", "warning", "exception", "fail"}) {
            if (lower.find(word) != std::string::npos) {
                problems.push_back(line);
                break;
            }
        }
    }
    return problems;
}

// The "trace <label> ..." lines of one script, in order, without the label.
inline std::vector<std::string> TraceOf(const std::string& out, const std::string& label)
{
    std::vector<std::string> lines;
    const std::string prefix = "trace " + label + " ";
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

/// The messages of one receiver of a contact counter script, one entry per fixed step: what it
/// received after that step's FixedUpdate ("step" lines), "" for nothing, several joined by " + ".
inline std::vector<std::string> MessagesPerStep(const std::vector<std::string>& trace)
{
    std::vector<std::string> steps;
    for (const std::string& line : trace)
    {
        if (line == "step")
            steps.push_back("");
        else if (!steps.empty())
            steps.back() += (steps.back().empty() ? "" : " + ") + line;
    }
    return steps;
}

// A bundle folder whose Data folder holds the build's managed assemblies and the runtime's
// native library and, when given, a "mainData" baked from the description by orvel-databuilder
// (which loads the script assemblies from that Data folder, as the player does).
class BuiltBundleTest : public SettingsTest {
protected:
    std::string BundleFolder() const { return m_Folder + "/bundle"; }

    std::string MakeBundle(const std::string& objects) { return MakeBundle(objects.c_str()); }
    std::string MakeBundle(const char* objects)
    {
        const std::string bundle = BundleFolder();
        CreateDirectoryRecursive(bundle + "/Data");
        for (const char* folder : {"/Data/Managed", "/Data/lib"}) {
            const std::string link = bundle + folder;
            struct stat existing;
            if (lstat(link.c_str(), &existing) != 0) {
                EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + folder).c_str(), link.c_str()));
            }
        }
        if (objects != nullptr) {
            BuilderRun built = RunBuilder(std::string("file \"mainData\"\n") + objects);
            EXPECT_EQ(0, built.exitCode) << built.out;
        }
        return bundle;
    }

    // The bundle also reaches the build's built-in resources (shaders, the built-in font).
    void LinkBuiltinResources()
    {
        for (const char* entry : {"/Data/orvel default resources", "/Data/Resources"}) {
            const std::string link = BundleFolder() + entry;
            struct stat existing;
            if (lstat(link.c_str(), &existing) != 0) {
                EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + entry).c_str(), link.c_str()));
            }
        }
    }

    // Runs the bundle for that many frames on OpenGL ES `gles` (2 or 3) with a "-screenshot" of
    // the last one, named `name` in the test's folder; the run must end cleanly without a problem
    // in its output. The decoded picture.
    DecodedImage RunForPicture(const std::string& bundle, int frames, int gles, const std::string& name)
    {
        const std::string path = m_Folder + "/" + name + "-" + std::to_string(gles) + ".png";
        const PlayerRun played = RunPlayer(bundle, "-frames " + std::to_string(frames) + " -maxGles " +
                                                       std::to_string(gles) + " -screenshot " + std::to_string(frames) +
                                                       ":'" + path + "'");
        EXPECT_EQ(0, played.exitCode) << played.out;
        EXPECT_EQ(std::vector<std::string>(), ProblemLines(played.out)) << played.out;
        const DecodedImage picture = DecodePNG(path);
        EXPECT_TRUE(picture.ok) << played.out;
        return picture;
    }

    // Writes the touch script ("<frame> <finger> <phase> <x> <y> [taps]" lines) into the test's
    // folder; the player's argument that plays it.
    std::string TouchScriptArgument(const char* script)
    {
        const std::string path = m_Folder + "/touches.txt";
        std::ofstream(path) << script;
        return "-touchScript '" + path + "'";
    }

    // Runs orvel-databuilder on the description into the bundle's Data folder; its output.
    BuilderRun RunBuilder(const std::string& description)
    {
        const std::string path = m_Folder + "/scene.txt";
        std::ofstream(path) << description;
        const std::string out = m_Folder + "/builder.out";
        const std::string command = "'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + path + "' '" + BundleFolder() +
                                    "/Data' >'" + out + "' 2>&1";
        return RunCapturingOutput(command, out);
    }
};
