/*
 * Runs the player through the shell and reads back what it leaves in a temporary folder. Play and
 * PlayKilledWhen both take their command line from Command, which numbers the run and hands back
 * the stem its touch and output files share. The device root stays the same from run to run, so
 * preferences and analytics carry over until the destructor removes the folder. The progress
 * checks need no session: they recompute each entry's hash from the entries and the suffix they
 * are given.
 */
#include "Scripting/Game/tests/PlayThrough/GamePlaySession.h"

#include "Platform/Foundation/CommonDigest.h"
#include "Platform/Foundation/PreferencesFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char kProgressKeyPrefix[] = "gq.";
const char kHashKeyMarker = '~';
const char kPreferencesFile[] = "/Library/Preferences/orvel.player.prefs";
const char kAnalyticsFile[] = "/Analytics/events.jsonl";

// The total covers children that have ended and been waited for, so one run's cost is the
// difference between a reading before it and one after.
double CpuSecondsOfChildren()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Md5Hex(const std::string& text)
{
    unsigned char digest[kMD5DigestLength];
    ComputeMD5Digest(text.data(), text.size(), digest);
    std::string hex;
    char pair[3];
    for (unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// The key of a key's hash entry, as the progress store derives it.
std::string HashKeyFor(const std::string& key)
{
    // An odd length leaves the last character out of both halves: "gq.sessionCount" has 15
    // characters, half is 7, and the result is "ionCoun~gq.sess".
    size_t half = key.size() / 2;
    return key.substr(half, half) + kHashKeyMarker + key.substr(0, half);
}

// The text a stored value was hashed as: decimal integers, floats with at most seven
// significant digits, texts as they are.
std::string HashedText(const PropertyListValue& value)
{
    if (value.isString())
        return value.stringValue();
    // The text must equal the hashed one character for character. 0.8f widens to about 0.800000012
    // as a double, and seven digits bring it back to "0.8".
    char text[32];
    if (PropertyListValue::IsRealTypeCode(value.objCType()))
        std::snprintf(text, sizeof text, "%.7g", double(value.floatValue()));
    else
        std::snprintf(text, sizeof text, "%d", value.intValue());
    return text;
}

bool IsProgressKey(const std::string& key)
{
    // sizeof counts the terminating null, hence the - 1. The marker test drops a hash entry even
    // when its swapped halves happen to begin with the prefix.
    return key.compare(0, sizeof kProgressKeyPrefix - 1, kProgressKeyPrefix) == 0 &&
           key.find(kHashKeyMarker) == std::string::npos;
}
}

std::string ReadTextFile(const std::string& path)
{
    // A file that cannot be opened gives an empty text, the same as an empty file.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

GamePlaySession::GamePlaySession()
{
    // mkdtemp replaces the X's in place, so it needs a writable buffer. When it fails, m_Folder
    // stays empty and the destructor removes nothing.
    std::string pattern = ::testing::TempDir() + "orvel-play-XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr)
        m_Folder = pattern;
}

GamePlaySession::~GamePlaySession()
{
    std::error_code ignored;
    if (!m_Folder.empty() && std::getenv("ORVEL_KEEP_PLAY_FOLDER") == nullptr)
        std::filesystem::remove_all(m_Folder, ignored);
}

GamePlayRun GamePlaySession::Play(const GamePlayOptions& options)
{
    GamePlayRun run;
    std::string name;
    const std::string command = Command(options, name);
    const double before = CpuSecondsOfChildren();
    const int status = std::system(command.c_str());
    run.cpuSeconds = CpuSecondsOfChildren() - before;
    // -1 stands for a command that did not exit by itself, for example one ended by a signal.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadTextFile(name + ".out");
    return run;
}

GamePlayRun GamePlaySession::PlayKilledWhen(const GamePlayOptions& options, const std::function<bool()>& condition,
                                            bool& killed)
{
    GamePlayRun run;
    killed = false;
    std::string name;
    // exec makes the player take over the shell's process, so the SIGKILL sent to the child
    // reaches the player and not a shell around it. env is there because the command begins with
    // variable assignments, which exec would take for a program's name.
    const std::string command = "exec env " + Command(options, name);
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves without running the exit handlers and stream
        // buffers copied from the test process.
        _exit(127);
    }
    if (child < 0) {
        ADD_FAILURE() << "the player could not be started";
        return run;
    }
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the player runs, which lets the loop look at the condition
        // between polls.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 && errno != EINTR) {
            ADD_FAILURE() << "the player was lost";
            return run;
        }
        // After the kill the loop goes on until waitpid has collected the child; the condition is
        // not asked again.
        if (!killed && condition()) {
            kill(child, SIGKILL);
            killed = true;
        }
        usleep(10000);
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadTextFile(name + ".out");
    return run;
}

