// Improved gradient noise with the reference permutation, evaluated in single precision at z = 0.
#include "Runtime/Meshes/PerlinNoise.h"

#include <cmath>

namespace {

const int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

/// The permutation stored twice in a row, so p[i + 256] = p[i].
struct PermutationTable {
    // The second copy lets PerlinNoise add two byte values without wrapping. The highest index it
    // reads is 255 + 255 + 1 = 511, the last entry.
    int p[512];
    PermutationTable()
    {
        for (int i = 0; i < 256; ++i)
            p[i] = p[i + 256] = kPermutation[i];
    }
};

const PermutationTable kTable;

// Has zero slope at 0 and 1, so neighbouring cells join without a crease. Fade(0.5) is 0.5, while
// Fade(0.25) is only about 0.10.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// Picks one of 16 gradients by the low four hash bits and returns its dot product with (x, y, 0).
// Hash 1 gives -x + y; hash 13 gives just -y, as its other term is the z that is 0 here.
float Grad(int hash, float x, float y)
{
    const int h = hash & 15;
    const float a = h < 8 ? x : y;
    const float b = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0f);
    return ((h & 1) ? -a : a) + ((h & 2) ? -b : b);
}

}  // namespace

float PerlinNoise(float x, float y)
{
    const int* p = kTable.p;
    x = std::fabs(x);
    y = std::fabs(y);
    // After fabs, truncation equals floor, so the fractions below lie from 0 up to 1.
    const float tx = std::trunc(x);
    const float ty = std::trunc(y);
    // fmod keeps the lattice index in range for coordinates beyond the int range.
    const int X = int(std::fmod(tx, 256.0f)) & 255;
    // For 300.25 the lattice index is 300 mod 256 = 44 and the fraction 0.25.
    const int Y = int(std::fmod(ty, 256.0f)) & 255;
    const float fx = x - tx;
    const float fy = y - ty;
    const float u = Fade(std::fmin(1.0f, fx));
    const float v = Fade(std::fmin(1.0f, fy));

    const int A = p[X] + Y;
    const int AA = p[A];
    const int AB = p[A + 1];
    // With X = 255 this reads p[256], equal to p[0], so the last cell joins the first and the
    // noise repeats.
    const int B = p[X + 1] + Y;
    const int BA = p[B];
    const int BB = p[B + 1];
    // Blends the four corners along x, then along y. At a lattice point both weights are 0,
    // leaving the first corner's gradient at offset (0, 0), which is 0.
    return Lerp(v, Lerp(u, Grad(p[AA], fx, fy), Grad(p[BA], fx - 1.0f, fy)),
                Lerp(u, Grad(p[AB], fx, fy - 1.0f), Grad(p[BB], fx - 1.0f, fy - 1.0f)));
}
