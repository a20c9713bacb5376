// The skinned cloth: its kit cloth in a cloth scene, the hand-over of the skinned vertices, the
// write-back into the renderer's buffers, the root's motion and the maxDistance fade.
#include "Runtime/Physics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"

namespace {

// Runs a cloth over a skinned mesh, in a loop with the renderer. SetSkinnedVertices takes the
// skinned buffers, hands them to the kit as constraint targets and remembers the pointers;
// WriteBack later puts the cloth's vertices into the same buffers, turned into the root's frame.
// LateUpdate turns the root's motion into an acceleration and advances the fade, which scales how
// far particles may leave the skin. The weld map links the mesh's vertices to the fewer simulated
// ones in both directions.
const float kDefaultWorldVelocityScale = 0.5f;
const float kDefaultWorldAccelerationScale = 1.0f;
const float kDefaultFadeTime = 0.1f;

// The stride is in bytes, so interleaved buffers work: with stride 24, element 2 starts at byte
// 48. Copying the bytes puts no alignment demand on the buffer.
Vector3f ReadVector3(const uint8_t* base, int stride, size_t i)
{
    Vector3f v;
    std::memcpy(&v, base + i * size_t(stride), sizeof(v));
    return v;
}

void WriteVector3(uint8_t* base, int stride, size_t i, const Vector3f& v)
{
    std::memcpy(base + i * size_t(stride), &v, sizeof(v));
}

}  // namespace

SkinnedCloth::SkinnedCloth(MemoryLabel label)
    : Cloth(label),
      m_WorldVelocityScale(kDefaultWorldVelocityScale),
      m_WorldAccelerationScale(kDefaultWorldAccelerationScale),
      m_LateUpdateNode(this)
{
    m_WorldToRoot.SetIdentity();
}

SkinnedCloth::~SkinnedCloth()
{
    m_LateUpdateNode.RemoveFromList();
    // The base version is called because the renderer is dealt with below, without going through
    // the game object.
    Super::DestroyCloth();
    // The renderer is looked up by its ID since it may already be destroyed. The class is checked
    // before the cast, and the link is cleared only if it still points to this cloth.
    Object* renderer = InstanceIDMap::Lookup(m_RendererID);
    if (renderer != nullptr && renderer->GetClassID() == SkinnedMeshRenderer::kClassID &&
        static_cast<SkinnedMeshRenderer*>(renderer)->GetCloth() == this)
        static_cast<SkinnedMeshRenderer*>(renderer)->SetCloth(nullptr);
}

void SkinnedCloth::AttachToRenderer(SkinnedMeshRenderer* renderer, bool attach)
{
    if (renderer == nullptr)
        return;
    if (attach) {
        renderer->SetCloth(this);
        m_RendererID = renderer->GetInstanceID();
    } else if (renderer->GetCloth() == this) {
        renderer->SetCloth(nullptr);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = kDefaultWorldVelocityScale;
    m_WorldAccelerationScale = kDefaultWorldAccelerationScale;
}

void SkinnedCloth::AddToManager()
{
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, 0);
}

void SkinnedCloth::RemoveFromManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

SkinnedMeshRenderer* SkinnedCloth::GetRenderer() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

Vector3f SkinnedCloth::RootPosition() const
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetRootTransform().GetPosition() : Vector3f();
}

