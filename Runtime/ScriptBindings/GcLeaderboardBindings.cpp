// GcLeaderboard bindings: the managed leaderboard owns at most one backend leaderboard through its
// first field. A new load releases the one before, so no earlier load leaks or answers into the
// object afterwards; Dispose releases it and clears the field, so a second Dispose does nothing.
#include "Runtime/ScriptBindings/GcLeaderboardBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/ScriptBindings/GameServiceBackend.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

void ReleaseLeaderboardOf(MonoObject* self)
{
    void* leaderboard = GetNativeRecordOfScriptingObject(self);
    SetNativeRecordOfScriptingObject(self, nullptr);
    if (leaderboard == nullptr)
        return;
    // By the backend that made it: a finalizer at shut-down runs after the backend is gone.
    if (WrapperHeldRecordRelease release = TakeRecordHeldByWrapper(leaderboard))
        release(leaderboard);
}

// Recorded with its backend's release, so that a leaderboard still held when the runtime shuts
// down is released then.
void HoldLeaderboard(MonoObject* self, void* leaderboard)
{
    SetNativeRecordOfScriptingObject(self, leaderboard);
    if (leaderboard != nullptr)
        HoldRecordForWrapper(leaderboard, GetGameServiceBackend().releaseLeaderboard);
}

void GcLeaderboard_Internal_LoadScores(MonoObject* self, MonoString* leaderboardID, int from, int count,
                                       int playerScope, int timeScope)
{
    ReleaseLeaderboardOf(self);
    const GameServiceBackend& backend = GetGameServiceBackend();
    if (backend.loadLeaderboard == nullptr)
        return;
    HoldLeaderboard(self, backend.loadLeaderboard(self, ConvertScriptingStringToUtf8(leaderboardID), from, count,
                                                  playerScope, timeScope));
}

void GcLeaderboard_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* leaderboardID, int timeScope,
                                                MonoArray* userIDs)
{
    ReleaseLeaderboardOf(self);
    const GameServiceBackend& backend = GetGameServiceBackend();
    if (backend.loadLeaderboardWithUsers == nullptr)
        return;
    HoldLeaderboard(self, backend.loadLeaderboardWithUsers(self, ConvertScriptingStringToUtf8(leaderboardID), timeScope,
                                                           ConvertScriptingStringArrayToUtf8(userIDs)));
}

MonoBoolean GcLeaderboard_Loading(MonoObject* self)
{
    const void* leaderboard = GetNativeRecordOfScriptingObject(self);
    return leaderboard != nullptr && GetGameServiceBackend().leaderboardLoading != nullptr &&
           GetGameServiceBackend().leaderboardLoading(leaderboard);
}

void GcLeaderboard_Dispose(MonoObject* self)
{
    ReleaseLeaderboardOf(self);
}

}  // namespace

void RegisterGcLeaderboardBindings()
{
    Add("OrvelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
        reinterpret_cast<const void*>(&GcLeaderboard_Internal_LoadScores));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
        reinterpret_cast<const void*>(&GcLeaderboard_Internal_LoadScoresWithUsers));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading",
        reinterpret_cast<const void*>(&GcLeaderboard_Loading));
    Add("OrvelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose",
        reinterpret_cast<const void*>(&GcLeaderboard_Dispose));
}
