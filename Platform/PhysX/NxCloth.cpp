// The cloth solver: Verlet integration with position-based constraints.
#include "Platform/PhysX/NxCloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysX/ClothShapeCollision.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxClothMesh.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/ShapeGeometry.h"

namespace {

/// The longest sub-step a scene step is cut into.
const float kMaxSubStep = 1.0f / 100.0f;
/// Damping at coefficient 1 removes this fraction of the velocity per second of sub-steps.
const float kDampingRate = 10.0f;
/// Tears made in one sub-step at most, so that one step cannot unravel the whole cloth.
const int kMaxTearsPerSubStep = 16;
// Shared threshold for lengths, areas, volumes, masses and weight sums. Code that divides by such
// a quantity tests against it first and skips the element or picks a fallback.
const float kEpsilon = 1e-9f;

// The isfinite test also turns away NaN and infinity. The setters that call this store the value
// when it returns true, so a refused value leaves the earlier setting in force.
bool ValidUnit(float value, const char* message)
{
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f)
        return true;
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, message);
    return false;
}

bool ValidNonNegative(float value, const char* message)
{
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, message);
    return false;
}

// Used for the tear factors. A factor is multiplied by an edge's rest length, so 1 means that the
// edge gives way as soon as it is longer than at rest.
bool ValidAtLeastOne(float value, const char* message)
{
    if (std::isfinite(value) && value >= 1.0f)
        return true;
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, message);
    return false;
}

void WriteIndex(void* begin, uint32_t stride, uint32_t i, uint32_t value, bool sixteenBit)
{
    // The stride counts bytes, so indices may sit interleaved with other data. The copies go
    // through memcpy because such an address need not be aligned for a 16 or 32 bit write.
    uint8_t* at = static_cast<uint8_t*>(begin) + size_t(i) * stride;
    if (sixteenBit) {
        uint16_t narrow = uint16_t(value);
        std::memcpy(at, &narrow, sizeof(narrow));
    } else {
        std::memcpy(at, &value, sizeof(value));
    }
}

}  // namespace

// Puts the mesh into world space, spreads the mass over the vertices and derives the constraints.
// The order matters: BuildConstraints measures the particles' rest positions through the index
// list, Volume needs the same two arrays, and WriteMeshData publishes the finished state.
NxCloth::NxCloth(NxScene& scene, const NxClothDesc& desc, NxUserAllocator& allocator)
    : m_Scene(scene),
      m_Allocator(allocator),
      m_Desc(desc),
      m_Mesh(desc.clothMesh),
      m_WakeUpCounter(desc.wakeUpCounter),
      m_Particles(nxkit::StlAllocator<Particle>(allocator)),
      m_Indices(nxkit::StlAllocator<uint32_t>(allocator)),
      m_Edges(nxkit::StlAllocator<Edge>(allocator)),
      m_Bends(nxkit::StlAllocator<Edge>(allocator)),
      m_Attachments(nxkit::StlAllocator<Attachment>(allocator)),
      m_ConstrainPositions(nxkit::StlAllocator<Vector3f>(allocator)),
      m_ConstrainNormals(nxkit::StlAllocator<Vector3f>(allocator)),
      m_Coefficients(nxkit::StlAllocator<NxClothConstrainCoefficients>(allocator)),
      m_NearbyShapes(nxkit::StlAllocator<NxShape*>(allocator)),
      m_Colliders(nxkit::StlAllocator<Collider>(allocator)),
      m_SelfCells(nxkit::StlAllocator<SelfCell>(allocator)),
      m_TriangleBounds(nxkit::StlAllocator<MinMaxAABB>(allocator))
{
    userData = desc.userData;
    // The cloth holds a reference to the mesh from here until the destructor gives it back, since
    // setFlags still asks the mesh whether it is tearable.
    m_Mesh->AddReference();
    // A mesh that was not made tearable overrides the descriptor, so Step does not call Tear for
    // it. setFlags applies the same rule to later changes.
    if (!m_Mesh->isTearable())
        m_Desc.flags &= ~uint32_t(NX_CLF_TEARABLE);

    const uint32_t vertexCount = m_Mesh->getNbVertices();
    m_Particles.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        Vector3f p = desc.globalPose.Transform(m_Mesh->getVertices()[i]);
        // Current, previous and rest position start equal, so the cloth begins without velocity.
        // The last field is the parent index; an original vertex is its own parent.
        m_Particles[i] = Particle{p, p, p, 0.0f, i};
    }
    // The indices are copied because SplitVertex rewrites them when the cloth tears, while the
    // mesh may serve other cloths.
    m_Indices.assign(m_Mesh->getTriangles(), m_Mesh->getTriangles() + 3 * m_Mesh->getNbTriangles());
    // Each triangle gives a third of its mass (density times area) to each of its vertices.
    nxkit::Array<float> masses(vertexCount, 0.0f, nxkit::StlAllocator<float>(allocator));
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
        // Half the length of the cross product of two sides is the triangle's area. With legs of 1
        // and 1 and a density of 0.6, the area is 0.5, the mass 0.3, and each corner receives 0.1.
        const Vector3f& a = m_Particles[m_Indices[t]].position;
        float area = 0.5f * Magnitude(Cross(m_Particles[m_Indices[t + 1]].position - a,
                                            m_Particles[m_Indices[t + 2]].position - a));
        for (int k = 0; k < 3; ++k)
            masses[m_Indices[t + k]] += m_Desc.density * area / 3.0f;
    }
    // The solver works with inverse masses, so a vertex of mass 0.1 gets 10. A vertex whose
    // triangles add up to almost no area takes the density itself as its mass.
    for (uint32_t i = 0; i < vertexCount; ++i)
        m_Particles[i].inverseMass = masses[i] > kEpsilon ? 1.0f / masses[i] : 1.0f / m_Desc.density;
    // This array runs parallel to the particles, one entry per index, and a null shape means
    // unattached. SplitVertex has to grow both together.
    m_Attachments.assign(vertexCount, Attachment{nullptr, Vector3f(), 0});
    BuildConstraints();
    // The signed volume at rest is the reference for SolvePressure, which aims for the pressure
    // times this value.
    m_RestVolume = Volume();
    WriteMeshData();
}

NxCloth::~NxCloth()
{
    m_Mesh->RemoveReference();
}

void NxCloth::setThickness(float thickness)
{
    if (ValidNonNegative(thickness, "NxCloth::setThickness: the thickness must be 0 or more"))
        m_Desc.thickness = thickness;
}

void NxCloth::setSelfCollisionThickness(float thickness)
{
    if (ValidNonNegative(thickness, "NxCloth::setSelfCollisionThickness: the thickness must be 0 or more"))
        m_Desc.selfCollisionThickness = thickness;
}