void SkinnedCloth::CreateCloth()
{
    // Any earlier cloth goes first, which also detaches the renderer; it is attached again below.
    SkinnedCloth::DestroyCloth();
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    // Starting from the present position gives the first LateUpdate no false jump to turn into
    // wind.
    m_PreviousRootPosition = RootPosition();
    m_PreviousVelocity = Vector3f();
    AttachToRenderer(renderer, true);
    m_Mesh = PPtr<Mesh>(mesh);
    // The first hand-over after a (re)build moves the particles onto the skinned vertices.
    m_FirstFrame = true;
    if (!SetupClothMesh(false, true, 1))
        return;

    NxClothDesc desc;
    FillClothDesc(desc, false);
    desc.flags |= kClothCollisionDisabled;
    NxScene* scene = GetClothScene();
    m_KitCloth = desc.clothMesh != nullptr && scene != nullptr ? scene->createCloth(desc) : nullptr;
    if (m_KitCloth == nullptr) {
        // No cloth has taken over the mesh, so it must be released here or it would leak.
        if (desc.clothMesh != nullptr)
            if (NxPhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseClothMesh(*desc.clothMesh);
        return;
    }
    m_KitScene = scene;
    // Needs m_KitCloth to be set, as it returns at once without one.
    UpdateCoefficients();
    m_OutputPositions = m_OutputNormals = m_OutputTangents = nullptr;
    m_OutputStride = 0;
}

void SkinnedCloth::DestroyCloth()
{
    Super::DestroyCloth();
    // The lent buffers are forgotten, so a later WriteBack finds nothing to write to.
    m_OutputPositions = m_OutputNormals = m_OutputTangents = nullptr;
    m_OutputStride = 0;
    if (GetGameObject() != nullptr)
        AttachToRenderer(GetRenderer(), false);
}

void SkinnedCloth::UpdateCoefficients()
{
    // Without a kit cloth the vertex count is 0: the loaded coefficients are kept for the cloth
    // still to be built.
    if (m_KitCloth == nullptr)
        return;
    m_Coefficients.resize(GetVertexCount());
    // The kit reads one coefficient per particle, so a shorter array would be read past its end.
    if (m_Coefficients.empty() || m_Coefficients.size() < m_KitCloth->getNumberOfParticles())
        return;
    const uint32_t stride = sizeof(ClothConstrainCoefficients);
    if (m_FadeValue == 1.0f) {
        // The cast requires both coefficient structs to have the same layout.
        m_KitCloth->setConstrainCoefficients(
            reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()), stride);
        return;
    }
    // The fade works on a copy; scaling the originals would compound from frame to frame. A
    // maxDistance of 0.4 at fade 0.25 is handed over as 0.1.
    m_ScaledCoefficients = m_Coefficients;
    for (ClothConstrainCoefficients& c : m_ScaledCoefficients)
        c.maxDistance *= m_FadeValue;
    m_KitCloth->setConstrainCoefficients(
        reinterpret_cast<const NxClothConstrainCoefficients*>(m_ScaledCoefficients.data()), stride);
}

void SkinnedCloth::SetSkinnedVertices(const void* positions, const void* normals, const void* tangents, int stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr || positions == nullptr || stride < int(sizeof(Vector3f)))
        return;
    Mesh* mesh = renderer->GetMesh();
    // The weld map has one entry per mesh vertex, so another mesh or a changed vertex count calls
    // for a new cloth before the buffers are read.
    if (mesh != m_Mesh || (mesh != nullptr && mesh->GetVertexCount() != GetWeldMap().size()))
        CreateCloth();
    if (m_KitCloth == nullptr)
        return;

    const Quaternionf r = renderer->GetRootTransform().GetRotation();
    // The conjugate of a unit quaternion is its inverse, so this matrix undoes the root's
    // rotation. It holds no translation.
    QuaternionToMatrix(Conjugate(r), m_WorldToRoot);

    const dynamic_array<uint16_t>& weldMap = GetWeldMap();
    dynamic_array<Vector3f>& clothPositions = SimulationPositions();
    dynamic_array<Vector3f>& clothNormals = SimulationNormals();
    const uint8_t* from = static_cast<const uint8_t*>(positions);
    const uint8_t* fromNormals = static_cast<const uint8_t*>(normals);
    // Mesh vertices welded together write to the same simulated vertex and the last one stays:
    // with the map {0, 1, 0}, mesh vertex 2 decides vertex 0.
    for (size_t i = 0; i < weldMap.size(); ++i) {
        const uint16_t s = weldMap[i];
        if (s >= clothPositions.size())
            continue;
        clothPositions[s] = ReadVector3(from, stride, i);
        if (fromNormals != nullptr && s < clothNormals.size())
            clothNormals[s] = ReadVector3(fromNormals, stride, i);
    }
    // Only the first hand-over places the particles themselves; later ones move just the targets,
    // or the simulated motion would be lost.
    if (m_FirstFrame) {
        m_FirstFrame = false;
        m_KitCloth->setPositions(clothPositions.data(), sizeof(Vector3f));
    }
    m_KitCloth->setConstrainPositions(clothPositions.data(), sizeof(Vector3f));
    if (normals != nullptr)
        m_KitCloth->setConstrainNormals(clothNormals.data(), sizeof(Vector3f));
    // The input buffers double as output, so they must stay valid and writable until WriteBack.
    m_OutputPositions = static_cast<uint8_t*>(const_cast<void*>(positions));
    m_OutputNormals = static_cast<uint8_t*>(const_cast<void*>(normals));
    m_OutputTangents = static_cast<uint8_t*>(const_cast<void*>(tangents));
    m_OutputStride = stride;
}

