// Records that stand-in services leave in the device root: one JSON object a line, appended to
// a file below the root (the analytics and advertising clients, scheduled notifications), so a
// test or a person can read what the application asked for. Texts are escaped; numbers are
// written by the caller as text. Any thread: one lock serialises the appends.
#pragma once

#include <string>
#include <utility>
#include <vector>

/// Members in the order they are written; values are texts.
typedef std::vector<std::pair<std::string, std::string>> JSONMembers;

/// A JSON string literal of the text (quotes included).
std::string QuoteJSONText(const std::string& text);
/// {"name":"value",...}; a member whose value is itself a JSON text (from FormatJSONObject)
/// is named in `rawMembers` and written as it is.
std::string FormatJSONObject(const JSONMembers& members, const std::vector<std::string>& rawMembers = {});

/// "<device root>/<relativePath>".
std::string GetDeviceRecordPath(const std::string& relativePath);
/// Appends the line (and a newline) to the file below the device root, creating its folder;
/// false, reported, when it cannot be written.
bool AppendDeviceRecordLine(const std::string& relativePath, const std::string& line);
/// Replaces the file with the lines; false, reported, when it cannot be written.
bool WriteDeviceRecordLines(const std::string& relativePath, const std::vector<std::string>& lines);
/// The file's lines; none when it does not exist.
std::vector<std::string> ReadDeviceRecordLines(const std::string& relativePath);
