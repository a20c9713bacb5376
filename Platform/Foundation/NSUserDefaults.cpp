// The application's store lives under the name "orvel.player"; only synchronize touches the disk
// after the first read.
#include "Platform/Foundation/NSUserDefaults.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/Foundation/PreferencesFile.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <mutex>

const char* const kAppleLanguagesKey = "AppleLanguages";

namespace {
const char kApplicationStoreName[] = "orvel.player";

std::mutex s_StandardLock;
NSUserDefaults* s_Standard = nullptr;

PropertyListValue GlobalSetting(const std::string& key)
{
    if (key != kAppleLanguagesKey)
        return PropertyListValue();
    PropertyListValue::Array languages;
    for (const std::string& language : Device::GetPreferredLanguages())
        languages.push_back(PropertyListValue::String(language));
    return PropertyListValue::MakeArray(languages);
}
}

NSUserDefaults& NSUserDefaults::standardUserDefaults()
{
    std::lock_guard<std::mutex> guard(s_StandardLock);
    if (s_Standard == nullptr)
        s_Standard = new NSUserDefaults(GetStorePath(kApplicationStoreName));
    return *s_Standard;
}

void NSUserDefaults::resetStandardUserDefaults()
{
    std::lock_guard<std::mutex> guard(s_StandardLock);
    if (s_Standard == nullptr)
        return;
    s_Standard->synchronize();
    delete s_Standard;
    s_Standard = nullptr;
}

std::string NSUserDefaults::GetStorePath(const std::string& name)
{
    return Device::GetPreferencesFolder() + "/" + name + ".prefs";
}

NSUserDefaults::NSUserDefaults(const std::string& path) : m_Path(path)
{
    Load();
}

void NSUserDefaults::Load()
{
    RemoveStalePreferencesTemporaries(m_Path);
    std::string reason;
    switch (ReadPreferencesFile(m_Path, m_Values, reason)) {
    case kPreferencesRead:
    case kPreferencesMissing:
        return;
    case kPreferencesUnreadable:
        m_Writable = false;
        ErrorString(FormatString("Preferences store %s cannot be read (%s); it starts empty and the file is "
                                 "left as it is",
                                 m_Path.c_str(), reason.c_str()).c_str());
        return;
    case kPreferencesDamaged: {
        std::string aside = SetAsideDamagedPreferencesFile(m_Path);
        if (aside.empty()) {
            m_Writable = false;
            ErrorString(FormatString("Preferences store %s is damaged (%s) and could not be moved aside; it starts "
                                     "empty and the file is left as it is",
                                     m_Path.c_str(), reason.c_str()).c_str());
        } else {
            ErrorString(FormatString("Preferences store %s is damaged (%s); it was kept as %s and the store "
                                     "starts empty",
                                     m_Path.c_str(), reason.c_str(), aside.c_str()).c_str());
        }
        return;
    }
    }
}

void NSUserDefaults::Store(const std::string& key, const PropertyListValue& value)
{
    MutexLocker lock(m_Mutex);
    PropertyListValue::Dictionary::iterator found = m_Values.find(key);
    if (found != m_Values.end() && found->second == value)
        return;
    m_Values[key] = value;
    m_Dirty = true;
}

void NSUserDefaults::setInteger(int64_t value, const std::string& key)
{
    Store(key, PropertyListValue::Integer(value));
}

void NSUserDefaults::setFloat(float value, const std::string& key)
{
    Store(key, PropertyListValue::Float(value));
}

void NSUserDefaults::setDouble(double value, const std::string& key)
{
    Store(key, PropertyListValue::Double(value));
}

void NSUserDefaults::setBool(bool value, const std::string& key)
{
    Store(key, PropertyListValue::Boolean(value));
}

void NSUserDefaults::setObject(const PropertyListValue& value, const std::string& key)
{
    if (value.isNone()) {
        removeObjectForKey(key);
        return;
    }
    if (!value.isString() && !value.isNumber()) {
        ErrorString(FormatString("Preferences: the value for \"%s\" is not stored: only texts and numbers can be",
                                 key.c_str()).c_str());
        return;
    }
    Store(key, value);
}

PropertyListValue NSUserDefaults::valueForKey(const std::string& key) const
{
    {
        MutexLocker lock(m_Mutex);
        PropertyListValue::Dictionary::const_iterator found = m_Values.find(key);
        if (found != m_Values.end())
            return found->second;
    }
    return GlobalSetting(key);
}

void NSUserDefaults::removeObjectForKey(const std::string& key)
{
    MutexLocker lock(m_Mutex);
    if (m_Values.erase(key) != 0)
        m_Dirty = true;
}

PropertyListValue::Dictionary NSUserDefaults::dictionaryRepresentation() const
{
    MutexLocker lock(m_Mutex);
    return m_Values;
}

bool NSUserDefaults::synchronize()
{
    MutexLocker lock(m_Mutex);
    if (!m_Dirty)
        return true;
    if (!m_Writable) {
        if (!m_ReportedUnwritable)
            ErrorString(FormatString("Preferences not written: %s could not be read and is not replaced",
                                     m_Path.c_str()).c_str());
        m_ReportedUnwritable = true;
        return false;
    }
    if (!WritePreferencesFile(m_Path, m_Values))
        return false;
    m_Dirty = false;
    return true;
}
