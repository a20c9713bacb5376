// Path joining and splitting over "/"-separated byte strings.
#include "Runtime/Core/Files/PathUtility.h"

namespace {
// Shared by every relative path; while it is empty, MakeAbsolutePath returns a relative path
// unchanged.
EngineString s_CurrentDirectory;
}

bool IsAbsolutePath(const EngineString& path)
{
    return !path.empty() && path[0] == '/';
}

EngineString MakeAbsolutePath(const EngineString& path)
{
    if (IsAbsolutePath(path))
        return path;
    return JoinPath(s_CurrentDirectory, path);
}

EngineString GetCurrentDirectory()
{
    return s_CurrentDirectory;
}

void SetCurrentDirectory(const EngineString& path)
{
    s_CurrentDirectory = path;
}

void ClearCurrentDirectory()
{
    // Swapping with a temporary hands the old buffer to it, so the memory is released here and not
    // at process exit.
    EngineString().swap(s_CurrentDirectory);
}

EngineString JoinPath(const EngineString& a, const EngineString& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aEnds = a.back() == '/';
    bool bBegins = b.front() == '/';
    // Both parts are known to be non-empty here. One of the two slashes is dropped: "a/" and "/b"
    // give "a/b".
    if (aEnds && bBegins)
        return a + b.substr(1);
    if (aEnds || bBegins)
        return a + b;
    return a + '/' + b;
}

EngineString AppendExtension(const EngineString& name, const EngineString& extension)
{
    if (extension.empty())
        return name;
    return name + '.' + extension;
}

EngineString GetExtension(const EngineString& path)
{
    // The test decrements after comparing, so the unsigned index stops at 0 without wrapping.
    // Meeting "/" first means the last component has no dot, as in "a.b/c".
    for (size_t i = path.size(); i-- > 0;)
    {
        if (path[i] == '/')
            return EngineString();
        if (path[i] == '.')
            return path.substr(i + 1);
    }
    return EngineString();
}

EngineString RemoveExtension(const EngineString& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at
    // 3, so it stays whole.
    if (dot == EngineString::npos || (slash != EngineString::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

EngineString GetLastPathComponent(const EngineString& path)
{
    size_t slash = path.rfind('/');
    if (slash == EngineString::npos)
        return path;
    return path.substr(slash + 1);
}

EngineString DeleteLastPathComponent(const EngineString& path)
{
    size_t slash = path.rfind('/');
    if (slash == EngineString::npos || slash == 0)
        return EngineString();
    return path.substr(0, slash);
}

std::vector<EngineString> SplitString(const char* text, size_t length, char separator)
{
    std::vector<EngineString> pieces;
    size_t start = 0;
    // Running to i == length treats the end as a separator, and that test comes first so
    // text[length] is not read. "a,,b" cuts "a" at 1, drops the empty piece at 2 and cuts "b" at
    // 4.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}
