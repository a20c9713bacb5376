// The shared cloth behaviour: settings, mesh conversion and cooking, receive and render buffers,
// random acceleration, pausing.
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/PhysX/MemoryStream.h"
#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ClothSettingChecks.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {

// Also the value that SetThickness falls back to when it refuses its argument.
const float kDefaultThickness = 0.2f;
const float kDefaultStretchingStiffness = 1.0f;
const float kShortestTangent = 0.00001f;

/// The shared generator: xorshift-128 in the state (1, 0x6C078966, 0x714ACB3F, 0xDBFFE6DC), which
/// is where seed 1 puts it.
Rand& ClothRandom()
{
    // One generator serves every cloth, so the numbers a cloth draws depend on how many cloths
    // drew before it. It is built at the first draw or reseed.
    static Rand random(1);
    return random;
}

/// The mesh vertex whose attributes each simulation vertex takes: the first one welded into it.
std::vector<uint32_t> FirstWeldedVertices(const std::vector<uint16_t>& weldMap, size_t simulationCount)
{
    // 0xFFFFFFFF marks a simulation vertex that no entry has named yet.
    std::vector<uint32_t> first(simulationCount, 0xFFFFFFFFu);
    // Walking backwards lets the lowest mesh index write last and win. For the map {0, 1, 0} and
    // two simulation vertices, entry 2 sets first[0] to 2, entry 1 sets first[1] to 1, and entry 0
    // then puts first[0] back to 0.
    for (size_t i = weldMap.size(); i-- > 0;)
        if (weldMap[i] < simulationCount)
            first[weldMap[i]] = uint32_t(i);
    // A simulation vertex without an entry takes its own index, held to the last mesh vertex, or 0
    // when the map is empty.
    for (size_t s = 0; s < simulationCount; ++s)
        if (first[s] == 0xFFFFFFFFu)
            first[s] = uint32_t(std::min(s, weldMap.empty() ? size_t(0) : weldMap.size() - 1));
    return first;
}

// Copies one vertex attribute into a buffer that may be larger than the mesh needs. With a pick
// list, element i comes from source element pick[i]; without one, from element i.
template <class T>
void CopyChannel(StrideIterator<T> source, bool present, uint32_t count, const std::vector<uint32_t>* pick,
                 size_t capacity, dynamic_array<T>& target)
{
    // An empty buffer is how the rest of the class recognises a channel the mesh does not have.
    if (!present) {
        target.clear();
        return;
    }
    // Shrinking to 0 first makes the second resize initialise every element; otherwise values of
    // an earlier mesh would survive, also in the spare room kept for torn vertices.
    target.resize_initialized(0);
    target.resize_initialized(capacity);
    for (uint32_t i = 0; i < count && i < capacity; ++i)
        target[i] = source[pick != nullptr ? (*pick)[i] : i];
}

}  // namespace

// The active pointers start at the simulation's own buffers; SetupClothMesh redirects them when
// rendering needs separate ones. The settings match those of Reset.
Cloth::Cloth(MemoryLabel label)
    : Behaviour(label),
      m_BendingStiffness(0.0f),
      m_StretchingStiffness(kDefaultStretchingStiffness),
      m_Damping(0.0f),
      m_Thickness(kDefaultThickness),
      m_UseGravity(true),
      m_SelfCollision(false),
      m_Positions(kMemPhysics),
      m_Normals(kMemPhysics),
      m_RenderPositions(kMemPhysics),
      m_RenderNormals(kMemPhysics),
      m_Indices(kMemPhysics),
      m_RenderIndices(kMemPhysics),
      m_ActivePositions(&m_Positions),
      m_ActiveNormals(&m_Normals),
      m_ActiveIndices(&m_Indices),
      m_Tangents(kMemPhysics),
      m_UV0(kMemPhysics),
      m_UV1(kMemPhysics),
      m_Colors(kMemPhysics),
      m_ParentIndices(kMemPhysics),
      m_WeldMap(kMemPhysics),
      m_FixedUpdateNode(this)
{
}

