// The game played by orvel-player on the built Data/, headless on the simulated clock, with one
// device root kept across the session's runs: a run's touch script, chosen screenshots and device
// languages; afterwards the device's preferences and analytics events, the script errors of the
// log and the progress entries whose hash does not verify.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct GamePlayOptions {
    unsigned frames = 0;
    /// The touch script's text; none when empty.
    std::string touchScript;
    /// (frame, file) of each picture to take.
    std::vector<std::pair<unsigned, std::string>> screenshots;
    /// The device's preferred languages ("en", "pt", ...).
    std::string languages = "en";
    /// The game logs how each button's labels fit it (LabelFitReport).
    bool labelReport = false;
    /// Frames whose draw calls and clears the player logs ("290,1100"); none when empty.
    std::string frameReport;
    /// Every frame's draws reach the GPU; otherwise only the frames of the screenshots are drawn
    /// (-drawCapturedFramesOnly), the game running the same.
    bool drawEveryFrame = false;
};

struct GamePlayRun {
    int exitCode = -1;
    std::string output;
    /// User and system CPU time of the run, seconds.
    double cpuSeconds = 0.0;
};

class GamePlaySession {
public:
    GamePlaySession();
    ~GamePlaySession();
    GamePlaySession(const GamePlaySession&) = delete;
    GamePlaySession& operator=(const GamePlaySession&) = delete;

    const std::string& Folder() const { return m_Folder; }
    std::string DeviceRoot() const { return m_Folder + "/device"; }

    GamePlayRun Play(const GamePlayOptions& options);
    /// Plays as Play does, and kills the player (SIGKILL) once `condition` holds (looked at every
    /// 10 ms while it runs); `killed` says whether it came to that before the player ended.
    GamePlayRun PlayKilledWhen(const GamePlayOptions& options, const std::function<bool()>& condition, bool& killed);

    PropertyListValue::Dictionary Preferences() const;
    /// The preferences as they are on disk now; false while there is no readable file.
    bool ReadPreferences(PropertyListValue::Dictionary& entries) const;
    /// The analytics stand-in's lines, one JSON object each.
    std::vector<std::string> AnalyticsLines() const;

private:
    /// The shell command of the session's next run; `name` is the run's file stem.
    std::string Command(const GamePlayOptions& options, std::string& name);

    std::string m_Folder;
    int m_Runs = 0;
};

/// A setting of the built Data/'s product settings; empty when missing.
std::string BuiltProductSetting(const std::string& name);

/// The messages of the script errors and exceptions in a run's log.
std::vector<std::string> ScriptErrors(const std::string& output);

/// The game's progress entries (keys with the progress prefix, hash entries aside) whose hash
/// entry is missing or does not match the value, each with the reason.
std::vector<std::string> UnverifiedProgressEntries(const PropertyListValue::Dictionary& entries,
                                                   const std::string& hashSuffix);

/// The game's progress entries that were checked by UnverifiedProgressEntries.
int CountProgressEntries(const PropertyListValue::Dictionary& entries);

std::string ReadTextFile(const std::string& path);
