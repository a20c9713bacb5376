// The occlusion-culling runtime as the rendering core calls it. This build has no baked-occlusion
// runtime: loading answers no data for every block, so culling always falls back to plane tests.
#pragma once

#include <cstddef>
#include <cstdint>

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
