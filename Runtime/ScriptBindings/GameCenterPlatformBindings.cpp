// GameCenterPlatform bindings: class-wide calls forwarded to the game-service backend, whose
// answers reach the managed class later by method name.
#include "Runtime/ScriptBindings/GameCenterPlatformBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/GameServiceBackend.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Forwards the managed GameCenterPlatform calls to a replaceable table of backend entries held in
// this one static. SetGameServiceBackend fills the table, and each binding reads it at the moment
// of the call, so a backend may be installed before or after registration. Every binding tests its
// own entry first: a missing action does nothing, and a missing query gives a fixed fallback.
// Strings and string arrays are converted to UTF-8 on the way in, and names are converted back on
// the way out.
GameServiceBackend s_Backend;

// The bindings read the table through this const reference, which keeps them from altering an
// entry by accident.
const GameServiceBackend& Backend() { return s_Backend; }

void GameCenterPlatform_Internal_Authenticate()
{
    // Returns without an answer for the script; a missing entry is skipped silently, so no later
    // callback can be expected from it.
    if (Backend().authenticate != nullptr)
        Backend().authenticate();
}

MonoBoolean GameCenterPlatform_Internal_Authenticated()
{
    // The test and the call are joined by a short circuit, so a missing entry reads as not
    // authenticated and is never called.
    return Backend().authenticated != nullptr && Backend().authenticated();
}

MonoString* GameCenterPlatform_Internal_UserName()
{
    // The text returned by the backend lives until the end of this full expression, which is long
    // enough for its c_str pointer to be converted. Storing that pointer in a variable first could
    // leave it dangling.
    return CreateScriptingStringFromUtf8(Backend().userName != nullptr ? Backend().userName().c_str() : "");
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    // Follows the same lifetime rule as the user name: fetch and conversion stay in one
    // expression.
    return CreateScriptingStringFromUtf8(Backend().userID != nullptr ? Backend().userID().c_str() : "");
}

MonoBoolean GameCenterPlatform_Internal_Underage()
{
    // A missing entry reads as not underage, the same value as a real negative answer, so scripts
    // cannot tell the two apart.
    return Backend().underage != nullptr && Backend().underage();
}

MonoObject* GameCenterPlatform_Internal_UserImage()
{
    // The backend supplies a finished managed object, which passes through without conversion;
    // null stands for no image.
    return Backend().userImage != nullptr ? Backend().userImage() : nullptr;
}

void GameCenterPlatform_Internal_LoadFriends()
{
    if (Backend().loadFriends != nullptr)
        Backend().loadFriends();
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    if (Backend().loadAchievementDescriptions != nullptr)
        Backend().loadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    if (Backend().loadAchievements != nullptr)
        Backend().loadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    // The identifier is converted inside the guard, so no conversion is made when nobody will
    // receive it. Progress is passed on as given, with no clamping to a range.
    if (Backend().reportProgress != nullptr)
        Backend().reportProgress(ConvertScriptingStringToUtf8(identifier), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, MonoString* leaderboardID)
{
    // The score stays a 64-bit integer all the way, so large values are not narrowed.
    if (Backend().reportScore != nullptr)
        Backend().reportScore(score, ConvertScriptingStringToUtf8(leaderboardID));
}

void GameCenterPlatform_Internal_LoadScores(MonoString* leaderboardID)
{
    if (Backend().loadScores != nullptr)
        Backend().loadScores(ConvertScriptingStringToUtf8(leaderboardID));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    if (Backend().showAchievementsUI != nullptr)
        Backend().showAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    if (Backend().showLeaderboardUI != nullptr)
        Backend().showLeaderboardUI();
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* leaderboardID, int timeScope)
{
    // The time scope is passed as the raw managed number; giving it a meaning is left to the
    // backend.
    if (Backend().showSpecificLeaderboardUI != nullptr)
        Backend().showSpecificLeaderboardUI(ConvertScriptingStringToUtf8(leaderboardID), timeScope);
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    // The whole array is converted before the call, so the backend works with native strings and
    // holds no managed array.
    if (Backend().loadUsers != nullptr)
        Backend().loadUsers(ConvertScriptingStringArrayToUtf8(userIDs));
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    if (Backend().resetAllAchievements != nullptr)
        Backend().resetAllAchievements();
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(MonoBoolean show)
{
    if (Backend().showDefaultAchievementBanner != nullptr)
        Backend().showDefaultAchievementBanner(show != 0);
}

}  // namespace

// Replaces the whole table by copy. Entries left empty in the new table switch off the matching
// calls, even if the former table had them, and the caller's struct need not outlive this call.
void SetGameServiceBackend(const GameServiceBackend& backend)
{
    s_Backend = backend;
}

// Returns a reference to the live table and not a snapshot, so a later SetGameServiceBackend
// changes what its holder sees. Copy it to keep the earlier entries.
const GameServiceBackend& GetGameServiceBackend()
{
    return s_Backend;
}

void RegisterGameCenterPlatformBindings()
{
    // The names carry the full nested namespace, as Mono looks internal calls up by that text.
    // They point to the forwarding functions and not to backend entries, so changing the backend
    // needs no new registration.
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_Authenticate));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_Authenticated));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_UserName));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_UserID));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_Underage));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_UserImage));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_LoadFriends));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_LoadAchievementDescriptions));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_LoadAchievements));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ReportProgress));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ReportScore));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_LoadScores));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ShowAchievementsUI));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ShowLeaderboardUI));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_LoadUsers));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ResetAllAchievements));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ShowDefaultAchievementBanner));
    // This call takes a string and an integer, unlike the plain leaderboard call above, and so has
    // its own managed name and function.
    Add("OrvelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI",
        reinterpret_cast<const void*>(&GameCenterPlatform_Internal_ShowSpecificLeaderboardUI));
}
