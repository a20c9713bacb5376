// Mesh cooking: turns triangle sets into the kit's cooked form inside a stream, from which the
// SDK creates its meshes. Cooking must be initialised once before use.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxMeshDesc.h"

class NxStream;
class NxUserAllocator;
class NxUserOutputStream;

/// Without an allocator, cooking allocates through the SDK's (or the kit's default). True on success.
bool NxInitCooking(NxUserAllocator* allocator = nullptr, NxUserOutputStream* outputStream = nullptr);
void NxCloseCooking();
/// True between NxInitCooking and NxCloseCooking.
bool NxIsCookingInitialised();
/// Writes a cooked triangle mesh into the stream; false (with an error report) for an invalid description.
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
/// Writes a cooked convex mesh: the hull of the points with NX_CF_COMPUTE_CONVEX, else the given
/// triangles; false (with an error report) for an invalid description or points that span no area.
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
/// Meshes cooked successfully (both kinds) since the process started; any thread may cook.
uint32_t NxGetCookedMeshCount();
