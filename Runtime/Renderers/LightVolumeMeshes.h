// The meshes the deferred lighting stage draws point and spot lights with, made in code and
// served by the built-in resource manager under their resource names.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"

class Mesh;

/// One closed light volume: outward-facing triangles (counter-clockwise about the outward normal).
struct LightVolumeGeometry {
    std::vector<Vector3f> vertices;
    std::vector<uint32_t> triangles;
};

/// A sphere of radius 1 around the origin, held inside: every face lies at least 1 from the
/// origin. Subdivisions 0 give the icosahedron (12 vertices, 20 faces); each further one splits
/// every face in four.
LightVolumeGeometry MakeEnclosingIcosphere(int subdivisions);
/// The apex at the origin and the base square (±1, ±1) at z = 1: the light-space volume of a spot
/// light of cotangent 1 and range 1, scaled by (range / cotangent, range / cotangent, range).
LightVolumeGeometry MakeSpotPyramid();

/// Fills the mesh with the geometry (positions and one sub-mesh of triangles).
void FillLightVolumeMesh(Mesh& mesh, const LightVolumeGeometry& geometry);

/// Registers the three light meshes with the built-in resource manager; a repeated call does
/// nothing more.
void RegisterLightVolumeMeshes();
