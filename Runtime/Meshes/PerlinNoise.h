// Two-dimensional improved gradient noise in the plane z = 0, mirrored at both axes; used by the
// terrain's detail and tree placement.
#pragma once

/// About -1 to 1, 0 at integer lattice points, period 256 in x and y.
float PerlinNoise(float x, float y);
