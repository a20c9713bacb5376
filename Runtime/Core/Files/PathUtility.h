// Path text helpers ("/" is the only separator) and the process-wide current directory that
// relative paths resolve against. The current directory is set at start-up and cleared at
// clean-up, when no other engine thread uses paths; the other functions are pure.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstddef>
#include <vector>

bool IsAbsolutePath(const EngineString& path);
/// An absolute path unchanged; otherwise JoinPath(current directory, path). ".." is kept.
EngineString MakeAbsolutePath(const EngineString& path);
EngineString GetCurrentDirectory();
void SetCurrentDirectory(const EngineString& path);
void ClearCurrentDirectory();

/// Exactly one "/" between the parts, unless a part itself begins or ends with several.
EngineString JoinPath(const EngineString& a, const EngineString& b);
/// name + "." + extension; the name unchanged for an empty extension.
EngineString AppendExtension(const EngineString& name, const EngineString& extension);
/// The text after the last "." of the last component; empty when there is none.
EngineString GetExtension(const EngineString& path);
/// The path without the extension of its last component.
EngineString RemoveExtension(const EngineString& path);
/// The text after the last "/"; the whole path when it has none.
EngineString GetLastPathComponent(const EngineString& path);
/// The text before the last "/"; empty when there is none or it is the first character.
EngineString DeleteLastPathComponent(const EngineString& path);

/// Cuts `length` bytes of `text` at every `separator`; empty pieces are dropped.
std::vector<EngineString> SplitString(const char* text, size_t length, char separator);