Cloth::~Cloth()
{
    // The subclass's kit cloth is gone by now when it released it; only the base's state is left.
    Cloth::DestroyCloth();
    // The node is a member of this object, so it has to leave the manager's list before its memory
    // goes.
    m_FixedUpdateNode.RemoveFromList();
}

IMPLEMENT_OBJECT_SERIALIZE(Cloth)

void Cloth::Reset()
{
    Super::Reset();
    // The fields are written directly, not through the setters, so an existing kit cloth does not
    // learn of them here; AwakeAfterLoad pushes them.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = kDefaultStretchingStiffness;
    m_Damping = 0.0f;
    m_Thickness = kDefaultThickness;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = Vector3f();
    m_RandomAcceleration = Vector3f();
}

void Cloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Passing each field through its own setter corrects loaded values that are out of range and
    // hands them to the live kit cloth. An unchanged valid value does not ask for a wake-up.
    if (m_KitCloth != nullptr) {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetExternalAcceleration(m_ExternalAcceleration);
        SetRandomAcceleration(m_RandomAcceleration);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::AwakeAfterLoad(mode);
    // An active object keeps its existing kit cloth and has it woken at the next fixed step; a
    // missing one is created. An inactive object holds no kit cloth.
    if (GetGameObject() != nullptr && GetGameObject()->IsActive()) {
        if (m_KitCloth != nullptr)
            m_WakeUpNeeded = true;
        else
            CreateCloth();
    } else {
        DestroyCloth();
    }
    // This has to follow the creation above, because Pause acts on a kit cloth that exists. It
    // does not raise the pause count.
    if (!GetEnabled() || m_PauseCount != 0)
        Pause();
}

void Cloth::Deactivate(int mode)
{
    Super::Deactivate(mode);
    DestroyCloth();
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr) {
        // The three draws are separate statements so that x, y and z take their numbers in a fixed
        // order. They happen even when the random acceleration is zero, so each simulated cloth
        // advances the shared sequence by three per step.
        const float u1 = RandomDraw();
        const float u2 = RandomDraw();
        const float u3 = RandomDraw();
        const Vector3f& e = m_ExternalAcceleration;
        const Vector3f& r = m_RandomAcceleration;
        // Each component is e + r(1 - 2u), which spreads evenly from e - r to e + r for u between
        // 0 and 1. With e.x = 1, r.x = 2 and u1 = 0.25 it is 1 + 1.5 - 0.5 = 2.
        m_KitCloth->setExternalAcceleration(Vector3f(e.x + r.x * (1.0f - u1) - r.x * u1,
                                                     e.y + r.y * (1.0f - u2) - r.y * u2,
                                                     e.z + r.z * (1.0f - u3) - r.z * u3));
        // A changed setting must not wake a cloth that the component itself put to sleep.
        if (m_WakeUpNeeded && !m_PausedByComponent)
            m_KitCloth->wakeUp(kClothWakeUpCounter);
    }
    // The request is dropped even while paused; Resume wakes the cloth on its own account.
    m_WakeUpNeeded = false;
}

void Cloth::SetEnabled(bool enabled)
{
    // Setting the same state twice must not count twice in the pause count.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SetPaused(!enabled);
}

void Cloth::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0);
}

void Cloth::RemoveFromManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void Cloth::Pause()
{
    // A cloth that has already fallen asleep by itself is not marked, so a later Resume leaves it
    // asleep.
    if (m_KitCloth != nullptr && !m_KitCloth->isSleeping()) {
        m_PausedByComponent = true;
        m_KitCloth->putToSleep();
    }
}

void Cloth::Resume()
{
    // Only a sleep caused by Pause is undone. The mark is cleared even when the kit cloth has gone
    // in the meantime.
    if (!m_PausedByComponent)
        return;
    m_PausedByComponent = false;
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp(kClothWakeUpCounter);
}

