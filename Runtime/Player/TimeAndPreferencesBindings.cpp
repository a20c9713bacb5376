// Time and PlayerPrefs bindings. Without a time manager the clock reads zero (the fixed step
// and scale their defaults); without a shell the store keeps nothing and every getter answers
// its default. A null key is the empty key, a null string value the empty string.
#include "Runtime/Player/TimeAndPreferencesBindings.h"

#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/TimeManager.h"

namespace {

// The same values as the time manager's own defaults, so scripts see no jump in them once a
// manager with default settings appears.
const float kDefaultFixedDeltaTime = 0.02f;
const float kDefaultTimeScale = 1.0f;

// The pointer goes over untyped, so the compiler can't check a signature against its managed
// declaration; the two must be kept in step by hand.
void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

// Asked for on each use instead of being cached, so callbacks installed after registration are
// picked up.
const PlayerShellCallbacks& Shell() { return GetPlayerShellCallbacks(); }

// Time.

float Time_get_time()
{
    // The pointer is null when the manager's slot is empty or holds an object of another class.
    // The double clock is narrowed to float, which costs precision in long runs: past 131072
    // seconds neighbouring values are 1/64 second apart.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}

float Time_get_deltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float Time_get_fixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    // The fallback is not zero, so a script that divides by the step still gets a finite result.
    return time != nullptr ? time->GetFixedDeltaTime() : kDefaultFixedDeltaTime;
}

float Time_get_timeScale()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeScale() : kDefaultTimeScale;
}

/// A negative or non-finite scale is refused with an error; the scale stays.
void Time_set_timeScale(float scale)
{
    // NaN compares false with everything, so the sign test alone would let it through. Zero is
    // accepted and makes game time stand still.
    if (!std::isfinite(scale) || scale < 0.0f)
    {
        ErrorString("Time.timeScale must be a finite number of at least 0");
        return;
    }
    // Without a manager a valid scale is dropped silently, and the getter goes on answering 1.
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetTimeScale(scale);
}

// Reads the clock at the moment of the call, not the frame's time, so two calls within one frame
// may differ; the time scale has no effect on it.
float Time_get_realtimeSinceStartup()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? float(time->GetRealtime()) : 0.0f;
}

// PlayerPrefs. The store reports no failure, so the setters always answer true.

int PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    // The converted key is a temporary that lives until the end of this statement, so its
    // characters are valid during the callback only; a store that keeps the key has to copy it.
    if (Shell().setPreferenceInt != nullptr)
        Shell().setPreferenceInt(ConvertScriptingStringToUtf8(key).c_str(), value);
    return 1;
}

int PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    if (Shell().setPreferenceFloat != nullptr)
        Shell().setPreferenceFloat(ConvertScriptingStringToUtf8(key).c_str(), value);
    return 1;
}

// The doubled "Set" also stands in the registered name, so renaming this function alone changes
// nothing for scripts. Both converted strings live until the callback returns.
int PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    if (Shell().setPreferenceString != nullptr)
        Shell().setPreferenceString(ConvertScriptingStringToUtf8(key).c_str(), ConvertScriptingStringToUtf8(value).c_str());
    return 1;
}

int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    if (Shell().preferenceInt == nullptr)
        return defaultValue;
    // The default travels with the key, which leaves the answer for a missing key to the store.
    return Shell().preferenceInt(ConvertScriptingStringToUtf8(key).c_str(), defaultValue);
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    if (Shell().preferenceFloat == nullptr)
        return defaultValue;
    return Shell().preferenceFloat(ConvertScriptingStringToUtf8(key).c_str(), defaultValue);
}

MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    // Converted before the callback is tested because both paths need it. The result is made from
    // UTF-8 text either way, so a null default comes back as an empty string, not as null.
    const EngineString fallback = ConvertScriptingStringToUtf8(defaultValue);
    if (Shell().preferenceString == nullptr)
        return CreateScriptingStringFromUtf8(fallback.c_str());
    // The answer is held in a local string so that its characters outlive the call until the
    // managed string is made from them.
    const EngineString value = Shell().preferenceString(ConvertScriptingStringToUtf8(key).c_str(), fallback.c_str());
    return CreateScriptingStringFromUtf8(value.c_str());
}

int PlayerPrefs_HasKey(MonoString* key)
{
    // The && binds tighter than the conditional, so a missing callback gives 0 without being
    // called.
    return Shell().hasPreference != nullptr && Shell().hasPreference(ConvertScriptingStringToUtf8(key).c_str()) ? 1 : 0;
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    if (Shell().deletePreference != nullptr)
        Shell().deletePreference(ConvertScriptingStringToUtf8(key).c_str());
}

void PlayerPrefs_DeleteAll()
{
    if (Shell().deleteAllPreferences != nullptr)
        Shell().deleteAllPreferences();
}

// The setters and deletes above don't call this themselves; a script has to ask for the sync.
void PlayerPrefs_Save()
{
    if (Shell().syncPreferences != nullptr)
        Shell().syncPreferences();
}

}  // namespace

// Each name pairs a managed class and method with its function here, so a managed rename must be
// repeated in the string. Of the Time properties only timeScale gets a setter.
void RegisterTimeAndPreferencesInternalCalls()
{
    Add("OrvelEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&PlayerPrefs_TrySetInt));
    Add("OrvelEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&PlayerPrefs_TrySetFloat));
    Add("OrvelEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&PlayerPrefs_TrySetSetString));
    Add("OrvelEngine.PlayerPrefs::GetInt", reinterpret_cast<const void*>(&PlayerPrefs_GetInt));
    Add("OrvelEngine.PlayerPrefs::GetFloat", reinterpret_cast<const void*>(&PlayerPrefs_GetFloat));
    Add("OrvelEngine.PlayerPrefs::GetString", reinterpret_cast<const void*>(&PlayerPrefs_GetString));
    Add("OrvelEngine.PlayerPrefs::HasKey", reinterpret_cast<const void*>(&PlayerPrefs_HasKey));
    Add("OrvelEngine.PlayerPrefs::DeleteKey", reinterpret_cast<const void*>(&PlayerPrefs_DeleteKey));
    Add("OrvelEngine.PlayerPrefs::DeleteAll", reinterpret_cast<const void*>(&PlayerPrefs_DeleteAll));
    Add("OrvelEngine.PlayerPrefs::Save", reinterpret_cast<const void*>(&PlayerPrefs_Save));
    Add("OrvelEngine.Time::get_deltaTime", reinterpret_cast<const void*>(&Time_get_deltaTime));
    Add("OrvelEngine.Time::get_fixedDeltaTime", reinterpret_cast<const void*>(&Time_get_fixedDeltaTime));
    Add("OrvelEngine.Time::get_realtimeSinceStartup", reinterpret_cast<const void*>(&Time_get_realtimeSinceStartup));
    Add("OrvelEngine.Time::get_time", reinterpret_cast<const void*>(&Time_get_time));
    Add("OrvelEngine.Time::get_timeScale", reinterpret_cast<const void*>(&Time_get_timeScale));
    Add("OrvelEngine.Time::set_timeScale", reinterpret_cast<const void*>(&Time_set_timeScale));
}
