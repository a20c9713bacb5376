// The game-service backend joined to scripts: its answers turned into the managed value types and
// calls of GameCenterPlatform and GcLeaderboard, and its requests offered to the social bindings.
// The Script* records carry the managed value types' layout, field for field.
#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

struct ScriptGcAchievementData {
    ScriptingStringPtr identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};

struct ScriptGcAchievementDescriptionData {
    ScriptingStringPtr identifier;
    ScriptingStringPtr title;
    ScriptingObjectPtr image;
    ScriptingStringPtr achievedDescription;
    ScriptingStringPtr unachievedDescription;
    int32_t hidden;
    int32_t points;
};

struct ScriptGcScoreData {
    ScriptingStringPtr category;
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    ScriptingStringPtr formattedValue;
    ScriptingStringPtr playerID;
    int32_t rank;
};

struct ScriptGcUserProfileData {
    ScriptingStringPtr userName;
    ScriptingStringPtr userID;
    int32_t isFriend;
    ScriptingObjectPtr image;
};

/// OrvelEngine.SocialPlatforms.Range.
struct ScriptSocialRange {
    int32_t from;
    int32_t count;
};

/// Sets the scripting runtime as the backend's script target and the backend as the social
/// bindings' backend; after the scripting runtime started, main thread.
void InstallGameCenterScripting();
/// Results are dropped from here on (the scripting runtime is about to stop).
void UninstallGameCenterScripting();