void NxCloth::setBendingStiffness(float stiffness)
{
    if (ValidUnit(stiffness, "NxCloth::setBendingStiffness: the stiffness must be in 0 .. 1"))
        m_Desc.bendingStiffness = stiffness;
}

void NxCloth::setStretchingStiffness(float stiffness)
{
    if (ValidUnit(stiffness, "NxCloth::setStretchingStiffness: the stiffness must be in 0 .. 1"))
        m_Desc.stretchingStiffness = stiffness;
}

void NxCloth::setDampingCoefficient(float damping)
{
    if (ValidUnit(damping, "NxCloth::setDampingCoefficient: the damping must be in 0 .. 1"))
        m_Desc.dampingCoefficient = damping;
}

void NxCloth::setFriction(float friction)
{
    if (ValidUnit(friction, "NxCloth::setFriction: the friction must be in 0 .. 1"))
        m_Desc.friction = friction;
}

void NxCloth::setPressure(float pressure)
{
    if (ValidNonNegative(pressure, "NxCloth::setPressure: the pressure must be 0 or more"))
        m_Desc.pressure = pressure;
}

void NxCloth::setTearFactor(float factor)
{
    if (ValidAtLeastOne(factor, "NxCloth::setTearFactor: the tear factor must be 1 or more"))
        m_Desc.tearFactor = factor;
}

void NxCloth::setAttachmentTearFactor(float factor)
{
    if (ValidAtLeastOne(factor, "NxCloth::setAttachmentTearFactor: the tear factor must be 1 or more"))
        m_Desc.attachmentTearFactor = factor;
}

void NxCloth::setCollisionResponseCoefficient(float coefficient)
{
    if (ValidNonNegative(coefficient, "NxCloth::setCollisionResponseCoefficient: the coefficient must be 0 or more"))
        m_Desc.collisionResponseCoefficient = coefficient;
}

void NxCloth::setAttachmentResponseCoefficient(float coefficient)
{
    if (ValidUnit(coefficient, "NxCloth::setAttachmentResponseCoefficient: the coefficient must be in 0 .. 1"))
        m_Desc.attachmentResponseCoefficient = coefficient;
}

void NxCloth::setSolverIterations(uint32_t iterations)
{
    // Step takes roots by the iteration count to spread the stiffness, so zero is refused here.
    // Step also raises the count to at least 1 for a value that came in with the descriptor.
    if (iterations == 0) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCloth::setSolverIterations: at least one iteration");
        return;
    }
    m_Desc.solverIterations = iterations;
}

void NxCloth::setExternalAcceleration(const Vector3f& acceleration)
{
    if (!IsFinite(acceleration)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCloth::setExternalAcceleration: the acceleration is not finite");
        return;
    }
    m_Desc.externalAcceleration = acceleration;
}

void NxCloth::setFlags(uint32_t flags)
{
    // Without this the flag could be switched on after construction for a mesh that is not
    // tearable.
    if (!m_Mesh->isTearable())
        flags &= ~uint32_t(NX_CLF_TEARABLE);
    m_Desc.flags = flags;
}

void NxCloth::wakeUp(float wakeCounterValue)
{
    // The counter is the low-speed time in seconds the cloth has left before Step puts it to
    // sleep. Negative and non-finite values become 0. The value replaces the current counter, so a
    // call can also shorten the time.
    m_WakeUpCounter = std::isfinite(wakeCounterValue) ? std::max(0.0f, wakeCounterValue) : 0.0f;
}

void NxCloth::putToSleep()
{
    m_WakeUpCounter = 0.0f;
    // Velocity is stored as the difference between position and previous. Making them equal drops
    // it, so a cloth that is woken later does not resume its old motion.
    for (Particle& particle : m_Particles)
        particle.previous = particle.position;
}

void NxCloth::attachToShape(const NxShape* shape, uint32_t attachmentFlags)
{
    // The shape must belong to the cloth's own scene. The null test comes first because the second
    // test dereferences the pointer.
    if (shape == nullptr || &shape->getActor().getScene() != &m_Scene) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCloth::attachToShape: no shape of the cloth's scene");
        return;
    }
    // A cloth of thickness 0 still gets a small probe sphere, so that particles lying on the
    // surface count as touching.
    const float radius = std::max(m_Desc.thickness, 0.001f);
    const NxPose pose = shape->getGlobalPose();
    // Each particle that touches the shape remembers its place in the shape's local frame.
    // SolveAttachments turns that place back into world space with the current pose, which makes
    // the particle follow the shape. A particle attached elsewhere before is taken over by the new
    // shape.
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (shape->checkOverlapSphere(m_Particles[i].position, radius))
            m_Attachments[i] = Attachment{shape, pose.InverseTransform(m_Particles[i].position), attachmentFlags};
}

void NxCloth::detachFromShape(const NxShape* shape)
{
    // Clearing the pointer is enough to free a particle, since the solver reads a null shape as
    // unattached. The flags and the local position stay behind unused until the next attachment
    // overwrites them.
    for (Attachment& attachment : m_Attachments)
        if (attachment.shape == shape)
            attachment.shape = nullptr;
}

void NxCloth::ShapeReleased(const NxShape& shape)
{
    // The attachments hold plain pointers to shapes, so those to a released shape have to go
    // before the solver asks it for its pose again.
    detachFromShape(&shape);
}

uint32_t NxCloth::getNbAttachedParticles() const
{
    uint32_t count = 0;
    for (const Attachment& attachment : m_Attachments)
        count += attachment.shape != nullptr ? 1 : 0;
    return count;
}

Vector3f NxCloth::getPosition(uint32_t particle) const
{
    // An index out of range gives a default vector and no error report, unlike setPosition.
    return particle < m_Particles.size() ? m_Particles[particle].position : Vector3f();
}

void NxCloth::setPosition(const Vector3f& position, uint32_t particle)
{
    if (particle >= m_Particles.size() || !IsFinite(position)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCloth::setPosition: no such particle or position not finite");
        return;
    }
    // Previous stays as it was, so the jump counts as velocity. A free particle moved by 0.01
    // travels about another 0.01 in the next sub-step, before damping and acceleration.
    // setPositions sets both and adds no velocity.
    m_Particles[particle].position = position;
}

namespace {

// Copies one T per particle out of a caller's buffer with any stride of at least sizeof(T). The
// checks come before the resize, so a refused buffer leaves the contents of out untouched. The
// memcpy allows unaligned sources.
template <class T>
bool ReadPerParticle(const void* buffer, uint32_t byteStride, size_t count, nxkit::Array<T>& out, const char* message)
{
    if (buffer == nullptr || byteStride < sizeof(T)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, message);
        return false;
    }
    out.resize(count);
    const uint8_t* from = static_cast<const uint8_t*>(buffer);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&out[i], from + i * byteStride, sizeof(T));
    return true;
}

}  // namespace

