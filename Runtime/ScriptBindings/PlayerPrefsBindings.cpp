// PlayerPrefs bindings. Without a shell the store keeps nothing and every getter answers its
// default. A null key is the empty key, a null string value the empty string.
#include "Runtime/ScriptBindings/PlayerPrefsBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// PlayerPrefs. The store reports no failure, so the setters always answer true.

int PlayerPrefs_TrySetInt(MonoString* key, int value)
{
    // The callbacks are fetched on each call and not kept, and each is tested by itself, so a
    // shell may supply some of them and leave others null.
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // The converted key is a temporary that lives until the end of this statement. The shell gets
    // a pointer valid only during the call and has to copy what it keeps.
    if (shell.setPreferenceInt != nullptr)
        shell.setPreferenceInt(ConvertScriptingStringToUtf8(key).c_str(), value);
    return 1;
}

// Works as the integer setter does, through a callback of its own; having one does not imply the
// other.
int PlayerPrefs_TrySetFloat(MonoString* key, float value)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.setPreferenceFloat != nullptr)
        shell.setPreferenceFloat(ConvertScriptingStringToUtf8(key).c_str(), value);
    return 1;
}

int PlayerPrefs_TrySetSetString(MonoString* key, MonoString* value)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // Both temporaries last until the callback returns, so the two pointers are valid together for
    // its whole run.
    if (shell.setPreferenceString != nullptr)
        shell.setPreferenceString(ConvertScriptingStringToUtf8(key).c_str(), ConvertScriptingStringToUtf8(value).c_str());
    return 1;
}

// The default also goes to the shell, so the shell decides when it applies; this function uses it
// directly only when there is no callback.
int PlayerPrefs_GetInt(MonoString* key, int defaultValue)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.preferenceInt == nullptr)
        return defaultValue;
    return shell.preferenceInt(ConvertScriptingStringToUtf8(key).c_str(), defaultValue);
}

float PlayerPrefs_GetFloat(MonoString* key, float defaultValue)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.preferenceFloat == nullptr)
        return defaultValue;
    return shell.preferenceFloat(ConvertScriptingStringToUtf8(key).c_str(), defaultValue);
}

// Returns a newly made managed string on every path, never the default object itself. A null
// default therefore comes back as an empty string, and scripts should not compare the result by
// reference.
MonoString* PlayerPrefs_GetString(MonoString* key, MonoString* defaultValue)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // Converted ahead of the callback test because both paths need it: as the answer itself, or as
    // the shell's default.
    const EngineString fallback = ConvertScriptingStringToUtf8(defaultValue);
    if (shell.preferenceString == nullptr)
        return CreateScriptingStringFromUtf8(fallback.c_str());
    // Held in a local so that the characters stay alive while the managed string is built from
    // them.
    const EngineString value = shell.preferenceString(ConvertScriptingStringToUtf8(key).c_str(), fallback.c_str());
    return CreateScriptingStringFromUtf8(value.c_str());
}

int PlayerPrefs_HasKey(MonoString* key)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // The conditional applies to the whole "and" expression: a missing callback gives 0 without
    // converting the key, and otherwise the shell's answer becomes 1 or 0.
    return shell.hasPreference != nullptr && shell.hasPreference(ConvertScriptingStringToUtf8(key).c_str()) ? 1 : 0;
}

void PlayerPrefs_DeleteKey(MonoString* key)
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    // Without the callback the request is dropped silently; the script gets no sign of it.
    if (shell.deletePreference != nullptr)
        shell.deletePreference(ConvertScriptingStringToUtf8(key).c_str());
}

void PlayerPrefs_DeleteAll()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.deleteAllPreferences != nullptr)
        shell.deleteAllPreferences();
}

// The only call here that asks the shell to sync. The setters and deletes do not, so a script that
// needs its changes synced at a given point has to call this.
void PlayerPrefs_Save()
{
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    if (shell.syncPreferences != nullptr)
        shell.syncPreferences();
}

}  // namespace

void RegisterPlayerPrefsBindings()
{
    Add("OrvelEngine.PlayerPrefs::TrySetInt", reinterpret_cast<const void*>(&PlayerPrefs_TrySetInt));
    Add("OrvelEngine.PlayerPrefs::TrySetFloat", reinterpret_cast<const void*>(&PlayerPrefs_TrySetFloat));
    // The name has to stay exactly as written, doubled "Set" included, since the managed method is
    // matched by it.
    Add("OrvelEngine.PlayerPrefs::TrySetSetString", reinterpret_cast<const void*>(&PlayerPrefs_TrySetSetString));
    Add("OrvelEngine.PlayerPrefs::GetInt", reinterpret_cast<const void*>(&PlayerPrefs_GetInt));
    Add("OrvelEngine.PlayerPrefs::GetFloat", reinterpret_cast<const void*>(&PlayerPrefs_GetFloat));
    Add("OrvelEngine.PlayerPrefs::GetString", reinterpret_cast<const void*>(&PlayerPrefs_GetString));
    Add("OrvelEngine.PlayerPrefs::HasKey", reinterpret_cast<const void*>(&PlayerPrefs_HasKey));
    Add("OrvelEngine.PlayerPrefs::DeleteKey", reinterpret_cast<const void*>(&PlayerPrefs_DeleteKey));
    Add("OrvelEngine.PlayerPrefs::DeleteAll", reinterpret_cast<const void*>(&PlayerPrefs_DeleteAll));
    Add("OrvelEngine.PlayerPrefs::Save", reinterpret_cast<const void*>(&PlayerPrefs_Save));
}
