// Line format: "<type code>\t<key>\t<value>\n" after the header line; '@' marks a text, the
// number codes are those of PropertyListValue. Keys and texts escape '%', control bytes and
// DEL as "%XX"; every other byte (UTF-8 included) is kept as it is.
#include "Platform/Foundation/PreferencesFile.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Utilities/MurmurHash.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
const char kHeader[] = "orvel-preferences 1\n";
const char kEndField[] = "end";
const char kStringCode = '@';
const uint64_t kHashSeed = 0x6f7276656c707266ull;
// mkstemp's template: the file's name, this suffix and six characters it picks.
const char kTemporarySuffix[] = ".tmp.";
const char kTemporaryTemplate[] = "XXXXXX";
const size_t kTemporaryUniqueLength = sizeof(kTemporaryTemplate) - 1;

void AppendEscaped(std::string& out, const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& field, std::string& text)
{
    text.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c != '%') {
            text += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= field.size())
            return false;
        int high = HexDigit(field[i + 1]);
        int low = HexDigit(field[i + 2]);
        if (high < 0 || low < 0)
            return false;
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string HashText(const char* data, size_t length)
{
    return FormatString("%016" PRIx64, MurmurHash64A(data, length, kHashSeed));
}

bool EncodeValue(const PropertyListValue& value, std::string& out)
{
    if (value.isString()) {
        AppendEscaped(out, value.stringValue());
        return true;
    }
    if (!value.isNumber())
        return false;
    char code = value.objCType();
    if (code == 'f')
        out += FormatString("%.9g", value.doubleValue());
    else if (code == 'd')
        out += FormatString("%.17g", value.doubleValue());
    else if (code == 'Q' || code == 'L')
        out += FormatString("%" PRIu64, static_cast<uint64_t>(value.longLongValue()));
    else
        out += FormatString("%" PRId64, value.longLongValue());
    return true;
}

bool DecodeValue(char code, const std::string& field, PropertyListValue& value)
{
    if (code == kStringCode) {
        std::string text;
        if (!Unescape(field, text))
            return false;
        value = PropertyListValue::String(text);
        return true;
    }
    if (field.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    if (PropertyListValue::IsRealTypeCode(code)) {
        double real = std::strtod(field.c_str(), &end);
        if (*end != '\0')
            return false;
        value = code == 'f' ? PropertyListValue::Float(static_cast<float>(real)) : PropertyListValue::Double(real);
        return true;
    }
    if (!PropertyListValue::IsIntegerTypeCode(code))
        return false;
    int64_t integer = 0;
    if (code == 'Q' || code == 'L') {
        if (field[0] == '-')
            return false;
        integer = static_cast<int64_t>(std::strtoull(field.c_str(), &end, 10));
    } else {
        integer = std::strtoll(field.c_str(), &end, 10);
    }
    if (errno != 0 || *end != '\0')
        return false;
    value = PropertyListValue::Integer(integer, code);
    return true;
}

// Splits a line (without its newline) at tabs; false unless it has exactly three fields.
bool SplitFields(const std::string& line, std::string fields[3])
{
    size_t first = line.find('\t');
    size_t second = first == std::string::npos ? std::string::npos : line.find('\t', first + 1);
    if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos)
        return false;
    fields[0] = line.substr(0, first);
    fields[1] = line.substr(first + 1, second - first - 1);
    fields[2] = line.substr(second + 1);
    return true;
}

bool WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The rename is durable only once the folder's entry is on the disk too.
void SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}
}

bool EncodePreferences(const PropertyListValue::Dictionary& entries, std::string& bytes, std::string& reason)
{
    bytes = kHeader;
    for (const auto& entry : entries) {
        const PropertyListValue& value = entry.second;
        bytes += value.isString() ? kStringCode : value.objCType();
        bytes += '\t';
        AppendEscaped(bytes, entry.first);
        bytes += '\t';
        if (!EncodeValue(value, bytes)) {
            reason = FormatString("the value of \"%s\" is neither a text nor a number", entry.first.c_str());
            bytes.clear();
            return false;
        }
        bytes += '\n';
    }
    std::string hash = HashText(bytes.data(), bytes.size());
    bytes += FormatString("%s\t%zu\t%s\n", kEndField, entries.size(), hash.c_str());
    return true;
}