std::string GamePlaySession::Command(const GamePlayOptions& options, std::string& name)
{
    // Counting up before use names the files run1, run2 and so on, so a later run does not
    // overwrite an earlier one's output.
    name = m_Folder + "/run" + std::to_string(++m_Runs);
    std::string arguments = " -batchmode -frames " + std::to_string(options.frames);
    if (!options.touchScript.empty()) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the player starts.
        std::ofstream(name + ".touch") << options.touchScript;
        arguments += " -touchScript '" + name + ".touch'";
    }
    if (!options.drawEveryFrame)
        arguments += " -drawCapturedFramesOnly";
    for (const auto& shot : options.screenshots)
        arguments += " -screenshot '" + std::to_string(shot.first) + ":" + shot.second + "'";
    const std::string command = std::string(options.labelReport ? "ORVEL_LABEL_REPORT=1 " : "") +
                                (options.frameReport.empty() ? "" : "ORVEL_FRAME_REPORT='" + options.frameReport + "' ") +
                                "ORVEL_DEVICE_LANGUAGES='" + options.languages + "' ORVEL_DEVICE_ROOT='" +
                                DeviceRoot() + "' ORVEL_BUNDLE_PATH='" + ORVEL_BUILD_BUNDLE_DIR + "' '" +
                                ORVEL_PLAYER_PATH + "'" + arguments + " >'" + name + ".out' 2>&1";
    return command;
}

// Meant for after a run: an unreadable file fails the test. ReadPreferences only returns false, so
// it can be polled while the player has yet to write the file.
PropertyListValue::Dictionary GamePlaySession::Preferences() const
{
    PropertyListValue::Dictionary entries;
    std::string reason;
    if (ReadPreferencesFile(DeviceRoot() + kPreferencesFile, entries, reason) != kPreferencesRead)
        ADD_FAILURE() << "the preferences file was not read: " << reason;
    return entries;
}

bool GamePlaySession::ReadPreferences(PropertyListValue::Dictionary& entries) const
{
    std::string reason;
    return ReadPreferencesFile(DeviceRoot() + kPreferencesFile, entries, reason) == kPreferencesRead;
}

std::vector<std::string> GamePlaySession::AnalyticsLines() const
{
    std::vector<std::string> lines;
    std::istringstream text(ReadTextFile(DeviceRoot() + kAnalyticsFile));
    for (std::string line; std::getline(text, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::string BuiltProductSetting(const std::string& name)
{
    std::istringstream text(ReadTextFile(std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data/ProductSettings.txt"));
    for (std::string line; std::getline(text, line);) {
        // The first '=' splits the line, so a value may itself contain one.
        size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        auto trim = [](std::string part) {
            // For a blank part both searches end in an empty string: npos erases everything, and
            // npos + 1 wraps to 0. Trimming '\r' accepts files with CRLF line ends.
            part.erase(0, part.find_first_not_of(" \t"));
            part.erase(part.find_last_not_of(" \t\r") + 1);
            return part;
        };
        if (trim(line.substr(0, equals)) == name)
            return trim(line.substr(equals + 1));
    }
    return "";
}

std::vector<std::string> ScriptErrors(const std::string& output)
{
    // A script's error is printed with its managed stack trace, whose first frame is the log
    // call; an exception's message names its type.
    std::vector<std::string> errors;
    std::istringstream text(output);
    std::string previous;
    // The loop's step updates previous, so at a log call's frame it still holds the line above,
    // the message. For a message of several lines that is its last line.
    for (std::string line; std::getline(text, line); previous = line) {
        if (line.compare(0, 26, "OrvelEngine.Debug:LogError") == 0 ||
            line.compare(0, 30, "OrvelEngine.Debug:LogException") == 0)
            errors.push_back(previous);
        else if (line.find("Exception: ") != std::string::npos || line.find("Exception (") != std::string::npos)
            errors.push_back(line);
    }
    return errors;
}

// The hash is the MD5 of the value's text with the suffix appended, so a wrong suffix reports each
// entry that has a hash.
std::vector<std::string> UnverifiedProgressEntries(const PropertyListValue::Dictionary& entries,
                                                   const std::string& hashSuffix)
{
    std::vector<std::string> failures;
    for (const auto& entry : entries) {
        if (!IsProgressKey(entry.first))
            continue;
        auto hash = entries.find(HashKeyFor(entry.first));
        if (hash == entries.end())
            failures.push_back(entry.first + ": no hash entry");
        else if (hash->second.stringValue() != Md5Hex(HashedText(entry.second) + hashSuffix))
            failures.push_back(entry.first + ": the hash of \"" + HashedText(entry.second) + "\" does not match");
    }
    return failures;
}

// Uses the same key filter as the check, so a caller can tell "all verified" from "nothing to
// verify".
int CountProgressEntries(const PropertyListValue::Dictionary& entries)
{
    int count = 0;
    for (const auto& entry : entries)
        count += IsProgressKey(entry.first) ? 1 : 0;
    return count;
}
