// The geometry of the engine's built-in primitive meshes, which the data builder bakes into the
// built-in resources from primitive("Cube") and the like: a cube of edge 1, a sphere of
// diameter 1, a capsule and a cylinder of diameter 1 and height 2 along y, a 10 x 10 plane
// facing +y and a quad of edge 1 facing -z. Triangles are wound clockwise seen from outside.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

#include <cstdint>
#include <string>
#include <vector>

struct PrimitiveGeometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;
};

/// The names taken: "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"; false for others.
bool BuildPrimitiveGeometry(const std::string& shape, PrimitiveGeometry& geometry);