void Cloth::DestroyCloth()
{
    if (m_KitCloth != nullptr) {
        // The mesh is reachable only through the cloth, so it is fetched before the cloth is
        // released; it is released afterwards, when the cloth no longer uses it.
        NxClothMesh* mesh = m_KitCloth->getClothMesh();
        m_KitScene->releaseCloth(*m_KitCloth);
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
    }
    // The counts go to 0 even when there was no kit cloth. The written vertex count matters most,
    // since the next SetupClothMesh sizes its buffers by it.
    m_VertexCount = m_WrittenVertexCount = m_RenderVertexCount = 0;
    m_IndexCount = m_WrittenIndexCount = m_RenderIndexCount = 0;
}

void Cloth::SetPaused(bool paused)
{
    // A cloth loaded disabled was paused without being counted; enabling it must not take the
    // count below 0, where it would never resume.
    m_PauseCount = std::max(0, m_PauseCount + (paused ? 1 : -1));
    // The count is kept without a kit cloth too, and AwakeAfterLoad consults it once one has been
    // created.
    if (m_KitCloth == nullptr)
        return;
    // Pauses nest: after two pauses and one resume the count is 1 and the cloth stays asleep.
    if (m_PauseCount != 0)
        Pause();
    else
        Resume();
}

void Cloth::SetKitFlag(uint32_t bits, bool on)
{
    // Without a kit cloth nothing is lost: FillClothDesc derives the same bits from the fields at
    // creation.
    if (m_KitCloth == nullptr)
        return;
    uint32_t flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(on ? (flags | bits) : (flags & ~bits));
}

void Cloth::SetThickness(float thickness)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(thickness > 0.0f)) {
        ErrorString(kMustBeAboveZero);
        thickness = kDefaultThickness;
    }
    // The comparison has to come before the field is overwritten.
    if (thickness != m_Thickness)
        m_WakeUpNeeded = true;
    m_Thickness = thickness;
    if (m_KitCloth != nullptr) {
        m_KitCloth->setThickness(thickness);
        m_KitCloth->setSelfCollisionThickness(thickness);
    }
}

void Cloth::SetBendingStiffness(float stiffness)
{
    stiffness = CheckUnit(stiffness);
    if (stiffness != m_BendingStiffness)
        m_WakeUpNeeded = true;
    m_BendingStiffness = stiffness;
    if (m_KitCloth == nullptr)
        return;
    // Zero is not sent to the kit as a stiffness; the bending flag is switched off instead.
    // FillClothDesc uses the same test.
    if (stiffness > 0.0f)
        m_KitCloth->setBendingStiffness(stiffness);
    SetKitFlag(kClothBending, stiffness > 0.0f);
}

void Cloth::SetStretchingStiffness(float stiffness)
{
    // The accepted range is above 0 up to 1: 0 and NaN become the default 1, and 1.5 is cut to 1.
    // There is no flag for switching stretching off, hence no zero.
    if (!(stiffness > 0.0f)) {
        ErrorString(kMustBeAboveZero);
        stiffness = kDefaultStretchingStiffness;
    } else if (stiffness > 1.0f) {
        ErrorString(kMustBeAtMostOne);
        stiffness = 1.0f;
    }
    if (stiffness != m_StretchingStiffness)
        m_WakeUpNeeded = true;
    m_StretchingStiffness = stiffness;
    if (m_KitCloth != nullptr)
        m_KitCloth->setStretchingStiffness(stiffness);
}

void Cloth::SetDamping(float damping)
{
    damping = CheckUnit(damping);
    if (damping != m_Damping)
        m_WakeUpNeeded = true;
    m_Damping = damping;
    if (m_KitCloth == nullptr)
        return;
    // As with bending, zero damping clears the flag and leaves the kit's coefficient as it was.
    if (damping > 0.0f)
        m_KitCloth->setDampingCoefficient(damping);
    SetKitFlag(kClothDamping, damping > 0.0f);
}

void Cloth::SetUseGravity(bool useGravity)
{
    if (useGravity != m_UseGravity)
        m_WakeUpNeeded = true;
    m_UseGravity = useGravity;
    SetKitFlag(kClothGravity, useGravity);
}

void Cloth::SetSelfCollision(bool selfCollision)
{
    if (selfCollision != m_SelfCollision)
        m_WakeUpNeeded = true;
    m_SelfCollision = selfCollision;
    SetKitFlag(kClothSelfCollision, selfCollision);
}

