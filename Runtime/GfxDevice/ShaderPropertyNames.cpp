#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <map>
#include <string>
#include <vector>

namespace {
const char* const kNoName = "<noninit>";

struct OrdinaryNames {
    Mutex lock;
    std::map<std::string, ShaderPropertyID> ids;
    std::vector<const std::string*> names;
};

OrdinaryNames& Names()
{
    static OrdinaryNames* s_Names = new OrdinaryNames();
    return *s_Names;
}
}

ShaderPropertyID GetShaderPropertyID(const char* name)
{
    if (name == nullptr)
        name = "";
    int index = 0;
    if (GetBuiltinVectorIndex(name, index))
        return index | kBuiltinVectorBit;
    if (GetBuiltinMatrixIndex(name, index))
        return index | kBuiltinMatrixBit;
    if (GetBuiltinTextureIndex(name, index))
        return index | kBuiltinTextureBits;
    OrdinaryNames& names = Names();
    MutexLocker guard(names.lock);
    auto found = names.ids.find(name);
    if (found != names.ids.end())
        return found->second;
    ShaderPropertyID id = static_cast<ShaderPropertyID>(names.names.size());
    auto inserted = names.ids.emplace(name, id).first;
    names.names.push_back(&inserted->first);
    return id;
}

const char* GetShaderPropertyName(ShaderPropertyID id)
{
    const int index = id & ~kBuiltinKindMask;
    const char* name = nullptr;
    switch (id & kBuiltinKindMask) {
        case kBuiltinVectorBit:
            name = GetBuiltinVectorName(index);
            break;
        case kBuiltinMatrixBit:
            name = GetBuiltinMatrixName(index);
            break;
        case kBuiltinTextureBits:
            name = GetBuiltinTextureName(index);
            break;
        default: {
            OrdinaryNames& names = Names();
            MutexLocker guard(names.lock);
            if (index < static_cast<int>(names.names.size()))
                return names.names[size_t(index)]->c_str();
            break;
        }
    }
    return name != nullptr ? name : kNoName;
}
