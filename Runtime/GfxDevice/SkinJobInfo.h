// The record of one mesh deformation: the source stream (positions, then normals and tangents),
// the bone palette and per-vertex influences, the active blend-shape weights and where the
// deformed vertices go. The skinning pass fills it; the device runs it on a job-scheduler
// worker (or hands it to the GPU) with the deformation the renderers install.
#pragma once

#include <cstdint>

class GPUSkinningInfo;
struct BlendShapeData;
struct Matrix4x4f;

struct SkinJobInfo {
    /// 1, 2 or 4.
    int bonesPerVertex = 0;
    /// Per-vertex influences in the form for bonesPerVertex: one 32-bit index (1), two weights and
    /// two indices (2), four weights and four indices (4).
    const void* compactSkin = nullptr;
    /// Palette matrices; 0 = no bone skinning.
    int boneCount = 0;
    const uint8_t* input = nullptr;
    uint8_t* output = nullptr;
    int inStride = 0;
    int outStride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    int vertexCount = 0;
    /// The palette then the weights, in one block; freed by ReleaseSkinJob.
    void* scratch = nullptr;
    Matrix4x4f* palette = nullptr;
    float* blendShapeWeights = nullptr;
    /// 0 = no blend shapes.
    int blendShapeCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    bool onGPU = false;
    GPUSkinningInfo* gpuSkinning = nullptr;
};

/// The deformation a queued job runs (on a worker) and the release of its scratch block.
struct SkinJobFunctions {
    void (*run)(SkinJobInfo& info) = nullptr;
    void (*release)(SkinJobInfo& info) = nullptr;
};
void SetSkinJobFunctions(const SkinJobFunctions& functions);
const SkinJobFunctions& GetSkinJobFunctions();
