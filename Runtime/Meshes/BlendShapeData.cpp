// Looking blend-shape channels up by name.
#include "Runtime/Meshes/BlendShapeData.h"

#include <cstring>

int GetBlendShapeChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}