void NxCloth::setPositions(const void* buffer, uint32_t byteStride)
{
    // The values go through a temporary array so that each can be tested before it reaches a
    // particle. An entry that is not finite leaves its particle where it was, and the others are
    // still applied.
    nxkit::Array<Vector3f> positions{nxkit::StlAllocator<Vector3f>(m_Allocator)};
    if (!ReadPerParticle(buffer, byteStride, m_Particles.size(), positions, "NxCloth::setPositions: invalid buffer"))
        return;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (IsFinite(positions[i]))
            m_Particles[i].position = m_Particles[i].previous = positions[i];
}

void NxCloth::setConstrainPositions(const void* buffer, uint32_t byteStride)
{
    // New anchors may lie away from a resting cloth. The cloth is woken because Step returns early
    // for a sleeping one and would not pull the particles along.
    if (ReadPerParticle(buffer, byteStride, m_Particles.size(), m_ConstrainPositions,
                        "NxCloth::setConstrainPositions: invalid buffer"))
        wakeUp(m_Desc.wakeUpCounter);
}

void NxCloth::setConstrainNormals(const void* buffer, uint32_t byteStride)
{
    ReadPerParticle(buffer, byteStride, m_Particles.size(), m_ConstrainNormals,
                    "NxCloth::setConstrainNormals: invalid buffer");
}

void NxCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    ReadPerParticle(coefficients, byteStride, m_Particles.size(), m_Coefficients,
                    "NxCloth::setConstrainCoefficients: invalid buffer");
}

// Keeps each constrained particle outside its collision sphere and within the maximum distance of
// its anchor. It is the last solver in an iteration of Step, so its result stands over those of
// the edges, collisions and attachments.
void NxCloth::SolveConstraints()
{
    // A particle needs both an anchor and coefficients to be constrained. The arrays are sized
    // when they are set, so particles added later by tearing lie beyond count and move freely
    // until the arrays are set again.
    const size_t count = std::min(std::min(m_ConstrainPositions.size(), m_Coefficients.size()), m_Particles.size());
    // The normals only serve the collision spheres. If they are missing or too few, the spheres
    // are left out and the maximum distance still applies.
    const bool spheres = m_ConstrainNormals.size() >= count;
    for (size_t i = 0; i < count; ++i) {
        const Vector3f& anchor = m_ConstrainPositions[i];
        const NxClothConstrainCoefficients& c = m_Coefficients[i];
        Vector3f& p = m_Particles[i].position;
        if (!IsFinite(anchor))
            continue;
        // The sphere sits behind the anchor, against the normal. With distance and radius both 1
        // its surface passes through the anchor, and a particle 0.5 from the centre is scaled out
        // by 1 / 0.5 to a distance of 1.
        if (spheres && c.collisionSphereDistance > 0.0f && c.collisionSphereRadius > 0.0f) {
            const Vector3f centre = anchor - m_ConstrainNormals[i] * c.collisionSphereDistance;
            const Vector3f out = p - centre;
            const float distance = Magnitude(out);
            if (distance < c.collisionSphereRadius && distance > kEpsilon)
                p = centre + out * (c.collisionSphereRadius / distance);
        }
        // Written as a negated comparison, so zero, negative and NaN distances alike pin the
        // particle to its anchor. This also overrides what the sphere did just above.
        if (!(c.maxDistance > 0.0f)) {
            p = anchor;
            continue;
        }
        // This comes after the sphere, so the maximum distance wins where the two conflict. With a
        // limit of 0.1, a particle 0.4 away has its offset scaled by 0.25.
        const Vector3f away = p - anchor;
        const float distance = Magnitude(away);
        if (distance > c.maxDistance)
            p = anchor + away * (c.maxDistance / distance);
    }
}

void NxCloth::setMeshData(const NxMeshData& meshData)
{
    // The new buffers must have room for the current particles, including those added by tears.
    // After a refusal the cloth goes on writing to the old ones.
    if (!meshData.isValid() || meshData.maxVertices < m_Particles.size()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxCloth::setMeshData: invalid mesh data");
        return;
    }
    m_Desc.meshData = meshData;
    // Fills the new buffers at once, so they hold valid data even if the cloth sleeps and Step
    // writes nothing.
    WriteMeshData();
}

// Derives the stretch edges, the bending links and the self-collision cell size from the index
// list. It runs at construction and again after each split, because a split changes which
// triangles share an edge.
void NxCloth::BuildConstraints()
{
    m_Edges.clear();
    m_Bends.clear();
    // Every triangle edge once; two triangles over an edge give a bending link between their far vertices.
    struct HalfEdge {
        uint32_t lo, hi, opposite;
    };
    nxkit::Array<HalfEdge> halves{nxkit::StlAllocator<HalfEdge>(m_Allocator)};
    halves.reserve(m_Indices.size());
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            // The ends are stored in ascending order, so two triangles that run along an edge in
            // opposite directions give the same key. Triangles (0,1,2) and (2,1,3) both yield the
            // pair 1, 2, with opposite vertices 0 and 3.
            uint32_t a = m_Indices[t + k], b = m_Indices[t + (k + 1) % 3], c = m_Indices[t + (k + 2) % 3];
            halves.push_back(HalfEdge{std::min(a, b), std::max(a, b), c});
        }
    // Sorting brings equal edges together for the grouping loop below. Including the opposite
    // vertex makes the order, and with it the order in which the solver visits the constraints,
    // independent of how the sort treats ties.
    std::sort(halves.begin(), halves.end(), [](const HalfEdge& x, const HalfEdge& y) {
        return x.lo != y.lo ? x.lo < y.lo : (x.hi != y.hi ? x.hi < y.hi : x.opposite < y.opposite);
    });
    // Lengths come from the rest positions and not from the current ones. A rebuild in the middle
    // of a tear would otherwise take the stretched shape as the new rest shape.
    auto restLength = [this](uint32_t a, uint32_t b) {
        return Magnitude(m_Particles[a].rest - m_Particles[b].rest);
    };
    for (size_t i = 0; i < halves.size();) {
        // The range from i to j holds the triangles that share one edge. One entry is a border and
        // two are an inner edge.
        size_t j = i;
        while (j < halves.size() && halves[j].lo == halves[i].lo && halves[j].hi == halves[i].hi)
            ++j;
        // A triangle that names the same vertex twice would give an edge from a vertex to itself,
        // which has no direction to correct.
        if (halves[i].lo != halves[i].hi)
            m_Edges.push_back(Edge{halves[i].lo, halves[i].hi, restLength(halves[i].lo, halves[i].hi)});
        // Only an edge shared by exactly two triangles gets a bending link, since with more there
        // is no single pair of far vertices. Equal far vertices mean the same triangle twice.
        // Triangles (0,1,2) and (2,1,3) give one link, from 0 to 3.
        if (j - i == 2 && halves[i].opposite != halves[i + 1].opposite)
            m_Bends.push_back(
                Edge{halves[i].opposite, halves[i + 1].opposite, restLength(halves[i].opposite, halves[i + 1].opposite)});
        i = j;
    }
    // Self-collision cells: the edges' mean rest length, and never below twice the thickness.
    float total = 0.0f;
    for (const Edge& edge : m_Edges)
        total += edge.restLength;
    const float mean = m_Edges.empty() ? 0.0f : total / float(m_Edges.size());
    m_SelfCellSize = std::max(mean, 2.0f * m_Desc.selfCollisionThickness);
}

