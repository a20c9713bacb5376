/*
 * Interns tag texts under one mutex, with a map that leads from text to id and a vector that leads
 * from id back to text.
 */
#include "Runtime/Shaders/Parser/ShaderTags.h"

#include "Runtime/Core/Strings/StringUtility.h"

#include <mutex>
#include <vector>

namespace {

struct CaseInsensitiveLess {
    bool operator()(const EngineString& a, const EngineString& b) const { return CompareCaseInsensitive(a, b) < 0; }
};

struct TagTable {
    std::mutex mutex;
    std::map<EngineString, ShaderTagID, CaseInsensitiveLess> ids;
    std::vector<EngineString> names;
};

TagTable& Tags()
{
    static TagTable table;
    return table;
}

}  // namespace

ShaderTagID GetShaderTagID(const EngineString& text)
{
    TagTable& table = Tags();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.ids.find(text);
    if (found != table.ids.end())
        return found->second;
    // The id is the index at which the name is pushed, so both containers must grow together under
    // the one lock. With three names held, the new id is 3.
    ShaderTagID id = ShaderTagID(table.names.size());
    table.ids.emplace(text, id);
    table.names.push_back(text);
    return id;
}

EngineString GetShaderTagName(ShaderTagID id)
{
    TagTable& table = Tags();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (id < 0 || size_t(id) >= table.names.size())
        return "<unknown tag>";
    return table.names[size_t(id)];
}

void MergeShaderTags(ShaderTagMap& target, const ShaderTagMap& source)
{
    // insert() leaves a name already present as it is, so the first source merged wins.
    for (const auto& pair : source)
        target.insert(pair);
}
