// Queries and changes of the file system. Every path except RenameFile's is made absolute
// against the current directory first. Callers that build a path from outside input must
// reject "..", absolute paths and separators inside names: nothing here does.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <set>

bool IsFileCreated(const EngineString& path);
bool IsDirectoryCreated(const EngineString& path);
/// True when the directory exists or was made (0755; the parent must exist); false over a file.
bool CreateDirectory(const EngineString& path);
/// Deletes a file, or a directory with everything in it; a final symbolic link itself is removed.
bool DeleteFileOrDirectory(const EngineString& path);
/// Paths are used as given.
bool RenameFile(const EngineString& from, const EngineString& to);
/// True when an advisory lock on the file, or on any file under the directory, is held; a file
/// that cannot be opened, or a folder that cannot be listed, counts as free.
bool IsFileInUse(const EngineString& path);
/// The same test for what may be deleted only while no one holds it: a file that cannot be
/// opened, or a folder that cannot be listed, counts as in use. False for a path that is neither.
bool IsFileOrFolderInUse(const EngineString& path);
/// Adds JoinPath(path, name) for each entry, skipping hidden, "cvs", "~" and ".tmp" names.
bool ListDirectoryEntries(const EngineString& path, std::set<EngineString>& entries);
/// Creates the folder and every missing folder above it; false when a file stands in the way.
bool CreateDirectoryRecursive(const EngineString& path);