// Moves the two ends of each edge along it toward the rest length, shared by inverse mass. Later
// edges see the corrections of earlier ones, so one pass does not satisfy them all and Step
// repeats it. The bending links use the same code with their own stiffness.
void NxCloth::SolveEdges(const nxkit::Array<Edge>& edges, float stiffness)
{
    for (const Edge& edge : edges) {
        Particle& a = m_Particles[edge.a];
        Particle& b = m_Particles[edge.b];
        // An attached particle weighs as if its mass were infinite: it stays put and the other end
        // takes the whole correction.
        float wa = m_Attachments[edge.a].shape != nullptr ? 0.0f : a.inverseMass;
        float wb = m_Attachments[edge.b].shape != nullptr ? 0.0f : b.inverseMass;
        Vector3f d = b.position - a.position;
        float length = Magnitude(d);
        // Ends that coincide give no direction, and two attached ends have nothing to move. Both
        // cases would divide by zero below.
        if (length < kEpsilon || wa + wb <= 0.0f)
            continue;
        // With rest length 1, current length 1.2, stiffness 1 and equal weights, each end moves
        // 0.1 inwards. If one end is attached, the other moves the full 0.2. A compressed edge
        // gives a negative factor and is pushed apart.
        Vector3f correction = d * (stiffness * (length - edge.restLength) / (length * (wa + wb)));
        a.position += correction * wa;
        b.position -= correction * wb;
    }
}

float NxCloth::Volume() const
{
    float volume = 0.0f;
    // Sums the signed volumes of the tetrahedra between the origin and each triangle. For a closed
    // mesh the parts outside cancel and the enclosed volume remains, with a sign that follows the
    // winding of the triangles.
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3)
        volume += Dot(m_Particles[m_Indices[t]].position,
                      Cross(m_Particles[m_Indices[t + 1]].position, m_Particles[m_Indices[t + 2]].position)) /
                  6.0f;
    return volume;
}

// Treats the volume as a single constraint over the whole cloth and moves the free particles along
// its gradient, the direction in which each changes the volume fastest.
void NxCloth::SolvePressure()
{
    // A flat sheet or another mesh with no rest volume has no target to aim for.
    if (std::fabs(m_RestVolume) < kEpsilon)
        return;
    // The target is a multiple of the rest volume. At pressure 2 and a rest volume of 3 it is 6,
    // so a current volume of 5 gives an error of -1 and the cloth swells.
    const float error = Volume() - m_Desc.pressure * m_RestVolume;
    nxkit::Array<Vector3f> gradient(m_Particles.size(), Vector3f(), nxkit::StlAllocator<Vector3f>(m_Allocator));
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
        const Vector3f& p0 = m_Particles[m_Indices[t]].position;
        const Vector3f& p1 = m_Particles[m_Indices[t + 1]].position;
        const Vector3f& p2 = m_Particles[m_Indices[t + 2]].position;
        // The volume of a triangle's tetrahedron is Dot(p0, Cross(p1, p2)) / 6. Its derivative by
        // one corner is the cross product of the other two over 6, taken in cyclic order to keep
        // the sign.
        gradient[m_Indices[t]] += Cross(p1, p2) / 6.0f;
        gradient[m_Indices[t + 1]] += Cross(p2, p0) / 6.0f;
        gradient[m_Indices[t + 2]] += Cross(p0, p1) / 6.0f;
    }
    // Attached particles are left out here and in the moving loop below. Counting them in only one
    // of the two would make the correction miss the target volume.
    float denominator = 0.0f;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (m_Attachments[i].shape == nullptr)
            denominator += m_Particles[i].inverseMass * SqrMagnitude(gradient[i]);
    if (denominator < kEpsilon)
        return;
    const float lambda = -error / denominator;
    for (size_t i = 0; i < m_Particles.size(); ++i)
        if (m_Attachments[i].shape == nullptr)
            m_Particles[i].position += gradient[i] * (lambda * m_Particles[i].inverseMass);
}

void NxCloth::FindColliders()
{
    // The list is rebuilt for each sub-step and stays fixed during its iterations. Clearing it
    // before the flag test leaves Collide nothing to do when collision is disabled.
    m_Colliders.clear();
    if (m_Desc.flags & NX_CLF_DISABLE_COLLISION)
        return;
    // The sub-step's constraints move particles by about as much as they travel in it.
    MinMaxAABB reach;
    float travel = 0.0f;
    for (const Particle& particle : m_Particles) {
        reach.Encapsulate(particle.position);
        reach.Encapsulate(particle.previous);
        // This holds the largest squared distance. The root is taken once, when the box is grown.
        travel = std::max(travel, SqrMagnitude(particle.position - particle.previous));
    }
    const float thickness = m_Desc.thickness;
    const float grow = thickness + std::sqrt(travel);
    reach.m_Min -= Vector3f(grow, grow, grow);
    reach.m_Max += Vector3f(grow, grow, grow);
    m_Scene.CollectShapesNear(reach, m_NearbyShapes);
    const bool twoWay = (m_Desc.flags & NX_CLF_COLLISION_TWOWAY) != 0;
    for (NxShape* shape : m_NearbyShapes) {
        // Trigger shapes, wheel shapes and shapes whose group does not collide with the cloth's
        // group are passed over.
        if ((shape->getFlags() & NX_TRIGGER_ENABLE) != 0 || shape->getType() == NX_SHAPE_WHEEL ||
            !m_Scene.getGroupCollisionFlag(m_Desc.collisionGroup, shape->getGroup()))
            continue;
        Collider collider;
        collider.shape = shape;
        // Bounds and pose are taken once per sub-step, so that Collide need not ask the shape
        // again for each particle. The bounds grow by the thickness because a particle is held
        // that far off the surface.
        shape->getWorldBounds(collider.bounds);
        collider.bounds.m_Min -= Vector3f(thickness, thickness, thickness);
        collider.bounds.m_Max += Vector3f(thickness, thickness, thickness);
        collider.pose = shape->getGlobalPose();
        NxActor& actor = shape->getActor();
        // The cloth pushes back only if the cloth and the shape both ask for it and the actor is
        // dynamic and not kinematic.
        collider.pushBody = twoWay && actor.isDynamic() && (shape->getFlags() & NX_SF_CLOTH_TWOWAY) != 0 &&
                            !actor.readBodyFlag(NX_BF_KINEMATIC);
        m_Colliders.push_back(collider);
    }
}

