// The file of a user-defaults store: a flat dictionary of texts and numbers, one entry a line,
// closed by a line with the entry count and a hash of everything above it so that a cut or
// altered file is recognised. Files are replaced atomically (temporary file, flush to disk,
// rename), so a crash at any moment leaves either the old or the new file (and at most a
// temporary file, which the store removes when it next opens). Any thread; callers
// serialise access to one path.
#pragma once

#include "Platform/Foundation/PropertyListValue.h"

#include <string>

enum PreferencesReadResult {
    kPreferencesRead,       ///< the entries were read
    kPreferencesMissing,    ///< no file: an empty store
    kPreferencesDamaged,    ///< the file is not a valid store
    kPreferencesUnreadable, ///< the file exists but cannot be read
};

/// The bytes of a file holding the entries; false (with a reason) when an entry is an array or
/// a dictionary, which the file cannot hold.
bool EncodePreferences(const PropertyListValue::Dictionary& entries, std::string& bytes, std::string& reason);
/// False, with the reason, when the bytes are not a complete, unaltered store file.
bool DecodePreferences(const std::string& bytes, PropertyListValue::Dictionary& entries, std::string& reason);

/// Reads the file; `reason` tells what is wrong with a damaged or unreadable one.
PreferencesReadResult ReadPreferencesFile(const std::string& path, PropertyListValue::Dictionary& entries,
                                          std::string& reason);
/// Replaces the file atomically, creating its folder when missing; a failure is reported and
/// leaves the previous file as it was.
bool WritePreferencesFile(const std::string& path, const PropertyListValue::Dictionary& entries);
/// Removes the temporary files a writer killed before its rename left beside the file
/// ("<path>.tmp.XXXXXX"); the number removed. Callers serialise access to the path, so no
/// writer of it is running.
int RemoveStalePreferencesTemporaries(const std::string& path);
/// Renames a damaged file to "<path>.damaged", or "<path>.damaged-N" when that name is taken, so
/// that it is kept; the new path, or empty when it could not be moved.
std::string SetAsideDamagedPreferencesFile(const std::string& path);
