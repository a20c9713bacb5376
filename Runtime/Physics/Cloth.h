// The cloth base (class 183, abstract behaviour): the settings every cloth shares and their range
// checks, the conversion of its mesh into the kit's cloth mesh (welding, cooking), the receive
// buffers the kit writes positions, normals, indices and parent indices into, the render-side
// buffers and vertex attributes, the random part of the external acceleration, and pausing and
// waking. Subclasses build the kit cloth. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsSerialization.h"

class Mesh;
class NxCloth;
class NxClothMesh;
class NxScene;
struct NxClothDesc;
struct NxMeshData;

/// Kit cloth flag bits the components use.
enum {
    kClothPressure = 0x1,
    kClothStatic = 0x2,
    kClothCollisionDisabled = 0x4,
    kClothSelfCollision = 0x8,
    kClothGravity = 0x20,
    kClothBending = 0x40,
    kClothDamping = 0x100,
    kClothTwoWayCollision = 0x200,
    kClothTearable = 0x1000
};

/// The wake-up counter the cloth components wake a kit cloth with (bits 0x3ECCCCCC).
inline constexpr float kClothWakeUpCounter = 0.39999998f;

class Cloth : public Behaviour {
public:
    typedef Behaviour Super;
    /// The engine-wide class table names only the classes other subsystems refer to.
    enum { kClassID = 183 };

    explicit Cloth(MemoryLabel label);
    /// Destroys the kit cloth and leaves the fixed-step list.
    ~Cloth() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The behaviour's fields, then the eight settings.
    DECLARE_OBJECT_SERIALIZE()

    /// Re-applies the settings to a live kit cloth, then creates it (active game object) or
    /// destroys it (inactive); a disabled or paused cloth is paused.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(int mode) override;
    /// The random acceleration draw and the wake-up a changed setting asked for.
    void FixedUpdate() override;
    /// A change pauses (disabled) or resumes (enabled) the cloth.
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Operations added by the cloth, in this order.
    /// Tearing bookkeeping and the render buffers after the kit wrote new data.
    virtual void UpdateMeshFromSimulation();
    /// Puts an awake kit cloth to sleep and remembers that it did.
    virtual void Pause();
    /// Wakes the kit cloth when Pause put it to sleep.
    virtual void Resume();
    /// Builds the kit cloth (destroying an existing one first).
    virtual void CreateCloth() = 0;
    /// Releases the kit cloth and its cloth mesh; the counts become 0.
    virtual void DestroyCloth();

    /// Pause count up (true) or down (false, not below 0); then pauses or resumes a live kit cloth.
    void SetPaused(bool paused);

    void SetThickness(float thickness);
    float GetThickness() const { return m_Thickness; }
    void SetBendingStiffness(float stiffness);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetStretchingStiffness(float stiffness);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetDamping(float damping);
    float GetDamping() const { return m_Damping; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetSelfCollision(bool selfCollision);
    bool GetSelfCollision() const { return m_SelfCollision; }
    /// Both reach the kit at the next fixed step.
    void SetExternalAcceleration(const Vector3f& acceleration);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetRandomAcceleration(const Vector3f& acceleration);
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }

    PPtr<Mesh> GetMeshReference() const { return m_Mesh; }
    NxCloth* GetKitCloth() const { return m_KitCloth; }
    NxScene* GetKitScene() const { return m_KitScene; }
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPausedByComponent() const { return m_PausedByComponent; }
    bool IsWakeUpNeeded() const { return m_WakeUpNeeded; }