void SkinnedCloth::WriteBack()
{
    if (m_OutputPositions == nullptr)
        return;
    dynamic_array<Vector3f>& positions = SimulationPositions();
    dynamic_array<Vector3f>& normals = SimulationNormals();
    const size_t V = std::min<size_t>(GetVertexCount(), positions.size());
    for (size_t i = 0; i < V; ++i) {
        // Turned in place before the values are spread out, so a simulated vertex shared by
        // several mesh vertices is rotated only once.
        positions[i] = m_WorldToRoot.MultiplyVector3(positions[i]);
        if (i < normals.size())
            normals[i] = m_WorldToRoot.MultiplyVector3(normals[i]);
    }
    const dynamic_array<uint16_t>& weldMap = GetWeldMap();
    for (size_t i = 0; i < weldMap.size(); ++i) {
        const uint16_t s = weldMap[i];
        if (s >= V)
            continue;
        WriteVector3(m_OutputPositions, m_OutputStride, i, positions[s]);
        if (m_OutputNormals != nullptr && s < normals.size())
            WriteVector3(m_OutputNormals, m_OutputStride, i, normals[s]);
    }
    // Tangents are not simulated: the skinned ones are just turned into the root's frame. Only
    // three floats are written, so whatever follows them in the buffer stays.
    if (m_OutputTangents != nullptr)
        for (size_t i = 0; i < weldMap.size(); ++i) {
            const Vector3f turned = m_WorldToRoot.MultiplyVector3(ReadVector3(m_OutputTangents, m_OutputStride, i));
            WriteVector3(m_OutputTangents, m_OutputStride, i, turned);
        }
    // The renderer's buffers are lent until the end of this cloth update only: a frame without a
    // hand-over (the renderer unseen or gone) writes nothing.
    m_OutputPositions = m_OutputNormals = m_OutputTangents = nullptr;
    m_OutputStride = 0;
}

void SkinnedCloth::LateUpdate()
{
    const float deltaTime = GetPhysicsDeltaTime();
    if (m_KitCloth != nullptr) {
        const float u1 = RandomDraw();
        const float u2 = RandomDraw();
        const float u3 = RandomDraw();
        const float inverse = GetPhysicsInverseDeltaTime();
        const Vector3f p = RootPosition();
        // Points against the root's motion, like the wind felt by something moving: from x = 0 to
        // 0.1 with an inverse time of 50 gives -5.
        const Vector3f v = (m_PreviousRootPosition - p) * inverse;
        const Vector3f& e = m_ExternalAcceleration;
        const Vector3f& r = m_RandomAcceleration;
        // Each axis gives r * (1 - 2u), which spreads the draw around zero: u = 0.25 gives half of
        // r, u = 0.75 minus half.
        const Vector3f random(r.x * (1.0f - u1) - r.x * u1, r.y * (1.0f - u2) - r.y * u2, r.z * (1.0f - u3) - r.z * u3);
        // The velocity part grows with the square of the speed; the other part follows its change.
        // For v = -5 after rest and scales 0.5 and 1, they give -12.5 and -250, both pushing the
        // cloth back.
        const Vector3f a = e + random + v * (m_WorldVelocityScale * Magnitude(v)) -
                           (m_PreviousVelocity - v) * (m_WorldAccelerationScale * inverse);
        m_PreviousRootPosition = p;
        m_PreviousVelocity = v;
        m_KitCloth->setExternalAcceleration(a);
    }
    if (m_FadeValue != m_FadeTarget) {
        // Zero time means an immediate change and must not reach the division below.
        if (m_FadeTime == 0.0f) {
            m_FadeValue = m_FadeTarget;
        } else {
            // With 0.02 s frames and a fade time of 0.1 s, each step is 0.2. The min and max stop
            // exactly at the target, so the inequality test above ends the fade.
            const float step = deltaTime / m_FadeTime;
            m_FadeValue = m_FadeValue < m_FadeTarget ? std::min(m_FadeTarget, m_FadeValue + step)
                                                     : std::max(m_FadeTarget, m_FadeValue - step);
        }
    }
    UpdateCoefficients();
    // Both must be zero: a fade-in also begins at value 0, but with target 1. Only a finished
    // fade-out switches the cloth off.
    if (m_FadeValue == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // Enabling an enabled cloth must not restart its fade.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (enabled) {
        m_FadeValue = 0.0f;
        m_FadeTarget = 1.0f;
        m_FadeTime = kDefaultFadeTime;
        // The particles are put back onto the skin at the next hand-over, and the root's history
        // restarts below, so motion during the disabled time does not hit the cloth at once.
        m_FirstFrame = true;
        AttachToRenderer(renderer, true);
        m_PreviousRootPosition = RootPosition();
        m_PreviousVelocity = Vector3f();
    } else {
        AttachToRenderer(renderer, false);
    }
}

void RegisterClass_SkinnedCloth()
{
    if (!Object::IsClassIDRegistered(Cloth::kClassID))
        RegisterClass_Cloth();
    Object::RegisterClass(SkinnedCloth::kClassID, Cloth::kClassID, "SkinnedCloth", sizeof(SkinnedCloth),
                          CreateObjectOfClass<SkinnedCloth>, false);
}