bool DecodePreferences(const std::string& bytes, PropertyListValue::Dictionary& entries, std::string& reason)
{
    entries.clear();
    const size_t headerLength = sizeof(kHeader) - 1;
    if (bytes.compare(0, headerLength, kHeader) != 0) {
        reason = "it does not start with the store header";
        return false;
    }
    size_t position = headerLength;
    int lineNumber = 1;
    while (true) {
        size_t newline = bytes.find('\n', position);
        ++lineNumber;
        if (newline == std::string::npos) {
            reason = FormatString("it ends inside line %d, before the closing line", lineNumber);
            entries.clear();
            return false;
        }
        std::string line = bytes.substr(position, newline - position);
        std::string fields[3];
        if (!SplitFields(line, fields)) {
            reason = FormatString("line %d is malformed", lineNumber);
            entries.clear();
            return false;
        }
        if (fields[0] == kEndField) {
            std::string expectedHash = HashText(bytes.data(), position);
            if (fields[1] != FormatString("%zu", entries.size()) || fields[2] != expectedHash) {
                reason = "its closing line does not match its contents";
                entries.clear();
                return false;
            }
            if (newline + 1 != bytes.size()) {
                reason = "it continues after its closing line";
                entries.clear();
                return false;
            }
            return true;
        }
        std::string key;
        PropertyListValue value;
        if (fields[0].size() != 1 || !Unescape(fields[1], key) || !DecodeValue(fields[0][0], fields[2], value)) {
            reason = FormatString("line %d holds an invalid entry", lineNumber);
            entries.clear();
            return false;
        }
        if (!entries.emplace(key, value).second) {
            reason = FormatString("line %d repeats a key", lineNumber);
            entries.clear();
            return false;
        }
        position = newline + 1;
    }
}

PreferencesReadResult ReadPreferencesFile(const std::string& path, PropertyListValue::Dictionary& entries,
                                          std::string& reason)
{
    entries.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return kPreferencesMissing;
        reason = std::strerror(errno);
        return kPreferencesUnreadable;
    }
    std::string bytes;
    char buffer[16384];
    while (true) {
        ssize_t count = ::read(fd, buffer, sizeof(buffer));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            reason = std::strerror(errno);
            ::close(fd);
            return kPreferencesUnreadable;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return DecodePreferences(bytes, entries, reason) ? kPreferencesRead : kPreferencesDamaged;
}

bool WritePreferencesFile(const std::string& path, const PropertyListValue::Dictionary& entries)
{
    std::string bytes;
    std::string reason;
    if (!EncodePreferences(entries, bytes, reason)) {
        ErrorString(FormatString("Preferences not written to %s: %s", path.c_str(), reason.c_str()).c_str());
        return false;
    }
    std::string folder = FolderOf(path);
    if (!CreateDirectoryRecursive(folder)) {
        ErrorString(FormatString("Preferences not written: cannot create the folder %s", folder.c_str()).c_str());
        return false;
    }

    std::string temporary = path + kTemporarySuffix + kTemporaryTemplate;
    int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        ErrorString(FormatString("Preferences not written: cannot create %s: %s", temporary.c_str(),
                                 std::strerror(errno)).c_str());
        return false;
    }
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    int error = written ? 0 : errno;
    if (written) {
        while (!(written = ::fsync(fd) == 0) && errno == EINTR) {
        }
        if (!written)
            error = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        ErrorString(FormatString("Preferences not written to %s: %s", path.c_str(), std::strerror(error)).c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

int RemoveStalePreferencesTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporarySuffix;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTemporaryUniqueLength && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(name);
    }
    ::closedir(directory);
    int removed = 0;
    for (const std::string& name : stale) {
        const std::string temporary = folder + "/" + name;
        struct stat info;
        if (::lstat(temporary.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (::unlink(temporary.c_str()) == 0) {
            ++removed;
            WarningString(FormatString("Preferences store %s: removed %s, left by a write that did not finish",
                                       path.c_str(), temporary.c_str()).c_str());
        } else {
            ErrorString(FormatString("Preferences store %s: cannot remove %s, left by a write that did not finish: %s",
                                     path.c_str(), temporary.c_str(), std::strerror(errno)).c_str());
        }
    }
    if (removed > 0)
        SyncFolder(folder);
    return removed;
}

std::string SetAsideDamagedPreferencesFile(const std::string& path)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string aside = attempt == 0 ? path + ".damaged" : FormatString("%s.damaged-%d", path.c_str(), attempt);
        if (PathExists(aside))
            continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            SyncFolder(FolderOf(path));
            return aside;
        }
        return std::string();
    }
    return std::string();
}
