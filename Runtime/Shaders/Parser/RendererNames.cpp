/*
 * Maps renderer numbers to platform names and searches a platform text for them.
 */
#include "Runtime/Shaders/Parser/RendererNames.h"

#include <cstring>

namespace {

// The position is the renderer number, so null entries must stay: "flash" has to remain at 9.
const char* const kRendererNames[] = {
    "opengl", "d3d9", "d3d11", "ps3", nullptr, nullptr, "xbox360", nullptr,
    "gles ", "flash", "glesdesktop ", nullptr, "psp2", "ps4", "xboxone",
};
constexpr int kRendererNameCount = int(sizeof(kRendererNames) / sizeof(kRendererNames[0]));

}  // namespace

const char* GetRendererName(int renderer)
{
    if (renderer < 0 || renderer >= kRendererNameCount)
        return nullptr;
    return kRendererNames[renderer];
}

bool IsRendererNotInList(int renderer, const char* platformText)
{
    const char* name = GetRendererName(renderer);
    if (!platformText || !name)
        return false;
    // The closing blank keeps "gles " from matching inside "glesdesktop ".
    return std::strstr(platformText, name) == nullptr;
}
