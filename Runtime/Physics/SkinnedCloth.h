// The skinned cloth (class 163): the output of the skinned mesh renderer on its game object turned
// into cloth. Each vertex may leave its skinned position only within its maxDistance and stays out
// of its collision sphere, so parts of a character swing while staying on the animated body. The
// cloth lives in one of the physics manager's cloth scenes, stepped as jobs: the renderer hands its
// skinned vertices over on the main thread (SetSkinnedVertices), the scene's job writes the
// simulated vertices back into the renderer's buffers (WriteBack). Main thread except WriteBack.
#pragma once

#include <vector>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Physics/Cloth.h"

class SkinnedMeshRenderer;

/// One simulation vertex's constraint, in the kit's layout (16 bytes); a new one is (0.05, 0, 0.5, 0).
struct ClothConstrainCoefficients {
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};
static_assert(sizeof(ClothConstrainCoefficients) == 16, "the kit reads the coefficients with a stride of 16");

class SkinnedCloth : public Cloth {
public:
    typedef Cloth Super;
    enum { kClassID = 163 };

    explicit SkinnedCloth(MemoryLabel label);
    /// Leaves the late-update list and releases the kit cloth.
    ~SkinnedCloth() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The cloth's fields, "m_WorldVelocityScale", "m_WorldAccelerationScale", "m_Coefficients".
    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    /// The root's motion pushes the cloth (with the random acceleration); the fade moves on.
    void LateUpdate() override;
    /// Enabling fades the maxDistances in from 0 over 0.1 s and teleports the cloth at the next
    /// hand-over; disabling stops the hand-overs.
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    /// Builds the kit cloth in a cloth scene from the renderer's mesh, in the mesh's space.
    void CreateCloth() override;
    void DestroyCloth() override;

    /// The renderer's freshly skinned vertices (byte stride apart; normals and tangents may be
    /// null) become the constraint positions; a changed renderer mesh builds the cloth again first.
    void SetSkinnedVertices(const void* positions, const void* normals, const void* tangents, int stride);
    /// Inside the cloth scene's job, after its step: the simulated vertices into the renderer's
    /// buffers received last, turned into the root's orientation.
    void WriteBack();
    /// The coefficients sized to the cloth's vertices, scaled by the fade, into the kit.
    void UpdateCoefficients();

    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float scale) { m_WorldVelocityScale = scale; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float scale) { m_WorldAccelerationScale = scale; }
    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetFadeValue() const { return m_FadeValue; }
    float GetFadeTarget() const { return m_FadeTarget; }
    /// The fade moves to the target over time seconds (0 jumps at once).
    void SetFade(float target, float time)
    {
        m_FadeTarget = target;
        m_FadeTime = time;
    }

private:
    SkinnedMeshRenderer* GetRenderer() const;
    /// Points the renderer at this cloth (or at none) and remembers it.
    void AttachToRenderer(SkinnedMeshRenderer* renderer, bool attach);
    /// The root bone's world position, or the renderer's own.
    Vector3f RootPosition() const;

    float m_FadeValue = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_FirstFrame = true;
    uint8_t* m_OutputPositions = nullptr;
    uint8_t* m_OutputNormals = nullptr;
    uint8_t* m_OutputTangents = nullptr;
    Matrix3x3f m_WorldToRoot;
    int m_OutputStride = 0;
    Vector3f m_PreviousRootPosition;
    Vector3f m_PreviousVelocity;
    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<ClothConstrainCoefficients> m_ScaledCoefficients;
    BehaviourListNode m_LateUpdateNode;
    /// The renderer pointed at this cloth, found by ID at destruction (its game object may have
    /// destroyed it first).
    int32_t m_RendererID = 0;
};

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

/// Registers class 163, the cloth base first when needed.
void RegisterClass_SkinnedCloth();
