// The user-defaults store: an application's typed values under text keys, kept in memory and
// written to one file in Library/Preferences when synchronised. The file is read when the
// store is made; a damaged file is reported and kept aside, and the store starts empty. The
// system's global settings answer reads of their keys ("AppleLanguages") that the application
// has not set itself. Any thread: one lock guards the values and the file.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <string>

/// The key of the device's preferred languages, an array of texts.
extern const char* const kAppleLanguagesKey;

class NSUserDefaults {
public:
    /// The application's store, made on first use from the current device root.
    static NSUserDefaults& standardUserDefaults();
    /// Writes the application's store and forgets it: the next standardUserDefaults reads the
    /// file again (for a changed device root, and for tests that restart the application).
    static void resetStandardUserDefaults();
    /// The file of a named store: "<device root>/Library/Preferences/<name>.prefs".
    static std::string GetStorePath(const std::string& name);

    /// A store over the file; reads it at once.
    explicit NSUserDefaults(const std::string& path);
    NSUserDefaults(const NSUserDefaults&) = delete;
    NSUserDefaults& operator=(const NSUserDefaults&) = delete;

    void setInteger(int64_t value, const std::string& key);
    void setFloat(float value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setBool(bool value, const std::string& key);
    /// Texts and numbers; an array or a dictionary is refused with an error, an absent value
    /// removes the key.
    void setObject(const PropertyListValue& value, const std::string& key);
    /// The stored value, else the global setting of that key, else the absent value.
    PropertyListValue valueForKey(const std::string& key) const;
    PropertyListValue objectForKey(const std::string& key) const { return valueForKey(key); }
    void removeObjectForKey(const std::string& key);
    /// A copy of what the application stored.
    PropertyListValue::Dictionary dictionaryRepresentation() const;
    /// Writes the values when they changed since the last write; false when they could not be
    /// written (they stay in memory and a later call tries again).
    bool synchronize();

    const std::string& GetPath() const { return m_Path; }

private:
    void Load();
    void Store(const std::string& key, const PropertyListValue& value);

    std::string m_Path;
    mutable Mutex m_Mutex;
    PropertyListValue::Dictionary m_Values;
    bool m_Dirty = false;
    /// False when the file on disk could neither be read nor moved aside: it is never replaced.
    bool m_Writable = true;
    bool m_ReportedUnwritable = false;
};
