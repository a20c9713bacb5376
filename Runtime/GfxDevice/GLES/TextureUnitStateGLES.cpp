#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES.h"

#include "Runtime/Core/Math/MatrixKernels.h"

#include <cmath>

namespace {
const float kUnsetEnvColor = -1.0f;
const float kUnsetMipBias = 1000000.0f;
}

void TextureUnitStateGLES::Reset()
{
    textureMatrix.SetIdentity();
    for (float& channel : envColor)
        channel = kUnsetEnvColor;
    mipBias = kUnsetMipBias;
    texture = -1;
    colorCombiner = -1;
    alphaCombiner = -1;
    dimension = 0;
    texGen = -1;
    identityMatrix = true;
    isProjected = false;
    posNeeded = false;
    normalNeeded = false;
}

void TextureUnitStateGLES::SetTexGen(int mode)
{
    texGen = mode;
    posNeeded = mode == kTexGenObject || mode == kTexGenEyeLinear;
    normalNeeded = mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal;
}

namespace {
/// Length of the first column's first three elements; 1 for a zero column.
float FirstColumnLength(const Matrix4x4f& m)
{
    const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    return length > 0.0f ? length : 1.0f;
}
}

/// The "glstate_matrix_texture" matrix of a unit in use, by its tex-gen mode: the texture matrix
/// (identity when flagged) for none and object; times world-view for eye linear; times the
/// sphere-map bias and the rotation of world-view for a sphere map; world-view's rotation
/// without the world's scale for the two cube modes.
Matrix4x4f TextureGenerationMatrix(const TextureUnitStateGLES& record, const Matrix4x4f& worldView,
                                   const Matrix4x4f& world)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    switch (record.texGen) {
        case kTexGenEyeLinear:
            MultiplyMatrices4x4(&record.textureMatrix, &worldView, &matrix);
            break;
        case kTexGenSphereMap: {
            Matrix4x4f rotation = worldView;
            rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
            const float scale = 0.5f / FirstColumnLength(worldView);
            Matrix4x4f bias;
            bias.SetIdentity();
            bias.Get(0, 0) = bias.Get(1, 1) = scale;
            bias.Get(2, 2) = 0.0f;
            bias.Get(0, 3) = bias.Get(1, 3) = 0.5f;
            Matrix4x4f biased;
            MultiplyMatrices4x4(&bias, &rotation, &biased);
            MultiplyMatrices4x4(&record.textureMatrix, &biased, &matrix);
            break;
        }
        case kTexGenCubeReflect:
        case kTexGenCubeNormal: {
            matrix = worldView;
            const float unscale = 1.0f / FirstColumnLength(world);
            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 4; ++row)
                    matrix.Get(row, column) *= unscale;
            matrix.Get(0, 3) = matrix.Get(1, 3) = matrix.Get(2, 3) = 0.0f;
            break;
        }
        default:
            if (!record.identityMatrix)
                matrix = record.textureMatrix;
            break;
    }
    return matrix;
}
