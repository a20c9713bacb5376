/*
 * Picks the 3x3 matrix that carries vectors between the space of module values and the space of
 * the simulation, and reports whether any conversion is needed. Matching spaces yield identities,
 * so callers may use the matrices either way.
 */
#include "Runtime/Particles/ParticleSpaceConversion.h"

#include "Runtime/Core/Math/AABB.h"

namespace {

Matrix3x3f InverseOf(const Matrix4x4f& localToWorld)
{
    Matrix4x4f inverse;
    InvertMatrix3x3(localToWorld, inverse);
    return Matrix3x3f(inverse);
}

}  // namespace

bool GetSpaceConversion(bool simulationInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                        Matrix3x3f& matrix)
{
    if (simulationInWorld == valuesInWorld)
    {
        matrix.SetIdentity();
        return false;
    }
    matrix = simulationInWorld ? Matrix3x3f(localToWorld) : InverseOf(localToWorld);
    return true;
}

bool GetSpaceConversionPair(bool simulationInWorld, bool valuesInWorld, const Matrix4x4f& localToWorld,
                            Matrix3x3f& matrix, Matrix3x3f& inverse)
{
    if (simulationInWorld == valuesInWorld)
    {
        matrix.SetIdentity();
        inverse.SetIdentity();
        return false;
    }
    const Matrix3x3f toWorld(localToWorld);
    // Both directions are needed whichever way the conversion runs, so the flag below only decides
    // which is which.
    const Matrix3x3f toLocal = InverseOf(localToWorld);
    matrix = simulationInWorld ? toWorld : toLocal;
    inverse = simulationInWorld ? toLocal : toWorld;
    return true;
}

void InverseRotateBounds(const Matrix4x4f& emitterMatrix, Vector3f& min, Vector3f& max)
{
    const Matrix4x4f rotation(InverseOf(emitterMatrix));
    // The box goes in as centre and half size, and the result encloses the turned box, so it can
    // grow: half sizes of 1 turned 45 degrees about z become about 1.414 in x and y.
    const AABB box = TransformAABBSlow(AABB((min + max) * 0.5f, (max - min) * 0.5f), rotation);
    min = box.GetMin();
    max = box.GetMax();
}
