// Looking blend-shape channels up by name and by name hash.
#include "Runtime/Meshes/BlendShapeData.h"

#include <cstring>

// Both lookups scan from the front, so the lowest index wins when names or hashes repeat; a miss
// gives -1, which GetBlendShapeChannelName turns into empty text.
int GetBlendShapeChannelIndex(const BlendShapeData& data, const char* name)
{
    // strcmp reads `name`, so it must not be null.
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}

int GetBlendShapeChannelIndexByHash(const BlendShapeData& data, uint32_t hash)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == hash)
            return int(i);
    return -1;
}

const char* GetBlendShapeChannelName(const BlendShapeData& data, int index)
{
    if (index < 0 || size_t(index) >= data.channels.size())
        return "";
    return data.channels[size_t(index)].name.c_str();
}