// Pushes free particles out of the shapes found by FindColliders, applies friction, and gathers
// the reaction on the body. The impulse and its torque are summed per shape and applied once after
// the particle loop.
void NxCloth::Collide(float elapsedTime)
{
    const float thickness = m_Desc.thickness;
    for (const Collider& collider : m_Colliders) {
        const MinMaxAABB& bounds = collider.bounds;
        NxActor& actor = collider.shape->getActor();
        // The centre of mass is needed for the torque alone, so it is computed only for bodies
        // that are pushed.
        const Vector3f centreOfMass = collider.pushBody ? actor.getGlobalPose().Transform(actor.getCMassLocalPosition())
                                                        : Vector3f();
        Vector3f impulse, angularImpulse;
        for (size_t i = 0; i < m_Particles.size(); ++i) {
            Particle& particle = m_Particles[i];
            if (m_Attachments[i].shape != nullptr)
                continue;
            // This is a reference to the particle's position, so it changes when the position is
            // written further down. The impulse needs the old value and has to be computed before
            // that.
            const Vector3f& p = particle.position;
            // A cheap box test spares the exact shape test for particles out of reach.
            if (p.x < bounds.m_Min.x || p.x > bounds.m_Max.x || p.y < bounds.m_Min.y || p.y > bounds.m_Max.y ||
                p.z < bounds.m_Min.z || p.z > bounds.m_Max.z)
                continue;
            Vector3f pushed = p;
            nxkit::ClothContact contact;
            if (!nxkit::PushParticleOffShape(*collider.shape, collider.pose, particle.previous, thickness, pushed, contact))
                continue;
            // The impulse is mass times displacement over time. A particle of mass 0.1 pushed out
            // by 0.01 in a step of 0.01 s gives the body 0.1 in the opposite direction, at a
            // response coefficient of 1.
            if (collider.pushBody && elapsedTime > 0.0f) {
                // The body takes the particle's change of momentum, at the contact point.
                const Vector3f share =
                    (p - pushed) * (m_Desc.collisionResponseCoefficient / (particle.inverseMass * elapsedTime));
                impulse += share;
                angularImpulse += Cross(contact.point - centreOfMass, share);
            }
            particle.position = pushed;
            // Friction takes that share of the motion along the surface.
            const Vector3f motion = particle.position - particle.previous;
            // Removing the part along the contact normal leaves the sliding motion, so friction
            // does not affect how the particle was pushed out.
            const Vector3f tangential = motion - contact.normal * Dot(motion, contact.normal);
            // Velocity is position minus previous, so moving previous forward slows the slide. A
            // slide of 4 at friction 0.25 leaves 3. It happens in each iteration that finds a
            // contact, so the effect builds up, and friction 1 stops the slide at once.
            particle.previous += tangential * m_Desc.friction;
        }
        if (collider.pushBody && SqrMagnitude(impulse) > 0.0f) {
            actor.addForce(impulse, NX_IMPULSE);
            actor.addTorque(angularImpulse, NX_IMPULSE);
        }
    }
}

namespace {

/// The cell of a hash grid of the given cell size a coordinate falls in.
int32_t GridCell(float coordinate, float cellSize)
{
    // The clamp keeps the value in a range an int32_t can hold. Floor makes the cells equally wide
    // across zero: -0.5 falls in cell -1, where a plain cast would put it in cell 0 with 0.5.
    return int32_t(std::floor(std::max(-1e6f, std::min(1e6f, coordinate / cellSize))));
}

uint32_t GridKey(int32_t x, int32_t y, int32_t z)
{
    // Unsigned arithmetic wraps without trouble for negative cells. Different cells may share a
    // key, which only brings extra candidates: CollideSelf tests the bounds of each.
    return (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ (uint32_t(z) * 83492791u);
}

/// Weights (u, v, w) of the projection of p on the plane of triangle (a, b, c), p's height over it
/// along the unit normal n; false for a degenerate triangle.
bool ProjectOnTriangle(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c, Vector3f& n,
                       float& height, float& u, float& v, float& w)
{
    const Vector3f ab = b - a, ac = c - a;
    n = Cross(ab, ac);
    // The length of the cross product is twice the triangle's area. The negated comparison also
    // rejects NaN.
    const float area = Magnitude(n);
    if (!(area > kEpsilon))
        return false;
    n /= area;
    const Vector3f ap = p - a;
    height = Dot(n, ap);
    const float d00 = Dot(ab, ab), d01 = Dot(ab, ac), d11 = Dot(ac, ac);
    const float d20 = Dot(ap, ab), d21 = Dot(ap, ac);
    // From here the weights solve the 2 by 2 system for ap in terms of ab and ac. The three
    // weights add up to 1, and a negative one means that the projection lies outside the triangle.
    const float denominator = d00 * d11 - d01 * d01;
    if (!(std::fabs(denominator) > kEpsilon))
        return false;
    v = (d11 * d20 - d01 * d21) / denominator;
    w = (d00 * d21 - d01 * d20) / denominator;
    u = 1.0f - v - w;
    return true;
}

}  // namespace

// Keeps particles the self-collision thickness away from triangles they do not belong to. The
// triangles go into a hash grid, each particle looks up its own cell, and the pairs that pass the
// filters are pushed apart by inverse mass.
void NxCloth::CollideSelf()
{
    const float thickness = m_Desc.selfCollisionThickness;
    const size_t triangles = m_Indices.size() / 3;
    if (triangles == 0 || m_SelfCellSize <= 0.0f)
        return;
    // A hash grid of cells about a triangle's size holds each triangle in the cells its bounds
    // (grown by the thickness) reach into.
    const float cellSize = m_SelfCellSize;
    m_TriangleBounds.resize(triangles);
    m_SelfCells.clear();
    for (size_t t = 0; t < triangles; ++t) {
        MinMaxAABB& bounds = m_TriangleBounds[t];
        bounds.Init();
        for (int k = 0; k < 3; ++k)
            bounds.Encapsulate(m_Particles[m_Indices[3 * t + k]].position);
        bounds.m_Min -= Vector3f(thickness, thickness, thickness);
        bounds.m_Max += Vector3f(thickness, thickness, thickness);
        // Since a triangle is entered in every cell its grown box touches, a particle needs to
        // look in a single cell and not in the neighbours as well.
        const int32_t x0 = GridCell(bounds.m_Min.x, cellSize), x1 = GridCell(bounds.m_Max.x, cellSize);
        const int32_t y0 = GridCell(bounds.m_Min.y, cellSize), y1 = GridCell(bounds.m_Max.y, cellSize);
        const int32_t z0 = GridCell(bounds.m_Min.z, cellSize), z1 = GridCell(bounds.m_Max.z, cellSize);
        // A triangle stretched over many cells is left out of this iteration rather than flooding the grid.
        if (int64_t(x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1) > 64)
            continue;
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t z = z0; z <= z1; ++z)
                    m_SelfCells.push_back(SelfCell{GridKey(x, y, z), uint32_t(t)});
    }
    // Sorting by key allows the binary search below. The triangle number as second criterion fixes
    // the order in which pairs are resolved.
    std::sort(m_SelfCells.begin(), m_SelfCells.end(), [](const SelfCell& x, const SelfCell& y) {
        return x.key != y.key ? x.key < y.key : x.triangle < y.triangle;
    });

