#include "Runtime/Camera/OcclusionCullingRuntime.h"

OcclusionData* LoadOcclusionData(const uint8_t*, size_t)
{
    return nullptr;
}

int GetOcclusionDataStatus(const OcclusionData* data)
{
    return data == nullptr ? 1 : 0;
}

int GetOcclusionObjectCount(const OcclusionData*)
{
    return 0;
}

void ReleaseOcclusionData(OcclusionData*) {}

int RunOcclusionPortalQuery(OcclusionQuery*)
{
    return kOcclusionQueryFailed;
}