    // What the renderer reads.
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetWrittenVertexCount() const { return m_WrittenVertexCount; }
    /// The renderer sets the written count back to 0 once it has used the data.
    void ClearWrittenVertexCount() { m_WrittenVertexCount = 0; }
    uint32_t GetIndexCount() const { return m_IndexCount; }
    uint32_t GetRenderVertexCount() const { return m_RenderVertexCount; }
    uint32_t GetRenderIndexCount() const { return m_RenderIndexCount; }
    uint32_t GetWrittenParentCount() const { return m_WrittenParentCount; }
    const dynamic_array<Vector3f>& GetActivePositions() const { return *m_ActivePositions; }
    const dynamic_array<Vector3f>& GetActiveNormals() const { return *m_ActiveNormals; }
    const dynamic_array<uint16_t>& GetActiveIndices() const { return *m_ActiveIndices; }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    const dynamic_array<Vector3f>& GetNormals() const { return m_Normals; }
    const dynamic_array<uint16_t>& GetIndices() const { return m_Indices; }
    const dynamic_array<uint16_t>& GetParentIndices() const { return m_ParentIndices; }
    const dynamic_array<uint16_t>& GetWeldMap() const { return m_WeldMap; }
    const dynamic_array<Vector4f>& GetTangents() const { return m_Tangents; }
    const dynamic_array<Vector2f>& GetUV0() const { return m_UV0; }
    const dynamic_array<Vector2f>& GetUV1() const { return m_UV1; }
    const dynamic_array<ColorRGBA32>& GetColors() const { return m_Colors; }
    /// Sizes the colour array to the active positions; new entries are white (all bits set).
    void MatchColorsToActivePositions();

    /// Restores the shared random generator's start state; installed as a level-loaded callback.
    static void ReseedRandom();
    /// The shared generator's next draw in [0, 1].
    static float RandomDraw();
    /// Physics shut-down: the kit objects are gone, the cloths forget theirs.
    static void ForgetAllCloths();

protected:
    /// Fills the simulation buffers from m_Mesh; false (nothing else changed) when it cannot be converted.
    bool SetupClothMesh(bool toWorld, bool skinned, int bufferFactor);
    /// The kit's cloth mesh cooked from the simulation buffers, or null ("Failed cooking cloth").
    NxClothMesh* CookClothMesh(bool tearable);
    void FillMeshData(NxMeshData& meshData);
    void FillClothDesc(NxClothDesc& desc, bool tearable);
    /// Reads the kit cloth's flags and writes them back with the bits set or cleared.
    void SetKitFlag(uint32_t bits, bool on);
    /// The receive buffers the kit writes the simulation vertices into.
    dynamic_array<Vector3f>& SimulationPositions() { return m_Positions; }
    dynamic_array<Vector3f>& SimulationNormals() { return m_Normals; }

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;

    NxCloth* m_KitCloth = nullptr;
    NxScene* m_KitScene = nullptr;
    int m_PauseCount = 0;
    bool m_PausedByComponent = false;
    bool m_WakeUpNeeded = false;

    uint32_t m_VertexCount = 0;
    uint32_t m_WrittenVertexCount = 0;
    uint32_t m_RenderVertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_WrittenIndexCount = 0;
    uint32_t m_RenderIndexCount = 0;
    uint32_t m_WrittenParentCount = 0;

private:
    /// Render triangles whose simulation vertex tearing changed name the torn vertex's render vertex.
    void FollowTearsInRenderIndices();

    dynamic_array<Vector3f> m_Positions;
    dynamic_array<Vector3f> m_Normals;
    dynamic_array<Vector3f> m_RenderPositions;
    dynamic_array<Vector3f> m_RenderNormals;
    dynamic_array<uint16_t> m_Indices;
    dynamic_array<uint16_t> m_RenderIndices;
    const dynamic_array<Vector3f>* m_ActivePositions;
    const dynamic_array<Vector3f>* m_ActiveNormals;
    const dynamic_array<uint16_t>* m_ActiveIndices;
    dynamic_array<Vector4f> m_Tangents;
    dynamic_array<Vector2f> m_UV0;
    dynamic_array<Vector2f> m_UV1;
    dynamic_array<ColorRGBA32> m_Colors;
    dynamic_array<uint16_t> m_ParentIndices;
    dynamic_array<uint16_t> m_WeldMap;
    /// Render index k and simulation index k belong to the same triangle for k below this count
    /// (the mesh's triangle list, as the simulation took it); 0 when the two lists differ.
    uint32_t m_PairedIndexCount = 0;
    BehaviourListNode m_FixedUpdateNode;
};

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}

/// Registers class 183 (abstract), Behaviour first when needed.
void RegisterClass_Cloth();
/// The start and end functions of class 183's hook: the level-loaded reseed of the random generator.
void InitializeClass_Cloth();
void CleanupClass_Cloth();