    auto weight = [this](uint32_t i) { return m_Attachments[i].shape != nullptr ? 0.0f : m_Particles[i].inverseMass; };
    for (uint32_t i = 0; i < m_Particles.size(); ++i) {
        const Vector3f& p = m_Particles[i].position;
        const uint32_t key = GridKey(GridCell(p.x, cellSize), GridCell(p.y, cellSize), GridCell(p.z, cellSize));
        // This comparison looks at the key alone, so the range covers all triangles of the cell.
        // The triangle number 0 in the search value plays no part.
        auto range = std::equal_range(m_SelfCells.begin(), m_SelfCells.end(), SelfCell{key, 0},
                                      [](const SelfCell& x, const SelfCell& y) { return x.key < y.key; });
        for (auto entry = range.first; entry != range.second; ++entry) {
            const uint32_t* corner = &m_Indices[3 * size_t(entry->triangle)];
            // A particle lies on its own triangles and would otherwise be pushed off them.
            if (corner[0] == i || corner[1] == i || corner[2] == i)
                continue;
            const MinMaxAABB& bounds = m_TriangleBounds[entry->triangle];
            // A reference, read anew for each triangle, so pushes from earlier entries count. The
            // cell and the triangle bounds are those from before the pushes.
            const Vector3f& q = m_Particles[i].position;
            if (q.x < bounds.m_Min.x || q.x > bounds.m_Max.x || q.y < bounds.m_Min.y || q.y > bounds.m_Max.y ||
                q.z < bounds.m_Min.z || q.z > bounds.m_Max.z)
                continue;
            Particle& a = m_Particles[corner[0]];
            Particle& b = m_Particles[corner[1]];
            Particle& c = m_Particles[corner[2]];
            // Parts of the cloth that lie this close at rest (neighbours, torn copies) are left alone.
            const nxkit::Vec3d rest(m_Particles[i].rest);
            const nxkit::Vec3d restClosest =
                nxkit::ClosestPointOnTriangle(rest, nxkit::Vec3d(a.rest), nxkit::Vec3d(b.rest), nxkit::Vec3d(c.rest));
            // Squared distances save the root. At a thickness of 0.02, a particle that lies 0.01
            // from the triangle in the rest shape is skipped; pushing it to 0.02 would work
            // against the edges.
            if (Dot(rest - restClosest, rest - restClosest) < double(thickness) * thickness)
                continue;
            Vector3f n;
            float height, u, v, w;
            // A projection outside the triangle is ignored here; a neighbouring triangle may cover
            // that spot.
            if (!ProjectOnTriangle(q, a.position, b.position, c.position, n, height, u, v, w) || u < 0.0f ||
                v < 0.0f || w < 0.0f)
                continue;
            // The particle keeps to the side of the triangle it was on at the sub-step's start.
            Vector3f n0;
            float height0, u0, v0, w0;
            if (!ProjectOnTriangle(m_Particles[i].previous, a.previous, b.previous, c.previous, n0, height0, u0, v0, w0))
                continue;
            // The sign of the height at the start tells which side to keep. Using the current
            // height would hold a particle that has already passed through on the wrong side. A
            // height of exactly 0 counts as the front.
            const float side = height0 < 0.0f ? -1.0f : 1.0f;
            // With thickness 0.02 and a start on the front, a height of 0.005 gives -0.015. A
            // height of -0.005, just through the triangle, gives -0.025 and is pushed back to the
            // front.
            const float error = side * height - thickness;
            if (error >= 0.0f)
                continue;
            // Deeper than the sub-step's motion can carry it: it came round an edge, not through.
            const float travel = Magnitude(q - m_Particles[i].previous) +
                                 std::max(std::max(Magnitude(a.position - a.previous), Magnitude(b.position - b.previous)),
                                          Magnitude(c.position - c.previous));
            if (error < -(2.0f * thickness + travel))
                continue;
            const float wp = weight(i), wa = weight(corner[0]), wb = weight(corner[1]), wc = weight(corner[2]);
            // Moving the particle by wp and the corners by their weight times inverse mass changes
            // the height by this sum per unit of push. It is zero when nothing involved can move.
            const float denominator = wp + u * u * wa + v * v * wb + w * w * wc;
            if (!(denominator > kEpsilon))
                continue;
            // Suppose the particle sits over corner a, so u is 1, with inverse masses of 1 and an
            // error of -0.1. The sum is 2, the push 0.05, and the particle and the corner each
            // move 0.05 apart.
            const Vector3f push = n * (side * -error / denominator);
            m_Particles[i].position += push * wp;
            a.position -= push * (u * wa);
            b.position -= push * (v * wb);
            c.position -= push * (w * wc);
        }
    }
}

