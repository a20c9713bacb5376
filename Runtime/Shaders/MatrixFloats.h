// The number of floats a 4x4 matrix property holds, shared by the property lookups.
#pragma once

const int kMatrixFloats = 16;
