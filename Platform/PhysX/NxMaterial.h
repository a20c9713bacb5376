// Surface materials of a scene, addressed by index; index 0 is the scene's default material.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxSpringDesc.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxScene;

enum NxMaterialFlag {
    /// Friction along dirOfAnisotropy uses the V coefficients.
    NX_MF_ANISOTROPIC = 1 << 0,
    NX_MF_DISABLE_FRICTION = 1 << 4,
    NX_MF_DISABLE_STRONG_FRICTION = 1 << 5
};

/// How the values of two touching materials combine.
enum NxCombineMode { NX_CM_AVERAGE = 0, NX_CM_MIN = 1, NX_CM_MULTIPLY = 2, NX_CM_MAX = 3, NX_CM_COUNT = 4 };

struct NxMaterialDesc {
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;
    float staticFrictionV = 0.0f;
    Vector3f dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    uint32_t flags = 0;
    uint32_t frictionCombineMode = NX_CM_AVERAGE;
    uint32_t restitutionCombineMode = NX_CM_AVERAGE;
    const NxSpringDesc* spring = nullptr;

    void setToDefault() { *this = NxMaterialDesc(); }
    /// Frictions >= 0, restitution in [0, 1], known combine modes, and a unit anisotropy
    /// direction when the anisotropic flag is set.
    bool isValid() const;
};

class NxMaterial {
public:
    uint16_t getMaterialIndex() const { return m_Index; }
    NxScene& getScene() const { return m_Scene; }
    /// Takes every value of a valid description; an invalid one is refused with an error report.
    void loadFromDesc(const NxMaterialDesc& desc);
    void saveToDesc(NxMaterialDesc& desc) const;

    void setDynamicFriction(float value) { m_Desc.dynamicFriction = value; }
    float getDynamicFriction() const { return m_Desc.dynamicFriction; }
    void setStaticFriction(float value) { m_Desc.staticFriction = value; }
    float getStaticFriction() const { return m_Desc.staticFriction; }
    void setRestitution(float value) { m_Desc.restitution = value; }
    float getRestitution() const { return m_Desc.restitution; }
    void setDirOfAnisotropy(const Vector3f& direction) { m_Desc.dirOfAnisotropy = direction; }
    Vector3f getDirOfAnisotropy() const { return m_Desc.dirOfAnisotropy; }
    void setFlags(uint32_t flags) { m_Desc.flags = flags; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setFrictionCombineMode(uint32_t mode) { m_Desc.frictionCombineMode = mode; }
    uint32_t getFrictionCombineMode() const { return m_Desc.frictionCombineMode; }
    void setRestitutionCombineMode(uint32_t mode) { m_Desc.restitutionCombineMode = mode; }
    uint32_t getRestitutionCombineMode() const { return m_Desc.restitutionCombineMode; }

    NxMaterial(NxScene& scene, uint16_t index, const NxMaterialDesc& desc);

private:
    NxScene& m_Scene;
    uint16_t m_Index;
    NxMaterialDesc m_Desc;
};