void NxCloth::SolveAttachments(float elapsedTime, bool last)
{
    // A two-way attachment pulls its body by the stretch of the attached particles' edges.
    if (last && elapsedTime > 0.0f) {
        // This runs before the attached particles are put back on their shapes below. It is
        // limited to the last iteration so that the body gets the pull once per sub-step and not
        // once per iteration.
        for (const Edge& edge : m_Edges) {
            // Each edge is looked at from both ends. A pull needs one attached and one free end,
            // so at most one of the two passes counts.
            for (int side = 0; side < 2; ++side) {
                uint32_t held = side == 0 ? edge.a : edge.b;
                uint32_t free = side == 0 ? edge.b : edge.a;
                const Attachment& attachment = m_Attachments[held];
                if (attachment.shape == nullptr || m_Attachments[free].shape != nullptr ||
                    !(attachment.flags & NX_CLOTH_ATTACHMENT_TWOWAY))
                    continue;
                NxActor& actor = attachment.shape->getActor();
                if (!actor.isDynamic() || actor.readBodyFlag(NX_BF_KINEMATIC))
                    continue;
                Vector3f d = m_Particles[free].position - m_Particles[held].position;
                float length = Magnitude(d);
                // A slack edge transmits nothing: the cloth can pull the body but not push it
                // through its edges.
                if (length <= edge.restLength || length < kEpsilon)
                    continue;
                // The force is the one that would carry the free particle over the stretch in one
                // step. Mass 0.1, stretch 0.01, step 0.01 s and coefficient 0.2 give 0.1 * 0.01 /
                // 0.0001 * 0.2 = 2.
                float mass = 1.0f / m_Particles[free].inverseMass;
                actor.addForce(d * ((length - edge.restLength) / length * mass * m_Desc.attachmentResponseCoefficient /
                                    (elapsedTime * elapsedTime)),
                               NX_FORCE);
            }
        }
    }
    // The pose is read anew, and the particle is set to its exact place on the shape, whatever the
    // solvers before have done.
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        const Attachment& attachment = m_Attachments[i];
        if (attachment.shape != nullptr)
            m_Particles[i].position = attachment.shape->getGlobalPose().Transform(attachment.localPosition);
    }
}

// Tears the cloth at one vertex by giving the triangles on one side their own copy of it. Returns
// false and changes nothing if the triangles do not lie on both sides.
bool NxCloth::SplitVertex(uint32_t vertex, uint32_t towards)
{
    // A copy and not a reference, because adding a particle below may move the array.
    const Vector3f origin = m_Particles[vertex].position;
    const Vector3f direction = m_Particles[towards].position - origin;
    // The plane through the vertex, at right angles to the stretched edge, divides its triangles
    // by their centroids. With one side empty a split would separate nothing and leave a vertex
    // without triangles.
    bool near = false, far = false;
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
        if (m_Indices[t] != vertex && m_Indices[t + 1] != vertex && m_Indices[t + 2] != vertex)
            continue;
        Vector3f centroid = (m_Particles[m_Indices[t]].position + m_Particles[m_Indices[t + 1]].position +
                             m_Particles[m_Indices[t + 2]].position) / 3.0f;
        (Dot(centroid - origin, direction) > 0.0f ? far : near) = true;
    }
    if (!near || !far)
        return false;
    // The triangles on the side of the stretched edge's far end go to a new vertex.
    const uint32_t added = uint32_t(m_Particles.size());
    // The copy inherits position, previous and rest position, so the two halves start together at
    // the same speed and the rebuilt edges keep their rest lengths.
    Particle copy = m_Particles[vertex];
    // The parent is the vertex that was split, which may itself come from an earlier tear.
    copy.parent = vertex;
    m_Particles.push_back(copy);
    // Keeps the attachments parallel to the particles. Both halves of an attached vertex stay
    // attached.
    m_Attachments.push_back(m_Attachments[vertex]);
    for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
        uint32_t* triangle = &m_Indices[t];
        if (triangle[0] != vertex && triangle[1] != vertex && triangle[2] != vertex)
            continue;
        Vector3f centroid = (m_Particles[triangle[0]].position + m_Particles[triangle[1]].position +
                             m_Particles[triangle[2]].position) / 3.0f;
        // The same test as in the first loop, on unchanged positions, so the triangles fall on the
        // same sides as they were counted.
        if (Dot(centroid - origin, direction) > 0.0f)
            for (int k = 0; k < 3; ++k)
                if (triangle[k] == vertex)
                    triangle[k] = added;
    }
    return true;
}

void NxCloth::Tear()
{
    // Each split adds one vertex, so the caller's buffer size bounds how far the cloth can tear.
    const uint32_t capacity = m_Desc.meshData.maxVertices;
    for (int tears = 0; tears < kMaxTearsPerSubStep && m_Particles.size() < capacity; ++tears) {
        bool torn = false;
        for (const Edge& edge : m_Edges) {
            float length = Magnitude(m_Particles[edge.b].position - m_Particles[edge.a].position);
            // With a tear factor of 1.5, an edge of rest length 0.2 tears once it is longer than
            // 0.3.
            if (length <= m_Desc.tearFactor * edge.restLength)
                continue;
            // If the first end has triangles on one side only, the other end is tried. If neither
            // can be split, the search goes on with the next edge.
            torn = SplitVertex(edge.a, edge.b) || SplitVertex(edge.b, edge.a);
            if (torn)
                break;
        }
        // No overstretched edge can be split any more, so further rounds would find the same.
        if (!torn)
            return;
        // The edges still describe the cloth before the split. They must be rebuilt before the
        // next round reads them, which is also why the inner loop stops at the first tear.
        BuildConstraints();
    }
}

