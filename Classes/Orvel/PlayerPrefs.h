// The engine's per-user key/value store over the platform's user defaults: integers, floats and
// strings under string keys, kept across launches. A read never converts between kinds: an
// integer read of a float entry, a float read of an integer entry and any number read of a
// string give the caller's default. Every '@' of a key is stored as '_'. Nothing is cached
// here; the platform store is safe on any thread, the engine calls it on the main thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

/// Engine keys (the quality level's is the quality settings').
extern const char* const kStatsDonePreferenceKey;       ///< "StatsDone", "yes" or "no"

class PlayerPrefs {
public:
    /// The key as the platform store holds it: every '@' replaced by '_'.
    static EngineString ToDefaultsKey(const EngineString& key);

    /// The set operations always report success.
    static bool SetInt(const EngineString& key, int value);
    static bool SetFloat(const EngineString& key, float value);
    static bool SetString(const EngineString& key, const EngineString& value);
    static int GetInt(const EngineString& key, int defaultValue = 0);
    static float GetFloat(const EngineString& key, float defaultValue = 0.0f);
    static EngineString GetString(const EngineString& key, const EngineString& defaultValue = EngineString());
    static bool HasKey(const EngineString& key);
    static void DeleteKey(const EngineString& key);
    /// Removes every key the store lists at the moment of the call.
    static void DeleteAll();
    /// Writes the store to disk.
    static void Sync();

    /// "yes" reads as true and "no" as false; anything else, or no entry, as the default.
    static bool GetBool(const EngineString& key, bool defaultValue = false);
    static void SetBool(const EngineString& key, bool value);
};
