// The deformation of one skin job: the offsets of weighted blend shapes, then the blend of the
// palette's bone matrices, from the job's input stream into its output (the packed kernels when
// the stream holds exactly positions, normals and tangents, a per-vertex blend by stride and
// offsets otherwise). Runs on a job-scheduler worker; a job touches only its own record, input
// and output.
#pragma once

#include <cstdint>

struct SkinJobInfo;

/// Weights at or below this leave a channel or frame out.
const float kBlendShapeWeightEpsilon = 0.0001f;

/// The number of weights worth copying: one past the last channel whose weight counts, 0 when
/// none does (earlier negligible weights are copied and skipped when applied).
int CountActiveBlendShapes(const float* weights, int weightCount, int channelCount);

/// Copies the job's input vertices to the buffer (input stride x vertex count bytes) and adds the
/// offsets of its first blendShapeCount channels, each at its weight; a weight between two
/// frames' full weights blends the two, one above the last applies the last fully. Channels and
/// records that lie outside the data or the vertices are skipped.
void AddBlendShapeDeltas(const SkinJobInfo& info, uint8_t* buffer);

/// Blend shapes, then bones, from the input into the output; a job with neither copies.
void RunSkinJob(SkinJobInfo& info);
/// Frees the job's scratch block (palette and weights).
void ReleaseSkinJob(SkinJobInfo& info);
/// Hands both to the device, which runs queued jobs through them.
void InstallSkinJobFunctions();
