// Lines are written with one write each under the lock, so readers never see half a record.
#include "Platform/Foundation/JSONLineFile.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace {
std::mutex& FileLock()
{
    // Built on first use, which C++ makes thread-safe. One mutex covers the record files of every
    // path, and no function that holds it may call another that takes it, as it is not recursive.
    static std::mutex s_Lock;
    return s_Lock;
}

bool EnsureFolderOf(const std::string& path)
{
    // A path without a slash has no folder to create and counts as ready; "/data/logs/ads.txt"
    // asks for "/data/logs".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || CreateDirectoryRecursive(path.substr(0, slash));
}
}

std::string QuoteJSONText(const std::string& text)
{
    std::string quoted = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative values below
    // 0x20; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof(escape), "\\u%04x", c);
                quoted += escape;
            } else {
                quoted += static_cast<char>(c);
            }
        }
    }
    return quoted + "\"";
}

std::string FormatJSONObject(const JSONMembers& members, const std::vector<std::string>& rawMembers)
{
    std::string object = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            object += ",";
        // Raw members are matched by name, so members sharing a listed name are all written
        // unquoted. With "info" listed, the pairs id=7 and info={} give {"id":"7","info":{}}.
        const bool raw = std::find(rawMembers.begin(), rawMembers.end(), members[i].first) != rawMembers.end();
        object += QuoteJSONText(members[i].first) + ":" + (raw ? members[i].second : QuoteJSONText(members[i].second));
    }
    return object + "}";
}

std::string GetDeviceRecordPath(const std::string& relativePath)
{
    return Device::GetDeviceRoot() + "/" + relativePath;
}

bool AppendDeviceRecordLine(const std::string& relativePath, const std::string& line)
{
    const std::string path = GetDeviceRecordPath(relativePath);
    std::lock_guard<std::mutex> locker(FileLock());
    std::ofstream file;
    if (EnsureFolderOf(path))
        file.open(path, std::ios::app | std::ios::binary);
    if (!file) {
        ErrorString(("Cannot write the record file " + path).c_str());
        return false;
    }
    file << line + "\n";
    // Pushes the buffered text out while the lock is held, so that a failed write shows in the
    // state returned below.
    file.flush();
    return static_cast<bool>(file);
}

bool WriteDeviceRecordLines(const std::string& relativePath, const std::vector<std::string>& lines)
{
    const std::string path = GetDeviceRecordPath(relativePath);
    std::lock_guard<std::mutex> locker(FileLock());
    std::ofstream file;
    // Opening with trunc drops the old content at once; an empty `lines` therefore leaves an empty
    // file.
    if (EnsureFolderOf(path))
        file.open(path, std::ios::trunc | std::ios::binary);
    if (!file) {
        ErrorString(("Cannot write the record file " + path).c_str());
        return false;
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

std::vector<std::string> ReadDeviceRecordLines(const std::string& relativePath)
{
    // The same lock as the writers, so a read in this process cannot fall between a truncation and
    // the new text.
    std::lock_guard<std::mutex> locker(FileLock());
    std::vector<std::string> lines;
    std::ifstream file(GetDeviceRecordPath(relativePath), std::ios::binary);
    // getline strips the newline and adds no empty entry after the last one: "a\nb\n" gives two
    // lines. A file that cannot be opened ends the loop at once.
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}
