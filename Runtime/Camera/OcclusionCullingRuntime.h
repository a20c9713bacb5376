// The occlusion-culling runtime as the rendering core calls it. This build has no baked-occlusion
// runtime: loading answers no data for every block, so culling always falls back to plane tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

struct OcclusionData;
struct OcclusionQuery;

/// Portal-query result meaning the query could not run.
enum { kOcclusionQueryFailed = 5 };
/// Bytes of the block a query object is built in.
enum { kOcclusionQueryBlockSize = 102400 };

/// Null for a block that is not occlusion data (here: every block, since none can be read).
OcclusionData* LoadOcclusionData(const uint8_t* bytes, size_t length);
/// 0 usable; anything else unusable. Null data is unusable.
int GetOcclusionDataStatus(const OcclusionData* data);
int GetOcclusionObjectCount(const OcclusionData* data);
void ReleaseOcclusionData(OcclusionData* data);
/// Always the failure result: without data nothing can be queried.
int RunOcclusionPortalQuery(OcclusionQuery* query);

/// Bytes of the block a shadow culler is built in.
enum { kOcclusionShadowCullerBlockSize = 40975 };

/// What the shadow-caster queries work from: the light's direction, every dynamic box (min, max)
/// and the numbers of the boxes the camera saw. Lives in caller storage for one query.
struct OcclusionShadowCuller {
    const OcclusionData* data;
    Vector3f lightDirection;
    const MinMaxAABB* boxes;
    int boxCount;
    const int32_t* cameraVisibleBoxes;
    int cameraVisibleCount;
};

/// Builds the culler in the block (kOcclusionShadowCullerBlockSize bytes, 16-aligned).
OcclusionShadowCuller* BuildOcclusionShadowCuller(void* block, const OcclusionData* data, const Vector3f& lightDirection,
                                                  const MinMaxAABB* boxes, int boxCount,
                                                  const int32_t* cameraVisibleBoxes, int cameraVisibleCount);
/// The static objects (indices into the occlusion data's objects) that can cast into the view,
/// written to `out` (room for every object); their count. Here none: without data there are no
/// static objects.
int QueryStaticShadowCasters(OcclusionQuery* query, const OcclusionShadowCuller& culler, int32_t* out, int capacity);
/// The numbers of the culler's boxes that can cast into the view, written to `out` (room for every
/// box); their count. Without data nothing rules a box out, so here every box may cast.
int QueryDynamicShadowCasters(OcclusionQuery* query, const OcclusionShadowCuller& culler, int32_t* out, int capacity);
