// Material descriptions and their validity.
#include "Platform/PhysX/NxMaterial.h"

#include <cmath>

#include "Platform/PhysX/NxKitServices.h"

// Checks material descriptions and keeps a material's own copy of one. A new description passes
// through isValid in loadFromDesc before it replaces the stored one, so a refused one leaves the
// material as it was. The spring pointer belongs to the caller and is cleared in the copy, so
// saveToDesc hands back a null spring.
bool NxMaterialDesc::isValid() const
{
    auto nonNegative = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    if (!nonNegative(dynamicFriction) || !nonNegative(staticFriction) || !nonNegative(dynamicFrictionV) ||
        !nonNegative(staticFrictionV))
        return false;
    if (!std::isfinite(restitution) || restitution < 0.0f || restitution > 1.0f)
        return false;
    if (frictionCombineMode >= NX_CM_COUNT || restitutionCombineMode >= NX_CM_COUNT)
        return false;
    if (spring != nullptr && !spring->isValid())
        return false;
    // Testing x alone is enough: a NaN or infinite y or z makes the comparison false. A length of
    // 1.001 squares to about 1.002 and is refused.
    if (flags & NX_MF_ANISOTROPIC)
        return std::isfinite(dirOfAnisotropy.x) && std::fabs(SqrMagnitude(dirOfAnisotropy) - 1.0f) < 1e-3f;
    return true;
}

NxMaterial::NxMaterial(NxScene& scene, uint16_t index, const NxMaterialDesc& desc)
    : m_Scene(scene), m_Index(index), m_Desc(desc)
{
    m_Desc.spring = nullptr;
}

void NxMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxMaterial::loadFromDesc: invalid material description");
        return;
    }
    m_Desc = desc;
    m_Desc.spring = nullptr;
}

void NxMaterial::saveToDesc(NxMaterialDesc& desc) const
{
    desc = m_Desc;
}