void Cloth::SetExternalAcceleration(const Vector3f& acceleration)
{
    if (!(acceleration == m_ExternalAcceleration))
        m_WakeUpNeeded = true;
    // Not sent to the kit here: FixedUpdate combines it with the random part and sends the sum at
    // each step.
    m_ExternalAcceleration = acceleration;
}

void Cloth::SetRandomAcceleration(const Vector3f& acceleration)
{
    if (!(acceleration == m_RandomAcceleration))
        m_WakeUpNeeded = true;
    m_RandomAcceleration = acceleration;
}

// Turns the mesh into the simulation's buffers and, where needed, separate render buffers. It must
// run before FillClothDesc, which cooks and shares those buffers. The toWorld argument bakes the
// transform into the vertices, skinned keeps the weld map and skips the render attributes, and
// bufferFactor reserves room for tearing. A false result comes before the first member is changed,
// so the previous set-up survives it.
bool Cloth::SetupClothMesh(bool toWorld, bool skinned, int bufferFactor)
{
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
        return false;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> weldMap;
    if (!ExtractCollisionMeshData(*mesh, positions, indices, weldMap))
        return false;
    // Strips are converted by the extraction; cloth takes triangle lists only.
    for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
        if (mesh->GetSubMesh(s).topology != kPrimitiveTriangles)
            return false;

    const uint32_t V = uint32_t(positions.size());
    const uint32_t I = uint32_t(indices.size());
    const uint32_t meshVertices = mesh->GetVertexCount();
    const uint32_t channels = mesh->GetAvailableChannels();
    const bool hasUV0 = (channels & kShaderChannelTexCoord0Mask) != 0;
    const bool hasUV1 = (channels & kShaderChannelTexCoord1Mask) != 0;
    const bool hasColors = (channels & kShaderChannelColorMask) != 0;
    const bool hasNormals = (channels & kShaderChannelNormalMask) != 0;
    const bool hasTangents = (channels & kShaderChannelTangentMask) != 0;
    // Each mesh vertex is compared with the first mesh vertex welded into the same simulation
    // vertex (not with the mesh vertex whose index is the simulation index).
    const std::vector<uint32_t> first = FirstWeldedVertices(weldMap, V);

    // A skinned cloth keeps the map in any case. Otherwise it is needed only if welding merged
    // vertices that must look different, such as two at a texture seam with equal positions but u
    // = 0 and u = 1. Normals and tangents are not compared.
    bool keepWeldMap = skinned;
    if (!skinned && V < weldMap.size()) {
        StrideIterator<Vector2f> uv0 = mesh->GetUvBegin(0), uv1 = mesh->GetUvBegin(1);
        StrideIterator<ColorRGBA32> colors = mesh->GetColorBegin();
        for (size_t e = 0; e < weldMap.size() && !keepWeldMap; ++e) {
            const uint32_t f = first[weldMap[e]];
            if (f == e)
                continue;
            if (hasUV0 && !(uv0[e].x == uv0[f].x && uv0[e].y == uv0[f].y))
                keepWeldMap = true;
            else if (hasUV1 && !(uv1[e].x == uv1[f].x && uv1[e].y == uv1[f].y))
                keepWeldMap = true;
            else if (hasColors && !(colors[e] == colors[f]))
                keepWeldMap = true;
        }
    }
    if (!keepWeldMap)
        weldMap.clear();
    // From here on an empty weld map means that simulation and render vertices are the same.
    m_WeldMap.assign(weldMap.begin(), weldMap.end());

    const uint32_t factor = uint32_t(std::max(1, bufferFactor));
    // With V = 100 and a factor of 2 there is room for 200 vertices, so 100 can be added by
    // tearing. A factor below 1 counts as 1, which reserves nothing extra.
    const uint32_t VC = std::max(std::max(V, m_WrittenVertexCount), V * factor);
    const uint32_t IC = std::max(I, I * factor);
    m_VertexCount = V;
    m_IndexCount = I;
    m_Positions.resize_initialized(0);
    m_Positions.resize_initialized(VC);
    std::copy(positions.begin(), positions.end(), m_Positions.begin());
    m_Normals.resize_initialized(0);
    m_Normals.resize_initialized(VC);
    m_Indices.resize_initialized(0);
    m_Indices.resize_initialized(IC);
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    // Parents are recorded only when there is room to tear; FillMeshData takes an empty buffer as
    // the sign to offer the kit none.
    if (factor >= 2) {
        m_ParentIndices.resize_initialized(0);
        m_ParentIndices.resize_initialized(VC);
    } else {
        m_ParentIndices.clear();
    }

    // A skinned cloth has a weld map but still renders from the simulation buffers, and its render
    // buffers stay empty.
    const bool separateRender = !m_WeldMap.empty() && !skinned;
    size_t attributeCapacity = VC;
    if (separateRender) {
        std::vector<uint32_t> triangles;
        mesh->GetTriangles(triangles);
        m_RenderIndices.resize_initialized(0);
        // The mesh's own triangles name unwelded vertices; the extra room takes the index entries
        // that tearing adds.
        m_RenderIndices.resize_initialized(triangles.size() + (factor - 1) * I);
        for (size_t i = 0; i < triangles.size(); ++i)
            m_RenderIndices[i] = uint16_t(triangles[i]);
        m_RenderIndexCount = uint32_t(triangles.size());
        // Equal lengths mean that entry k of both lists can be treated as the same triangle
        // corner. If they differ, 0 keeps FollowTearsInRenderIndices from touching the render
        // indices.
        m_PairedIndexCount = triangles.size() == I ? I : 0;
        // A torn simulation vertex adds one render vertex. With 120 mesh vertices, V = 100 and a
        // factor of 2 this makes 220.
        const size_t renderCapacity = meshVertices + (factor - 1) * V;
        m_RenderPositions.resize_initialized(0);
        m_RenderPositions.resize_initialized(renderCapacity);
        m_RenderNormals.resize_initialized(0);
        m_RenderNormals.resize_initialized(renderCapacity);
        m_RenderVertexCount = meshVertices;
        m_ActivePositions = &m_RenderPositions;
        m_ActiveNormals = &m_RenderNormals;
        m_ActiveIndices = &m_RenderIndices;
        // Render attributes are per mesh vertex, with room for torn vertices.
        attributeCapacity = std::max<size_t>(VC, renderCapacity);
    } else {
        m_PairedIndexCount = 0;
        m_RenderIndices.clear();
        m_RenderPositions.clear();
        m_RenderNormals.clear();
        m_ActivePositions = &m_Positions;
        m_ActiveNormals = &m_Normals;
        m_ActiveIndices = &m_Indices;
        m_RenderVertexCount = V;
        m_RenderIndexCount = I;
    }

    if (hasNormals) {
        StrideIterator<Vector3f> normal = mesh->GetNormalBegin();
        // With a map, later mesh vertices overwrite earlier ones, so the last one welded into a
        // simulation vertex supplies its normal; without a map it is the first.
        if (!m_WeldMap.empty())
            for (size_t i = 0; i < m_WeldMap.size(); ++i)
                m_Normals[m_WeldMap[i]] = normal[i];
        else
            for (uint32_t s = 0; s < V; ++s)
                m_Normals[s] = normal[first[s]];
    } else {
        // Missing normals are no failure: the buffer keeps its initial values and the set-up goes
        // on.
        WarningString("Cloth simulation requires normals!");
    }

    if (!skinned) {
        // With separate render buffers the attributes are the mesh's own, per render vertex;
        // otherwise each simulation vertex takes those of the first mesh vertex welded into it.
        const std::vector<uint32_t>* pick = separateRender ? nullptr : &first;
        const uint32_t count = separateRender ? m_RenderVertexCount : V;
        CopyChannel(mesh->GetUvBegin(0), hasUV0, count, pick, attributeCapacity, m_UV0);
        CopyChannel(mesh->GetUvBegin(1), hasUV1, count, pick, attributeCapacity, m_UV1);
        CopyChannel(mesh->GetColorBegin(), hasColors, count, pick, attributeCapacity, m_Colors);
        CopyChannel(mesh->GetTangentBegin(), hasTangents, count, pick, attributeCapacity, m_Tangents);
    }

    if (toWorld) {
        Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryTransform() : nullptr;
        if (transform != nullptr) {
            // Positions take the full matrix, directions the one without scale, so that scaling
            // the object does not change the length of its normals.
            const Matrix4x4f withScale = transform->GetLocalToWorldMatrix();
            const Matrix4x4f rotation = transform->GetLocalToWorldMatrixNoScale();
            for (uint32_t i = 0; i < V; ++i)
                m_Positions[i] = withScale.MultiplyPoint3(m_Positions[i]);
            if (hasNormals)
                for (uint32_t i = 0; i < V; ++i)
                    m_Normals[i] = rotation.MultiplyVector3(m_Normals[i]);
            if (hasTangents && !m_Tangents.empty())
                for (uint32_t i = 0; i < V && i < m_Tangents.size(); ++i) {
                    // Only x, y and z are turned; w stays as the mesh gave it. A tangent too short
                    // to normalise becomes zero.
                    Vector4f& t = m_Tangents[i];
                    Vector3f turned = rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                    float length = Magnitude(turned);
                    turned = length > kShortestTangent ? turned / length : Vector3f();
                    t.x = turned.x;
                    t.y = turned.y;
                    t.z = turned.z;
                }
        }
    }
    // Set last, because the capacity above still reads the previous count. Being equal to
    // m_VertexCount, it tells UpdateMeshFromSimulation that nothing has torn yet.
    m_WrittenVertexCount = V;
    return true;
}