// Advances the cloth in sub-steps: predict positions, find colliders, iterate the solvers, let
// attachments and edges tear, then check for sleep. The mesh buffers are written once at the end.
void NxCloth::Step(float elapsedTime, const Vector3f& gravity)
{
    if (elapsedTime <= 0.0f || (m_Desc.flags & NX_CLF_STATIC) || isSleeping())
        return;
    // A step of 1/60 s is 1.67 times the longest sub-step and is cut into two of 1/120 s. The
    // small subtraction keeps rounding from turning an exact multiple, such as 0.02 s, into three.
    const int subSteps = std::max(1, int(std::ceil(elapsedTime / kMaxSubStep - 1e-4f)));
    const float h = elapsedTime / float(subSteps);
    Vector3f acceleration = m_Desc.externalAcceleration;
    if (m_Desc.flags & NX_CLF_GRAVITY)
        acceleration += gravity;
    // The share of velocity kept per sub-step. Coefficient 0.5 and h = 0.01 give 1 - 0.5 * 10 *
    // 0.01 = 0.95. The lower limit of 0 keeps damping from reversing the motion.
    const float keep =
        (m_Desc.flags & NX_CLF_DAMPING) ? std::max(0.0f, 1.0f - m_Desc.dampingCoefficient * kDampingRate * h) : 1.0f;
    const uint32_t iterations = std::max(1u, m_Desc.solverIterations);
    // Spreads the stiffness so that the result does not depend on the number of iterations. For
    // 0.75 and two iterations each pass corrects 0.5, which leaves 0.25 of the error. A stiffness
    // of 1 stays 1.
    const float stretch = 1.0f - std::pow(1.0f - m_Desc.stretchingStiffness, 1.0f / float(iterations));
    const float bend = 1.0f - std::pow(1.0f - m_Desc.bendingStiffness, 1.0f / float(iterations));
    float sleepSpeed = m_Desc.sleepLinearVelocity;
    // A negative sleep velocity in the descriptor selects the SDK's default, which is already
    // squared.
    float sleepSquared = sleepSpeed >= 0.0f ? sleepSpeed * sleepSpeed
                                            : m_Scene.getPhysicsSDK().getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);

    const bool selfCollision = (m_Desc.flags & NX_CLF_SELFCOLLISION) != 0 && m_Desc.selfCollisionThickness > 0.0f;
    for (int step = 0; step < subSteps; ++step) {
        for (size_t i = 0; i < m_Particles.size(); ++i) {
            Particle& particle = m_Particles[i];
            // Verlet integration: the last displacement stands for the velocity. Sub-steps of
            // another length in the next call would change the speed it stands for.
            Vector3f velocity = (particle.position - particle.previous) * keep;
            // Done for attached particles too, so their displacement shows how far the shape
            // carried them in this sub-step.
            particle.previous = particle.position;
            if (m_Attachments[i].shape == nullptr)
                particle.position += velocity + acceleration * (h * h);
        }
        // Has to follow the prediction, because the search box covers both the old and the
        // predicted positions.
        FindColliders();
        // Later solvers override earlier ones, so the order sets priorities: stretch and bending
        // first, then volume, contacts and attachments, and the caller's constraints last.
        for (uint32_t iteration = 0; iteration < iterations; ++iteration) {
            SolveEdges(m_Edges, stretch);
            if (m_Desc.flags & NX_CLF_BENDING)
                SolveEdges(m_Bends, bend);
            if (m_Desc.flags & NX_CLF_PRESSURE)
                SolvePressure();
            if (selfCollision)
                CollideSelf();
            Collide(h);
            SolveAttachments(h, iteration + 1 == iterations);
            SolveConstraints();
        }
        // Tearable attachments let go of particles whose edges stretch past their tear factor.
        for (const Edge& edge : m_Edges) {
            // Checked before Tear, so a tearable attachment can let go first. Its particle keeps
            // its position and previous, and moves freely from the next sub-step.
            float length = Magnitude(m_Particles[edge.b].position - m_Particles[edge.a].position);
            if (length <= m_Desc.attachmentTearFactor * edge.restLength)
                continue;
            for (uint32_t end : {edge.a, edge.b})
                if (m_Attachments[end].shape != nullptr && (m_Attachments[end].flags & NX_CLOTH_ATTACHMENT_TEARABLE))
                    m_Attachments[end].shape = nullptr;
        }
        if (m_Desc.flags & NX_CLF_TEARABLE)
            Tear();

        // The fastest particle decides, so one moving corner keeps the whole cloth awake. Attached
        // particles count as well, so a moving shape keeps its cloth from sleeping.
        float fastest = 0.0f;
        for (const Particle& particle : m_Particles)
            fastest = std::max(fastest, SqrMagnitude(particle.position - particle.previous) / (h * h));
        if (fastest < sleepSquared) {
            // The counter runs down over consecutive slow sub-steps, and a fast one raises it to
            // at least the descriptor's value again. At 0.4 s the cloth sleeps after about 0.4 s
            // of rest.
            m_WakeUpCounter -= h;
            if (m_WakeUpCounter <= 0.0f) {
                putToSleep();
                break;
            }
        } else {
            m_WakeUpCounter = std::max(m_WakeUpCounter, m_Desc.wakeUpCounter);
        }
    }
    WriteMeshData();
}

// Copies the state into the caller's buffers and sets their counts. Normals, indices and parent
// indices are optional and are left out when their pointer is null.
void NxCloth::WriteMeshData()
{
    const NxMeshData& data = m_Desc.meshData;
    const uint32_t vertexCount = std::min<uint32_t>(uint32_t(m_Particles.size()), data.maxVertices);
    uint8_t* positions = static_cast<uint8_t*>(data.verticesPosBegin);
    for (uint32_t i = 0; i < vertexCount; ++i)
        std::memcpy(positions + size_t(i) * data.verticesPosByteStride, &m_Particles[i].position, sizeof(Vector3f));
    if (data.verticesNormalBegin != nullptr) {
        nxkit::Array<Vector3f> normals(m_Particles.size(), Vector3f(), nxkit::StlAllocator<Vector3f>(m_Allocator));
        for (size_t t = 0; t + 2 < m_Indices.size(); t += 3) {
            const Vector3f& a = m_Particles[m_Indices[t]].position;
            // The cross product is not normalised, so its length is proportional to the triangle's
            // area and larger triangles weigh more in the vertex normal.
            Vector3f n = Cross(m_Particles[m_Indices[t + 1]].position - a, m_Particles[m_Indices[t + 2]].position - a);
            for (int k = 0; k < 3; ++k)
                normals[m_Indices[t + k]] += n;
        }
        uint8_t* out = static_cast<uint8_t*>(data.verticesNormalBegin);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            float length = Magnitude(normals[i]);
            // A vertex without triangles, or whose triangle normals cancel out, gets a default
            // vector, which avoids dividing by nearly zero.
            Vector3f n = length > kEpsilon ? normals[i] / length : Vector3f();
            std::memcpy(out + size_t(i) * data.verticesNormalByteStride, &n, sizeof(Vector3f));
        }
    }
    *data.numVerticesPtr = vertexCount;
    const bool sixteenBit = (data.flags & NX_MDF_16_BIT_INDICES) != 0;
    if (data.indicesBegin != nullptr) {
        // Rounded down to whole triangles: room for 100 indices takes 99, so the buffer does not
        // end in a partial triangle.
        uint32_t count = std::min<uint32_t>(uint32_t(m_Indices.size()), data.maxIndices / 3 * 3);
        for (uint32_t i = 0; i < count; ++i)
            WriteIndex(data.indicesBegin, data.indicesByteStride, i, m_Indices[i], sixteenBit);
        *data.numIndicesPtr = count;
    }
    if (data.parentIndicesBegin != nullptr) {
        // Parents are written for original vertices too, which name themselves. A reader can thus
        // follow a torn vertex back to the one it was split from.
        uint32_t count = std::min<uint32_t>(uint32_t(m_Particles.size()), data.maxParentIndices);
        for (uint32_t i = 0; i < count; ++i)
            WriteIndex(data.parentIndicesBegin, data.parentIndicesByteStride, i, m_Particles[i].parent, sixteenBit);
        *data.numParentIndicesPtr = count;
    }
}
