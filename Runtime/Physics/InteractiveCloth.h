// The interactive cloth (class 160): a free cloth in the main scene, in world space, built from
// its mesh; it collides with the scene's shapes, may keep a closed mesh inflated, may tear, and
// is attached at creation to the colliders of its attachment list, optionally pulling on them
// and tearing off them. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"

/// One collider the cloth is attached to; serialized as "ClothAttachment" without alignment.
struct ClothAttachment {
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

class InteractiveCloth : public Cloth {
public:
    typedef Cloth Super;
    enum { kClassID = 160 };

    explicit InteractiveCloth(MemoryLabel label);
    ~InteractiveCloth() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The cloth's fields, "m_Mesh", the seven floats and "m_AttachedColliders".
    DECLARE_OBJECT_SERIALIZE()

    /// A live cloth whose mesh changed is built again; then the seven settings are re-applied.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void FixedUpdate() override;
    void UpdateMeshFromSimulation() override;
    /// The base operation, then the static and collision-disabled flags set (pause) or cleared (resume).
    void Pause() override;
    void Resume() override;
    void CreateCloth() override;

    /// Attaches the kit cloth to the collider's shape (made when the collider is active and enabled).
    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    /// Once the kit has torn the cloth: torn is set and pressure switched off.
    void CheckTearing();

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    void SetFriction(float friction);
    float GetFriction() const { return m_Friction; }
    /// A value that differs from the live cloth's density builds the cloth again.
    void SetDensity(float density);
    float GetDensity() const { return m_Density; }
    void SetPressure(float pressure);
    float GetPressure() const { return m_Pressure; }
    void SetCollisionResponse(float response);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    /// A change of tearability builds the cloth again.
    void SetTearFactor(float factor);
    float GetTearFactor() const { return m_TearFactor; }
    void SetAttachmentTearFactor(float factor);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentResponse(float response);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    bool IsTorn() const { return m_Torn; }

private:
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    int32_t m_MeshAtCreation = 0;
};

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}

/// Registers class 160, the cloth base first when needed.
void RegisterClass_InteractiveCloth();