NxClothMesh* Cloth::CookClothMesh(bool tearable)
{
    NxClothMeshDesc desc;
    // The counts are those in use, not the buffer sizes, which include the spare room for tearing.
    // A triangle is three 16-bit indices, so its stride is 6 bytes.
    desc.numVertices = m_VertexCount;
    desc.numTriangles = m_IndexCount / 3;
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = m_Positions.data();
    desc.triangles = m_Indices.data();
    desc.flags = NX_MF_16_BIT_INDICES | (tearable ? NX_CLOTH_MESH_TEARABLE : 0);
    MemoryStream stream;
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    // The cooked data goes through a memory stream, from which the kit then builds the mesh. Null
    // is returned both without an SDK and when cooking fails.
    if (sdk == nullptr || !NxCookClothMesh(desc, stream)) {
        ErrorString("Failed cooking cloth");
        return nullptr;
    }
    return sdk->createClothMesh(stream);
}

// Gives the kit the addresses of the member buffers and counters, into which it writes its
// results. The buffers must therefore not be reallocated while a kit cloth uses them.
void Cloth::FillMeshData(NxMeshData& meshData)
{
    meshData.verticesPosBegin = m_Positions.data();
    meshData.verticesPosByteStride = sizeof(Vector3f);
    meshData.verticesNormalBegin = m_Normals.empty() ? nullptr : m_Normals.data();
    meshData.verticesNormalByteStride = sizeof(Vector3f);
    // The maximum is the whole buffer, spare room included, which bounds how far tearing can grow
    // the mesh.
    meshData.maxVertices = uint32_t(m_Positions.size());
    meshData.numVerticesPtr = &m_WrittenVertexCount;
    meshData.indicesBegin = m_Indices.data();
    meshData.indicesByteStride = sizeof(uint16_t);
    meshData.maxIndices = uint32_t(m_Indices.size());
    meshData.numIndicesPtr = &m_WrittenIndexCount;
    if (!m_ParentIndices.empty()) {
        meshData.parentIndicesBegin = m_ParentIndices.data();
        meshData.parentIndicesByteStride = sizeof(uint16_t);
        meshData.maxParentIndices = uint32_t(m_ParentIndices.size());
        meshData.numParentIndicesPtr = &m_WrittenParentCount;
    }
    meshData.flags = NX_MDF_16_BIT_INDICES;
}

