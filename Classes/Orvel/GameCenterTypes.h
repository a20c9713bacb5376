// What the game-service backend hands to scripts: the records it fills (the managed value
// types GcUserProfileData, GcAchievementData, GcAchievementDescriptionData and GcScoreData,
// here with native strings) and the narrow interface through which the scripting bridge
// turns them into managed values and calls the managed methods by name.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct GcUserProfileData {
    std::string userName;
    std::string userID;
    int32_t isFriend = 0;
    /// A managed Texture2D, or null.
    ScriptingObjectPtr image = nullptr;
};

struct GcAchievementData {
    std::string identifier;
    double percentCompleted = 0.0;
    int32_t completed = 0;
    int32_t hidden = 0;
    /// Seconds since 1970, truncated.
    int32_t lastReportedDate = 0;
};

struct GcAchievementDescriptionData {
    std::string identifier;
    std::string title;
    /// Left null by the backend.
    ScriptingObjectPtr image = nullptr;
    std::string achievedDescription;
    std::string unachievedDescription;
    int32_t hidden = 0;
    int32_t points = 0;
};

struct GcScoreData {
    std::string category;
    int64_t value = 0;
    int32_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

/// The managed side of the backend. Static calls go to GameCenterPlatform; the leaderboard
/// calls to the instance of GcLeaderboard given. Called on the main thread or on a completion
/// thread that the backend attached with AttachCurrentThread.
class GameCenterScriptTarget {
public:
    virtual ~GameCenterScriptTarget() {}

    /// Called once, on the main thread, when the backend's state is made.
    virtual void RecordMainThreadDomain() = 0;
    virtual void AttachCurrentThread() = 0;
    virtual void DetachCurrentThread() = 0;

    virtual void CallStatic(const char* method) = 0;
    virtual void CallStatic(const char* method, int32_t value) = 0;
    /// "SetUser" / "SetFriends".
    virtual void CallStatic(const char* method, const GcUserProfileData& data, int32_t index) = 0;
    /// "SetUserImage", "SetFriendImage", "SetAchievementDescriptionImage".
    virtual void CallStatic(const char* method, ScriptingObjectPtr texture, int32_t index) = 0;
    /// "SetAchievementDescription".
    virtual void CallStatic(const char* method, const GcAchievementDescriptionData& data, int32_t index) = 0;
    /// "AchievementCallbackWrapper".
    virtual void CallStatic(const char* method, const std::vector<GcAchievementData>& achievements) = 0;
    /// "ScoreLoaderCallbackWrapper".
    virtual void CallStatic(const char* method, const std::vector<GcScoreData>& scores) = 0;

    virtual void SetScores(ScriptingObjectPtr leaderboard, const std::vector<GcScoreData>& scores) = 0;
    virtual void SetLocalScore(ScriptingObjectPtr leaderboard, const GcScoreData& score) = 0;
    /// Boxed as System.UInt32.
    virtual void SetMaxRange(ScriptingObjectPtr leaderboard, uint32_t range) = 0;
    virtual void SetTitle(ScriptingObjectPtr leaderboard, const std::string& title) = 0;

    /// A new Texture2D (format ARGB32, no flags, one image) and its managed wrapper; null when
    /// its initialisation fails.
    virtual ScriptingObjectPtr NewTexture(int width, int height) = 0;
    /// Decodes the PNG bytes into the texture.
    virtual void LoadImageIntoTexture(ScriptingObjectPtr texture, const std::string& pngBytes) = 0;
};
