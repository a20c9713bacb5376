// The physic material asset (class 134): friction and bounciness of a surface. Each one owns a kit
// material in the main scene, whose index colliders put on their shapes; the physics manager's
// default material is mirrored into the scene's material 0. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/NamedObject.h"

class NxMaterial;
struct NxMaterialDesc;

enum { kPhysicMaterialClassID = 134 };

class PhysicMaterial : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kPhysicMaterialClassID };

    explicit PhysicMaterial(MemoryLabel label);
    /// Releases the kit material.
    ~PhysicMaterial() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Creates or reloads the kit material from the fields.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    bool CleanupBeforeDelete() override;
    void Reset() override;

    /// "dynamicFriction", "staticFriction", "bounciness", "frictionCombine", "bounceCombine",
    /// "frictionDirection2", "dynamicFriction2", "staticFriction2".
    DECLARE_OBJECT_SERIALIZE()

    /// The kit description the fields give (restitution clamped to [0, 1], no anisotropy yet).
    NxMaterialDesc BuildDescription() const;
    /// Copies this material's kit description into the main scene's material 0.
    void CopyToSceneDefault() const;

    /// -1 until a kit material exists.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    NxMaterial* GetKitMaterial() const { return m_Material; }
    /// For the scene re-creation: forgets the released kit material, or takes the new index.
    void DetachKitMaterial() { m_Material = nullptr; }
    void AttachKitMaterial(NxMaterial* material, int index)
    {
        m_Material = material;
        m_MaterialIndex = index;
    }

    float GetDynamicFriction() const { return m_DynamicFriction; }
    void SetDynamicFriction(float value) { m_DynamicFriction = value; }
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value) { m_StaticFriction = value; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float value) { m_Bounciness = value; }
    int GetFrictionCombine() const { return m_FrictionCombine; }
    void SetFrictionCombine(int mode) { m_FrictionCombine = mode; }
    int GetBounceCombine() const { return m_BounceCombine; }
    void SetBounceCombine(int mode) { m_BounceCombine = mode; }
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction) { m_FrictionDirection2 = direction; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value) { m_DynamicFriction2 = value; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value) { m_StaticFriction2 = value; }

private:
    void ApplyAnisotropy();
    void ReleaseKitMaterial();

    Vector3f m_FrictionDirection2;
    int m_FrictionCombine;
    int m_BounceCombine;
    float m_DynamicFriction;
    float m_StaticFriction;
    float m_Bounciness;
    float m_DynamicFriction2;
    float m_StaticFriction2;
    int m_MaterialIndex;
    NxMaterial* m_Material;
};

/// The registration hook's start function: the old field name "bouncyness".
void InitializeClass_PhysicMaterial();
void RegisterClass_PhysicMaterial();