void Cloth::FillClothDesc(NxClothDesc& desc, bool tearable)
{
    FillMeshData(desc.meshData);
    desc.collisionGroup = GetGameObject() != nullptr ? uint16_t(GetGameObject()->GetLayer()) : 0;
    // This is null when cooking failed, so the caller has to check it before creating a cloth.
    desc.clothMesh = CookClothMesh(tearable);
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.selfCollisionThickness = m_Thickness;
    // Leads from the kit cloth back to this component.
    desc.userData = this;
    // Bits are cleared as well as set, so that a default already on in the description cannot
    // outlive a setting that is off.
    auto set = [&desc](uint32_t bit, bool on) { desc.flags = on ? (desc.flags | bit) : (desc.flags & ~bit); };
    set(kClothBending, m_BendingStiffness > 0.0f);
    set(kClothDamping, m_Damping > 0.0f);
    set(kClothGravity, m_UseGravity);
    set(kClothSelfCollision, m_SelfCollision);
}

// Brings the render data up to date with what the kit last wrote. Torn vertices are given render
// vertices and attributes first, then positions and normals are copied through the weld map, and
// last the triangles are adjusted; the later steps rely on the map entries appended by the first.
void Cloth::UpdateMeshFromSimulation()
{
    if (m_WrittenVertexCount > m_VertexCount) {
        // Tearing appends vertices: if the kit now reports 103 where 100 were known, 3 were added.
        // Their render vertices start at 100, or at 120 if the weld map has 120 entries.
        const uint32_t added = m_WrittenVertexCount - m_VertexCount;
        uint32_t start = m_VertexCount;
        // With separate render buffers, the render vertex of a simulation vertex is the first
        // entry of the weld map naming it.
        std::vector<uint32_t> renderOf;
        if (!m_WeldMap.empty()) {
            renderOf = FirstWeldedVertices(std::vector<uint16_t>(m_WeldMap.begin(), m_WeldMap.end()), m_VertexCount);
            start = uint32_t(m_WeldMap.size());
            for (uint32_t j = 0; j < added; ++j)
                m_WeldMap.push_back(uint16_t(m_VertexCount + j));
        }
        for (uint32_t j = 0; j < added; ++j) {
            // The parent is the simulation vertex this one was split from; 0 is taken if the
            // buffer has no entry for it.
            uint32_t parent = m_ParentIndices.size() > m_VertexCount + j ? m_ParentIndices[m_VertexCount + j] : 0;
            // A parent torn in this same step is found among the entries just appended.
            uint32_t from = parent;
            // With 100 known vertices and a weld map of 120, parent 101 was itself torn in this
            // step, so its render vertex is 120 + (101 - 100) = 121.
            if (!renderOf.empty())
                from = parent < renderOf.size() ? renderOf[parent] : start + (parent - m_VertexCount);
            const uint32_t to = start + j;
            // The size tests skip channels the mesh lacks, whose buffers are empty, and vertices
            // beyond the reserved room. Going upwards means a parent with a lower index already
            // has its attributes.
            if (to < m_UV0.size() && from < m_UV0.size())
                m_UV0[to] = m_UV0[from];
            if (to < m_UV1.size() && from < m_UV1.size())
                m_UV1[to] = m_UV1[from];
            if (to < m_Colors.size() && from < m_Colors.size())
                m_Colors[to] = m_Colors[from];
            if (to < m_Tangents.size() && from < m_Tangents.size())
                m_Tangents[to] = m_Tangents[from];
        }
        // The old count serves as the base index throughout the loops above, so it moves only now.
        m_VertexCount = m_WrittenVertexCount;
        m_RenderVertexCount += added;
    }
    if (!m_WeldMap.empty()) {
        // The map may have grown past the render buffers, and for a skinned cloth those are empty,
        // in which case nothing is copied.
        const size_t count = std::min(m_WeldMap.size(), m_RenderPositions.size());
        for (size_t i = 0; i < count; ++i) {
            m_RenderPositions[i] = m_Positions[m_WeldMap[i]];
            m_RenderNormals[i] = m_Normals[m_WeldMap[i]];
        }
        // Corrects the triangles that existed before; entries added by tearing are appended below.
        FollowTearsInRenderIndices();
        if (m_WrittenIndexCount > m_IndexCount) {
            // New index entries name simulation vertices; those below V are kept, the others go
            // through the weld map, so that each names a render vertex.
            for (uint32_t k = m_IndexCount; k < m_WrittenIndexCount && m_RenderIndexCount < m_RenderIndices.size(); ++k) {
                uint16_t entry = m_Indices[k];
                m_RenderIndices[m_RenderIndexCount++] =
                    entry < m_VertexCount || entry >= m_WeldMap.size() ? entry : m_WeldMap[entry];
            }
            m_IndexCount = m_WrittenIndexCount;
        }
    } else if (m_WrittenIndexCount > m_IndexCount) {
        // Without a weld map the render indices are the simulation's own buffer, so both counts
        // move together.
        m_IndexCount = m_RenderIndexCount = m_WrittenIndexCount;
    }
}

