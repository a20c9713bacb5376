// Each operation fetches the standard store and converts the key on every call.
#include "Classes/Orvel/PlayerPrefs.h"

#include "Platform/Foundation/NSUserDefaults.h"

#include <algorithm>
#include <vector>

// Reads and writes single preferences in the platform's user defaults. Operations on one key pass
// it through the same conversion, so a write and a later read meet at the same entry. The typed
// getters look at the kind of the stored value before they read it, and booleans are built on top
// of the string pair. Changes go to the shared store at once; Sync is the separate step that asks
// for them to be written out.
const char* const kStatsDonePreferenceKey = "StatsDone";

EngineString PlayerPrefs::ToDefaultsKey(const EngineString& key)
{
    EngineString converted = key;
    // Different engine keys can meet in one entry: "a@b" and "a_b" are both stored as "a_b", and
    // the later write wins.
    std::replace(converted.begin(), converted.end(), '@', '_');
    return converted;
}

bool PlayerPrefs::SetInt(const EngineString& key, int value)
{
    NSUserDefaults::standardUserDefaults().setInteger(value, ToDefaultsKey(key));
    return true;
}

bool PlayerPrefs::SetFloat(const EngineString& key, float value)
{
    NSUserDefaults::standardUserDefaults().setFloat(value, ToDefaultsKey(key));
    return true;
}

bool PlayerPrefs::SetString(const EngineString& key, const EngineString& value)
{
    NSUserDefaults::standardUserDefaults().setObject(PropertyListValue::String(value), ToDefaultsKey(key));
    return true;
}

int PlayerPrefs::GetInt(const EngineString& key, int defaultValue)
{
    PropertyListValue value = NSUserDefaults::standardUserDefaults().valueForKey(ToDefaultsKey(key));
    // The stored kind decides, not the value: 3.0 saved through SetFloat still gives the default
    // here.
    return PropertyListValue::IsIntegerTypeCode(value.objCType()) ? value.intValue() : defaultValue;
}

float PlayerPrefs::GetFloat(const EngineString& key, float defaultValue)
{
    PropertyListValue value = NSUserDefaults::standardUserDefaults().valueForKey(ToDefaultsKey(key));
    return PropertyListValue::IsRealTypeCode(value.objCType()) ? value.floatValue() : defaultValue;
}

EngineString PlayerPrefs::GetString(const EngineString& key, const EngineString& defaultValue)
{
    PropertyListValue value = NSUserDefaults::standardUserDefaults().valueForKey(ToDefaultsKey(key));
    return value.isString() ? value.stringValue() : defaultValue;
}

bool PlayerPrefs::HasKey(const EngineString& key)
{
    // Looks for an entry of whatever kind, so it can be true for a key whose typed getter returns
    // the default.
    return !NSUserDefaults::standardUserDefaults().valueForKey(ToDefaultsKey(key)).isNone();
}

void PlayerPrefs::DeleteKey(const EngineString& key)
{
    NSUserDefaults::standardUserDefaults().removeObjectForKey(ToDefaultsKey(key));
}

void PlayerPrefs::DeleteAll()
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // The keys are gathered before the first removal, so the loop does not depend on a store that
    // is changing. They are already in stored form and need no conversion. Keys that other code
    // put in the store are removed too.
    PropertyListValue::Dictionary representation = defaults.dictionaryRepresentation();
    std::vector<std::string> keys;
    for (const auto& entry : representation)
        keys.push_back(entry.first);
    for (const std::string& key : keys)
        defaults.removeObjectForKey(key);
}

void PlayerPrefs::Sync()
{
    NSUserDefaults::standardUserDefaults().synchronize();
}

bool PlayerPrefs::GetBool(const EngineString& key, bool defaultValue)
{
    // With an empty default, a missing entry and one that is not a string match neither word and
    // fall through to the caller's default. The match is exact, so "Yes" does too.
    EngineString value = GetString(key, EngineString());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void PlayerPrefs::SetBool(const EngineString& key, bool value)
{
    // Stored as a string, so GetInt on the same key gives its default and not 0 or 1.
    SetString(key, value ? "yes" : "no");
}
