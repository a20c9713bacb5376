// What an OpenGL ES device remembers of one texture unit: the bound texture, its matrix and
// texture generation, the combiners and the environment colour.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"

#include <cstdint>

enum TexGenModeGLES {
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5
};

/// The bound dimension of cube textures.
const int kTexDimCubeGLES = 4;

struct TextureUnitStateGLES {
    TextureUnitStateGLES() { Reset(); }
    void Reset();
    /// Sets the mode and whether the generated coordinates need positions or normals.
    void SetTexGen(int mode);

    Matrix4x4f textureMatrix;
    float envColor[4];
    float mipBias;
    int32_t texture;
    int32_t colorCombiner;
    int32_t alphaCombiner;
    int32_t dimension;
    int32_t texGen;
    bool identityMatrix;
    bool isProjected;
    bool posNeeded;
    bool normalNeeded;
};

/// The "glstate_matrix_texture" matrix of a unit in use, by its tex-gen mode: the texture matrix
/// (identity when flagged) for none and object; times world-view for eye linear; times the
/// sphere-map bias and the rotation of world-view for a sphere map; world-view's rotation
/// without the world's scale for the two cube modes (no texture matrix).
Matrix4x4f TextureGenerationMatrix(const TextureUnitStateGLES& record, const Matrix4x4f& worldView,
                                   const Matrix4x4f& world);