void Cloth::FollowTearsInRenderIndices()
{
    // The render vertex of a torn simulation vertex is the one weld-map entry naming it, appended
    // when it tore; the map is built at the first render triangle that tearing changed.
    std::vector<uint32_t> renderOf;
    // Held to the smallest of the three counts; a paired count of 0 makes the whole function do
    // nothing.
    const uint32_t paired = std::min<uint32_t>(m_PairedIndexCount, std::min<uint32_t>(m_IndexCount, m_RenderIndexCount));
    for (uint32_t k = 0; k < paired; ++k) {
        const uint16_t simulated = m_Indices[k];
        const uint16_t rendered = m_RenderIndices[k];
        // The corner is unchanged while its render vertex still maps to the simulation vertex the
        // kit names.
        if (rendered < m_WeldMap.size() && m_WeldMap[rendered] == simulated)
            continue;
        if (renderOf.empty()) {
            renderOf.assign(m_VertexCount, UINT32_MAX);
            for (size_t e = 0; e < m_WeldMap.size(); ++e)
                if (m_WeldMap[e] < m_VertexCount)
                    renderOf[m_WeldMap[e]] = uint32_t(e);
        }
        // If a corner's simulation vertex changed from 5 to 100 and weld-map entry 120 names 100,
        // the render index becomes 120.
        if (simulated < renderOf.size() && renderOf[simulated] != UINT32_MAX)
            m_RenderIndices[k] = uint16_t(renderOf[simulated]);
    }
}

