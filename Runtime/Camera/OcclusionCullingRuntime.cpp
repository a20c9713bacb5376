/*
 * Answers each occlusion call as if nothing had been baked. LoadOcclusionData returns null, for
 * which GetOcclusionDataStatus gives 1, and portal queries report failure. The shadow queries lean
 * towards drawing: no static casters, but the dynamic boxes counted in the culler all pass.
 */
#include "Runtime/Camera/OcclusionCullingRuntime.h"

#include <new>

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

OcclusionShadowCuller* BuildOcclusionShadowCuller(void* block, const OcclusionData* data, const Vector3f& lightDirection,
                                                  const MinMaxAABB* boxes, int boxCount,
                                                  const int32_t* cameraVisibleBoxes, int cameraVisibleCount)
{
    static_assert(sizeof(OcclusionShadowCuller) <= kOcclusionShadowCullerBlockSize, "the culler fits its block");
    // Placement new allocates nothing, and the culler keeps the array pointers, so both arrays
    // must outlive it.
    return new (block) OcclusionShadowCuller{data, lightDirection, boxes, boxCount, cameraVisibleBoxes,
                                             cameraVisibleCount};
}

int QueryStaticShadowCasters(OcclusionQuery*, const OcclusionShadowCuller&, int32_t*, int)
{
    return 0;
}

int QueryDynamicShadowCasters(OcclusionQuery*, const OcclusionShadowCuller& culler, int32_t* out, int capacity)
{
    // Capacity caps the answer: 5 boxes with room for 3 give 0, 1, 2 and a count of 3.
    const int count = culler.boxCount < capacity ? culler.boxCount : capacity;
    for (int i = 0; i < count; ++i)
        out[i] = i;
    return count;
}
