// The batch renderer: the render loops hand it every draw of a pass instead of drawing at once;
// it collects consecutive requests of one pass (the same vertex channel bindings) and one
// renderer kind and flushes them together: mesh renderers as static batches (pieces of one
// combined mesh, one index list) or dynamic batches (small meshes transformed on the CPU into one
// dynamic buffer), sprite renderers as sprite batches, particle renderers through the particle
// systems' batch drawing. Main thread only; empty after every Flush.
#pragma once

#include <cstdint>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

class Mesh;
struct VertexChannelBindings;

/// One queued draw request.
struct BatchInstance {
    Matrix4x4f matrix;
    BaseRenderer* renderer;
    int subsetIndex;
    int transformType;
};

/// Limits of dynamic batching: per sub-mesh and per batch.
enum {
    kDynamicBatchingMaxVertices = 300,
    kDynamicBatchingMaxAttributes = 900,
    kDynamicBatchingMaxIndices = 32000,
    kDynamicBatchingMaxBatchVertices = 65536
};

class BatchRenderer {
public:
    BatchRenderer();
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    /// Queues the request, flushing first when the pass or the renderer kind changes. Requests that
    /// cannot be batched are drawn at once (the queue stays as it is).
    void Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelBindings* bindings, const Matrix4x4f& matrix,
             int transformType);
    /// Draws what is queued and empties the queue. The owner calls it at the end of every pass.
    void Flush();

    size_t GetQueuedCount() const { return m_Instances.size(); }

private:
    dynamic_array<BatchInstance> m_Instances;
    const VertexChannelBindings* m_Bindings = nullptr;
    int m_Kind = 0;
};

/// Draws a run of mesh-renderer requests as static batches, dynamic batches or one by one.
void DrawMeshBatches(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings);
/// Whether a sub-mesh of that many vertices may go into a dynamic batch with the channels.
bool CanDynamicBatch(const Mesh& mesh, uint32_t channels, int vertexCount);

/// Whether dynamic batching is switched on (the build settings answer; true without a query).
typedef bool (*DynamicBatchingQuery)();
void SetDynamicBatchingQuery(DynamicBatchingQuery query);
bool IsDynamicBatchingEnabled();

/// The particle renderers' batching (renderer kind 8), installed by the particle systems: whether
/// a renderer may be queued, and the drawing of a run of two or more queued for one pass.
typedef bool (*ParticleBatchQuery)(BaseRenderer& renderer);
typedef void (*ParticleBatchDraw)(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings);
/// Null functions draw every particle renderer at once, alone.
void SetParticleBatchFunctions(ParticleBatchQuery canBatch, ParticleBatchDraw draw);