void Cloth::MatchColorsToActivePositions()
{
    const size_t count = m_ActivePositions->size();
    // Only added elements become white and existing colours stay; a mesh without colours ends up
    // white throughout.
    if (m_Colors.size() != count)
        m_Colors.resize_initialized(count, ColorRGBA32(255, 255, 255, 255));
}

void Cloth::ReseedRandom()
{
    // Runs after a level has loaded, so that the random accelerations start from the same sequence
    // in each level.
    ClothRandom().SetSeed(1);
}

float Cloth::RandomDraw()
{
    return ClothRandom().GetFloat();
}

void Cloth::ForgetAllCloths()
{
    dynamic_array<Object*> cloths;
    Object::FindObjectsOfClass(kClassID, &cloths, false);
    for (Object* object : cloths) {
        Cloth* cloth = static_cast<Cloth*>(object);
        // The pointers are dropped without a release, so a later DestroyCloth skips the kit calls
        // and merely zeroes the counts.
        cloth->m_KitCloth = nullptr;
        cloth->m_KitScene = nullptr;
    }
}

void RegisterClass_Cloth()
{
    // The interactive cloth (class 160) registers its base before this class's own hook runs.
    if (Object::IsClassIDRegistered(Cloth::kClassID))
        return;
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    // No creation function is passed, since this class serves only as a base for the actual cloth
    // components.
    Object::RegisterClass(Cloth::kClassID, Behaviour::kClassID, "Cloth", sizeof(Cloth), nullptr, true);
}

void InitializeClass_Cloth()
{
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidLoadLevel].Register(Cloth::ReseedRandom);
}

void CleanupClass_Cloth()
{
    // It must name the same function as the registration in InitializeClass_Cloth, or that entry
    // would stay in the list.
    GetGlobalCallbacks().arrays[GlobalCallbacks::kDidLoadLevel].Unregister(Cloth::ReseedRandom);
}
