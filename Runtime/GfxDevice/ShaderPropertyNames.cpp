/*
 * Interns property names under one lock: a name is looked up in the map, and on a miss it is
 * classified against the built-in tables or given the next ordinary number. Names and IDs share
 * one lazily made table, which the hash search also scans. Cleanup drops that table together with
 * the built-in names, and the next request for an ID builds both again.
 */
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
const char* const kNoName = "<noninit>";
const uint32_t kNameHashMask = 0x0FFFFFFF;

// The vector points at the map's own keys. Map nodes do not move on insertion, so these pointers
// stay valid until the table is deleted.
struct PropertyNameTable {
    /// Every name requested so far, built-ins included, in name order.
    std::map<std::string, ShaderPropertyID> ids;
    /// The ordinary names by ID.
    std::vector<const std::string*> ordinaryNames;
};

// The table is locked although the shader system asks for names on the main thread: a name asked
// for from a worker (a job reading a material) must not meet a half-made entry.
Mutex& TableLock()
{
    // Allocated once and not deleted, so the lock still exists while other static objects are
    // being destroyed.
    static Mutex* s_Lock = new Mutex();
    return *s_Lock;
}

PropertyNameTable* s_Table = nullptr;

// Call with TableLock held. The built-in names are set up first because ChooseID queries them for
// the first name interned.
PropertyNameTable& Table()
{
    if (s_Table == nullptr) {
        InitBuiltinParamNames();
        s_Table = new PropertyNameTable();
    }
    return *s_Table;
}

ShaderPropertyID ChooseID(const char* name, PropertyNameTable& table)
{
    int index = 0;
    if (GetBuiltinVectorIndex(name, index))
        return index | kBuiltinVectorBit;
    if (GetBuiltinMatrixIndex(name, index))
        return index | kBuiltinMatrixBit;
    if (GetBuiltinTextureIndex(name, index))
        return index | kBuiltinTextureBits;
    // The ID is the name's future index in ordinaryNames: with two ordinary names present, the
    // next gets 2. The caller must therefore append the name before another ID is chosen.
    return static_cast<ShaderPropertyID>(table.ordinaryNames.size());
}
}

ShaderPropertyID GetShaderPropertyID(const char* name)
{
    if (name == nullptr)
        name = "";
    MutexLocker guard(TableLock());
    PropertyNameTable& table = Table();
    auto found = table.ids.find(name);
    if (found != table.ids.end())
        return found->second;
    const ShaderPropertyID id = ChooseID(name, table);
    auto inserted = table.ids.emplace(name, id).first;
    if (!IsBuiltinShaderPropertyID(id))
        table.ordinaryNames.push_back(&inserted->first);
    return id;
}

const char* GetShaderPropertyName(ShaderPropertyID id)
{
    if (id == kNoShaderPropertyID)
        return kNoName;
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
            MutexLocker guard(TableLock());
            // The returned text belongs to the table, so it is valid only until
            // CleanupShaderPropertyNames.
            if (s_Table != nullptr && index < static_cast<int>(s_Table->ordinaryNames.size()))
                return s_Table->ordinaryNames[size_t(index)]->c_str();
            break;
        }
    }
    return name != nullptr ? name : kNoName;
}

uint32_t GetShaderPropertyNameHash(const char* name)
{
    if (name == nullptr)
        name = "";
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name),
                            static_cast<uInt>(std::strlen(name)));
    return static_cast<uint32_t>(crc) & kNameHashMask;
}

ShaderPropertyID FindShaderPropertyIDByHash(uint32_t hash)
{
    MutexLocker guard(TableLock());
    if (s_Table == nullptr)
        return kNoShaderPropertyID;
    ShaderPropertyID result = kNoShaderPropertyID;
    // There is no early exit, because on a hash collision the last match in name order has to win.
    for (const auto& entry : s_Table->ids)
        if (GetShaderPropertyNameHash(entry.first.c_str()) == hash)
            result = entry.second;
    return result;
}

void CleanupShaderPropertyNames()
{
    MutexLocker guard(TableLock());
    delete s_Table;
    s_Table = nullptr;
    CleanupBuiltinParamNames();
}
