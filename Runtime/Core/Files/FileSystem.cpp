// POSIX file-system calls behind the engine's file and folder queries.
#include "Runtime/Core/Files/FileSystem.h"

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Strings/StringUtility.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool EndsWithCaseInsensitive(const EngineString& text, const char* suffix)
{
    size_t length = std::char_traits<char>::length(suffix);
    // The size test comes first so the pointer cannot start before the text: "a.TMP" against
    // ".tmp" compares from offset 5 - 4 = 1.
    return text.size() >= length && CompareCaseInsensitive(text.c_str() + text.size() - length, suffix) == 0;
}

bool IsSkippedEntryName(const EngineString& name)
{
    return name.empty() || name[0] == '.' || CompareCaseInsensitive(name.c_str(), "cvs") == 0 ||
           name.back() == '~' || EndsWithCaseInsensitive(name, ".tmp");
}

// Entry names of a folder other than "." and ".."; false when it cannot be opened.
bool ReadEntryNames(const EngineString& absolutePath, std::set<EngineString>& names)
{
    DIR* folder = opendir(absolutePath.c_str());
    if (!folder)
        return false;
    // All names are gathered before the caller acts on them, so DeleteAbsolute never removes
    // entries from a folder still being read, and its recursion holds no folder open.
    while (dirent* entry = readdir(folder))
    {
        EngineString name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    closedir(folder);
    return true;
}

bool DeleteAbsolute(const EngineString& path)
{
    struct stat status;
    // lstat does not follow a link, so a link to a folder is unlinked below and the folder it
    // points at keeps its contents.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;
    std::set<EngineString> names;
    if (!ReadEntryNames(path, names))
        return false;
    // rmdir needs an empty folder, so hidden and ".tmp" entries go too; the first failure stops
    // the walk, and what was already deleted stays deleted.
    for (const EngineString& name : names)
        if (!DeleteAbsolute(JoinPath(path, name)))
            return false;
    return rmdir(path.c_str()) == 0;
}

// What a file or folder that cannot be opened counts as: the two in-use questions differ only there.
enum class Unopenable { kFree, kInUse };

bool IsRegularFileInUse(const EngineString& path, Unopenable unopenable)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return unopenable == Unopenable::kInUse;
    // The attempt does not wait: a shared or exclusive lock held elsewhere makes it fail, even one
    // taken in this process through a separate open.
    bool inUse = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!inUse)
        flock(descriptor, LOCK_UN);
    close(descriptor);
    return inUse;
}

bool IsInUseAbsolute(const EngineString& path, Unopenable unopenable)
{
    struct stat status;
    // A path that stat cannot find is free in both modes; `unopenable` decides only failures to
    // open or list.
    if (stat(path.c_str(), &status) != 0)
        return false;
    // Pipes and devices are never opened, as opening a pipe to read could block.
    if (!S_ISDIR(status.st_mode))
        return S_ISREG(status.st_mode) && IsRegularFileInUse(path, unopenable);
    std::set<EngineString> names;
    if (!ReadEntryNames(path, names))
        return unopenable == Unopenable::kInUse;
    // The name filter applies only inside folders: a lock on "a.tmp" is ignored when its folder is
    // asked about, but counts when the file itself is.
    for (const EngineString& name : names)
        if (!IsSkippedEntryName(name) && IsInUseAbsolute(JoinPath(path, name), unopenable))
            return true;
    return false;
}
}

bool IsFileCreated(const EngineString& path)
{
    struct stat status;
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsDirectoryCreated(const EngineString& path)
{
    struct stat status;
    return stat(MakeAbsolutePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CreateDirectory(const EngineString& path)
{
    EngineString absolute = MakeAbsolutePath(path);
    struct stat status;
    if (stat(absolute.c_str(), &status) == 0)
    {
        if (S_ISREG(status.st_mode))
            return false;
        if (S_ISDIR(status.st_mode))
            return true;
    }
    return mkdir(absolute.c_str(), 0755) == 0;
}

bool DeleteFileOrDirectory(const EngineString& path)
{
    return DeleteAbsolute(MakeAbsolutePath(path));
}

bool RenameFile(const EngineString& from, const EngineString& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool IsFileInUse(const EngineString& path)
{
    return IsInUseAbsolute(MakeAbsolutePath(path), Unopenable::kFree);
}

bool IsFileOrFolderInUse(const EngineString& path)
{
    return IsInUseAbsolute(MakeAbsolutePath(path), Unopenable::kInUse);
}

bool ListDirectoryEntries(const EngineString& path, std::set<EngineString>& entries)
{
    std::set<EngineString> names;
    if (!ReadEntryNames(MakeAbsolutePath(path), names))
        return false;
    // Entries keep the caller's form of the path: "Data" gives "Data/a.txt", not an absolute path.
    // What the set already held stays.
    for (const EngineString& name : names)
        if (!IsSkippedEntryName(name))
            entries.insert(JoinPath(path, name));
    return true;
}


namespace {
bool CreateLastDirectory(const EngineString& path)
{
    if (IsDirectoryCreated(path))
        return true;
    if (IsFileCreated(path))
        return false;
    return CreateDirectory(path);
}
}

bool CreateDirectoryRecursive(const EngineString& path)
{
    EngineString parent = DeleteLastPathComponent(path);
    if (IsDirectoryCreated(parent))
        return CreateLastDirectory(path);
    // Ends the recursion: a path without "/" has an empty parent, which stands for the current
    // directory, and that was just found missing.
    if (path.find('/') == EngineString::npos)
        return false;
    // Parents come first: with only "a" present, "a/b/c" recurses into "a/b", which is made inside
    // "a", and then "c" is made inside that.
    return CreateDirectoryRecursive(parent) && CreateLastDirectory(path);
}
