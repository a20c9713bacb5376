// Tag names and tag values of shaders, interned into one process-wide table compared without
// regard to ASCII case. A new text gets the next id, starting at 0; the stored text is the first
// spelling met. Any thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <map>

typedef int ShaderTagID;
/// Tag-name id to tag-value id.
typedef std::map<ShaderTagID, ShaderTagID> ShaderTagMap;

ShaderTagID GetShaderTagID(const EngineString& text);
/// The text of an id, or "<unknown tag>".
EngineString GetShaderTagName(ShaderTagID id);
/// Adds the pairs of `source` whose names `target` does not hold yet.
void MergeShaderTags(ShaderTagMap& target, const ShaderTagMap& source);
