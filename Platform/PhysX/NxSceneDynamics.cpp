// The Bullet mirror of a scene's actors, its step, and the diff of touching pairs and trigger
// overlaps into the scene's reports.
#include "Platform/PhysX/NxSceneDynamics.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "Platform/PhysX/BulletConversions.h"
#include "Platform/PhysX/HeightFieldCollisionShape.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCCDSkeleton.h"
#include "Platform/PhysX/NxConvexMesh.h"
#include "Platform/PhysX/NxHeightFieldShape.h"
#include "Platform/PhysX/NxJoint.h"
#include "Platform/PhysX/NxJointConstraints.h"
#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxShapeTypes.h"
#include "Platform/PhysX/NxTriangleMesh.h"
#include "Platform/PhysX/NxUserReports.h"
#include "Platform/PhysX/NxWheelDynamics.h"
#include "Platform/PhysX/SweptDynamicsWorld.h"

namespace {

/// Bullet's own margin; boxes thinner than twice it get a margin within their thinnest half extent.
const float kDefaultMargin = 0.04f;
/// Bullet's sleep timer: a body at rest for the kit's wake counter falls asleep.
const float kWakeCounter = 0.4f;
// Initial pool sizes of the collision configuration, far below its defaults (4096 each), which
// every new world would lay out and touch; the dispatcher takes heap blocks once a pool is spent.
const int kManifoldPoolSize = 256;
const int kCollisionAlgorithmPoolSize = 256;

/// Each block remembers the allocator it came from, which frees it even after the SDK is gone.
const size_t kBlockHeader = 16;

// The result lies 16 bytes into the block, and the allocator's address sits in the first bytes of
// that gap. A shift of 16 leaves the alignment the allocator gave unchanged up to 16 bytes. A
// failed allocation is passed on as null with no header written.
void* AllocateThroughKit(size_t size)
{
    NxUserAllocator& allocator = nxkit::CurrentAllocator();
    char* block = static_cast<char*>(allocator.malloc(size + kBlockHeader));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<NxUserAllocator**>(block) = &allocator;
    return block + kBlockHeader;
}

// Accepts only what AllocateThroughKit returned: the header is read just below the pointer, so a
// block from another allocator would give a garbage allocator address. The free goes to the
// allocator found there, not to the current one, which may have changed since.
void FreeThroughKit(void* memory)
{
    if (memory == nullptr)
        return;
    char* block = static_cast<char*>(memory) - kBlockHeader;
    (*reinterpret_cast<NxUserAllocator**>(block))->free(block);
}

// The link from Bullet back to the kit is the user pointer that MakeShape sets. Compounds,
// skeleton hulls and the triangles Bullet makes on the fly don't carry one, so they give null
// here.
NxShape* KitShapeOf(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<NxShape*>(shape->getUserPointer()) : nullptr;
}

/// Child shapes of one actor never meet; others meet when their scene lets their groups collide.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b)
{
    // Bullet asks this for two child shapes before it collides them. A shape without a kit shape
    // can't be judged by actor or group, so it is let through.
    NxShape* first = KitShapeOf(a);
    NxShape* second = KitShapeOf(b);
    if (first == nullptr || second == nullptr)
        return true;
    if (&first->getActor() == &second->getActor())
        return false;
    return first->getActor().getScene().getGroupCollisionFlag(first->getGroup(), second->getGroup());
}

/// The kit shape a wrapper stands for, through the wrappers above it: a triangle of a mesh or a
/// height field has none of its own.
NxShape* KitShapeOf(const btCollisionObjectWrapper* wrapper)
{
    // For a sphere on a mesh the innermost wrapper holds a bare triangle, which gives null, and
    // its parent holds the mesh shape, which gives the answer. The innermost shape that has a kit
    // shape wins.
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (NxShape* shape = KitShapeOf(wrapper->getCollisionShape()))
            return shape;
    return nullptr;
}

/// The triangle across edge k of a triangle of the mesh or height field; -1 for none.
int32_t SurfaceEdgeNeighbour(NxShape& surface, int triangle, uint32_t edge)
{
    // A wrapper that stands for no part of a surface has index -1. It must be caught before the
    // casts to uint32_t below, which would turn it into a huge index.
    if (triangle < 0)
        return -1;
    if (NxTriangleMeshShape* mesh = surface.isTriangleMesh())
        return uint32_t(triangle) < mesh->getTriangleMesh().getNbTriangles()
                   ? mesh->getTriangleMesh().getEdgeNeighbour(uint32_t(triangle), edge)
                   : -1;
    if (NxHeightFieldShape* field = surface.isHeightField())
        return field->getEdgeNeighbour(uint32_t(triangle), edge);
    return -1;
}

// Shapes that aren't surfaces give 0, so a test for a flag fails for them without a separate type
// check.
uint32_t SurfaceMeshFlags(NxShape& surface)
{
    if (NxTriangleMeshShape* mesh = surface.isTriangleMesh())
        return mesh->getMeshFlags();
    if (NxHeightFieldShape* field = surface.isHeightField())
        return field->getMeshFlags();
    return 0;
}

/// The feature of the triangle nearest p: -1 its face, 0 to 2 edge k (corner k to k + 1), 3 to 5
/// corner k - 3.
int NearestTriangleFeature(const btVector3& p, const btVector3 corners[3])
{
    // The work is done in double because the weights are later compared with 1e-6, which is close
    // to the relative precision of a float. Rounding in float could call a face contact an edge
    // contact, or the reverse.
    const nxkit::Vec3d a(corners[0].x(), corners[0].y(), corners[0].z());
    const nxkit::Vec3d b(corners[1].x(), corners[1].y(), corners[1].z());
    const nxkit::Vec3d c(corners[2].x(), corners[2].y(), corners[2].z());
    const nxkit::Vec3d q = nxkit::ClosestPointOnTriangle(nxkit::Vec3d(p.x(), p.y(), p.z()), a, b, c);
    // The barycentric weights of the nearest point: a weight of (nearly) 0 puts it off that corner.
    const nxkit::Vec3d n = Cross(b - a, c - a);
    // This is the squared length of the cross product, so four times the square of the triangle's
    // area. It serves only as the divisor that makes the weights sum to 1.
    const double area = Dot(n, n);
    // Written as a negated comparison so that a NaN from bad corners is rejected together with a
    // triangle of no area. Such a triangle counts as a face hit, which leaves the contact alone.
    if (!(area > 0.0))
        return -1;
    // Each weight belongs to the corner missing from its cross product. For corners (0,0,0),
    // (1,0,0), (0,1,0) and q = (0.5,0,0) the weights are 0.5, 0.5 and 0: q is off corner 2, and (2
    // + 1) % 3 gives edge 0, from corner 0 to corner 1.
    const double weights[3] = {Dot(Cross(b - q, c - q), n) / area, Dot(Cross(c - q, a - q), n) / area,
                               Dot(Cross(a - q, b - q), n) / area};
    const double tolerance = 1e-6;
    bool off[3];
    int offCount = 0;
    for (int k = 0; k < 3; ++k)
        offCount += (off[k] = weights[k] <= tolerance) ? 1 : 0;
    if (offCount == 0)
        return -1;
    // Two weights near 0 leave one corner that carries the point. Three can't be near 0 together,
    // since the weights sum to 1. This has to come before the edge search below, which would
    // otherwise stop at the first missing corner and report an edge.
    if (offCount >= 2)
        for (int k = 0; k < 3; ++k)
            if (!off[k])
                return 3 + k;
    // Off corner k: on the edge between the two others, edge (k + 1).
    for (int k = 0; k < 3; ++k)
        if (off[k])
            return (k + 1) % 3;
    return -1;
}

/// Smooth sphere collisions (NX_MESH_SMOOTH_SPHERE_COLLISIONS): a sphere's contact on an edge or a
/// corner inside a mesh or height field takes the face normal of its triangle, so that a sphere
/// rolling over a flat surface made of triangles is not turned aside by their edges. The contact
/// keeps its separation; its points move under the sphere's centre along the new normal. A
/// contact on the surface's border stays as Bullet made it.
void SmoothSphereContact(btManifoldPoint& point, const btCollisionObjectWrapper* first,
                         const btCollisionObjectWrapper* second)
{
    const int firstType = first->getCollisionShape()->getShapeType();
    const int secondType = second->getCollisionShape()->getShapeType();
    // The pair can arrive in either order, and the order decides the sign of the normal and which
    // point is A or B further down. The type tests also make the later casts to btSphereShape and
    // btTriangleShape valid.
    const bool sphereFirst = firstType == SPHERE_SHAPE_PROXYTYPE && secondType == TRIANGLE_SHAPE_PROXYTYPE;
    if (!sphereFirst && !(secondType == SPHERE_SHAPE_PROXYTYPE && firstType == TRIANGLE_SHAPE_PROXYTYPE))
        return;
    const btCollisionObjectWrapper* sphere = sphereFirst ? first : second;
    const btCollisionObjectWrapper* surfaceSide = sphereFirst ? second : first;
    NxShape* surface = KitShapeOf(surfaceSide);
    if (surface == nullptr || (SurfaceMeshFlags(*surface) & NX_MESH_SMOOTH_SPHERE_COLLISIONS) == 0)
        return;
    const btTriangleShape& triangle = static_cast<const btTriangleShape&>(*surfaceSide->getCollisionShape());
    // The triangle's corners are local to the surface, so they are brought to world space, where
    // the sphere's centre and the contact's points and normal are given.
    const btTransform& frame = surfaceSide->getWorldTransform();
    const btVector3 corners[3] = {frame * triangle.m_vertices1[0], frame * triangle.m_vertices1[1],
                                  frame * triangle.m_vertices1[2]};
    const btVector3 centre = sphere->getWorldTransform().getOrigin();
    // The feature is found from the sphere's centre, because a sphere touches a triangle at the
    // point nearest its centre. On a face the contact already has the face normal, so nothing
    // needs to change.
    const int feature = NearestTriangleFeature(centre, corners);
    if (feature < 0)
        return;
    const int triangleIndex = surfaceSide->m_index;
    // An edge is inside when a triangle lies across it. A corner is inside when both of this
    // triangle's edges that meet there have a neighbour: feature 4 is corner 1, which checks edge
    // 4 - 3 = 1 and edge (4 - 1) % 3 = 0. For feature 3 these are edges 0 and 2.
    const bool inside = feature < 3 ? SurfaceEdgeNeighbour(*surface, triangleIndex, uint32_t(feature)) >= 0
                                    : SurfaceEdgeNeighbour(*surface, triangleIndex, uint32_t(feature - 3)) >= 0 &&
                                          SurfaceEdgeNeighbour(*surface, triangleIndex, uint32_t(feature - 1) % 3) >= 0;
    if (!inside)
        return;
    btVector3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    // A sliver or collapsed triangle gives no usable direction, and normalizing it would blow up
    // rounding noise, so Bullet's contact stays.
    if (normal.length2() <= SIMD_EPSILON)
        return;
    normal.normalize();
    // The winding doesn't say on which side the sphere is. The normal is turned toward the centre
    // so that a sphere below the surface is pushed back down and not through it.
    if (normal.dot(centre - corners[0]) < 0)
        normal = -normal;
    const btScalar radius = static_cast<const btSphereShape&>(*sphere->getCollisionShape()).getRadius();
    const btVector3 onSphere = centre - normal * radius;
    // The distance is negative while the shapes overlap. With radius 1 and the centre 0.9 above
    // the triangle it is -0.1: the sphere's point lies at height -0.1 and the surface's at -0.1 +
    // 0.1 = 0, so the depth is kept.
    const btVector3 onSurface = onSphere - normal * point.getDistance();
    // The manifold's normal points from its second object toward its first.
    point.m_normalWorldOnB = sphereFirst ? normal : -normal;
    point.m_positionWorldOnA = sphereFirst ? onSphere : onSurface;
    point.m_positionWorldOnB = sphereFirst ? onSurface : onSphere;
    // The local points must follow the world points. Bullet recomputes the separation from them
    // when it refreshes a manifold, and CollectReports uses them after the step; left as they
    // were, they would bring back the old contact position.
    point.m_localPointA = first->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = second->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
}

float Combine(uint32_t mode, float a, float b)
{
    switch (mode)
    {
        case NX_CM_MIN: return std::min(a, b);
        case NX_CM_MULTIPLY: return a * b;
        case NX_CM_MAX: return std::max(a, b);
        default: return 0.5f * (a + b);
    }
}

/// Each new contact: smooth sphere collisions, then friction and restitution from the two
/// shapes' kit materials; the higher combine mode of the two decides, as in the kit.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                      const btCollisionObjectWrapper* second, int, int)
{
    // Bullet calls this for contacts where one of the objects has the custom material flag, which
    // Build sets on the bodies it makes. Smoothing runs first because it doesn't depend on
    // materials, so it isn't skipped by the early returns below.
    SmoothSphereContact(point, first, second);
    NxShape* a = KitShapeOf(first);
    NxShape* b = KitShapeOf(second);
    if (a == nullptr || b == nullptr)
        return false;
    NxScene& scene = a->getActor().getScene();
    const NxMaterial* ma = scene.getMaterialFromIndex(a->getMaterial());
    const NxMaterial* mb = scene.getMaterialFromIndex(b->getMaterial());
    // An index that no longer names a material falls back to material 0. If that is gone as well,
    // the function returns and the point keeps the friction and restitution Bullet gave it.
    if (ma == nullptr)
        ma = scene.getMaterialFromIndex(0);
    if (mb == nullptr)
        mb = scene.getMaterialFromIndex(0);
    if (ma == nullptr || mb == nullptr)
        return false;
    // One material with friction disabled is enough to make the contact frictionless, whatever the
    // other material or the combine mode says.
    const bool frictionless = ((ma->getFlags() | mb->getFlags()) & NX_MF_DISABLE_FRICTION) != 0;
    // The larger enum value wins, separately for friction and for restitution, so one contact may
    // multiply its friction and average its restitution. The result doesn't depend on which shape
    // comes first.
    const uint32_t frictionMode = std::max(ma->getFrictionCombineMode(), mb->getFrictionCombineMode());
    const uint32_t bounceMode = std::max(ma->getRestitutionCombineMode(), mb->getRestitutionCombineMode());
    point.m_combinedFriction =
        frictionless ? 0.0f : Combine(frictionMode, ma->getDynamicFriction(), mb->getDynamicFriction());
    // Restitution is held to 0 to 1, since a value above 1 would send bodies off faster than they
    // came in and add energy at each bounce.
    point.m_combinedRestitution = std::clamp(Combine(bounceMode, ma->getRestitution(), mb->getRestitution()), 0.0f, 1.0f);
    return true;
}

/// Words describing what the mirror was built from; a difference rebuilds it.
class Signature {
public:
    explicit Signature(NxUserAllocator& allocator) : m_Words(nxkit::StlAllocator<uint32_t>(allocator)) {}
    void Clear() { m_Words.clear(); }
    void Add(uint32_t word) { m_Words.push_back(word); }
    void Add(float value)
    {
        // Floats are compared by their bits. A NaN therefore equals itself and doesn't force a
        // rebuild at each step, while 0 and -0 count as different, which costs no more than one
        // extra rebuild.
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        m_Words.push_back(word);
    }
    void Add(const void* pointer)
    {
        const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(pointer));
        // The pointer is widened to 64 bits first, so the shift by 32 is well defined on 32-bit
        // platforms too, where the upper word is simply 0.
        Add(uint32_t(bits));
        Add(uint32_t(bits >> 32));
    }
    void Add(const Vector3f& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const NxPose& pose)
    {
        for (float value : pose.rotation)
            Add(value);
        Add(pose.position);
    }
    bool operator==(const Signature& other) const { return m_Words == other.m_Words; }
    // Lets Sync hand a freshly made signature to the mirror by exchanging buffers, with no copy of
    // the words.
    void swap(Signature& other) { m_Words.swap(other.m_Words); }

private:
    nxkit::Array<uint32_t> m_Words;
};

// Wheel shapes get no Bullet shape. They act on the body through the forces that DriveWheels
// applies, and leaving them out of the signature means that changing a wheel doesn't rebuild the
// body.
bool TakesPartInDynamics(NxShape& shape)
{
    return shape.getType() != NX_SHAPE_WHEEL;
}

bool IsTrigger(const NxShape& shape)
{
    return (shape.getFlags() & NX_TRIGGER_ENABLE) != 0;
}

void SignShape(Signature& signature, NxShape& shape)
{
    signature.Add(&shape);
    signature.Add(uint32_t(shape.getType()));
    // Only the two flags that shape the mirror are signed. Groups, materials and the other flags
    // are read live from the kit shape by the callbacks and reports, so changing them needs no
    // rebuild. A property that Build or MakeShape starts to copy into Bullet must be added to the
    // signature, or changes to it would go unnoticed.
    signature.Add(uint32_t(shape.getFlags() & (NX_TRIGGER_ENABLE | NX_SF_DYNAMIC_DYNAMIC_CCD)));
    signature.Add(shape.getCCDSkeleton());
    signature.Add(shape.getLocalPose());
    if (NxBoxShape* box = shape.isBox())
        signature.Add(box->getDimensions());
    else if (NxSphereShape* sphere = shape.isSphere())
        signature.Add(sphere->getRadius());
    else if (NxCapsuleShape* capsule = shape.isCapsule())
        signature.Add(capsule->getRadius()), signature.Add(capsule->getHeight());
    else if (NxConvexShape* convex = shape.isConvexMesh())
        signature.Add(&convex->getConvexMesh());
    else if (NxTriangleMeshShape* mesh = shape.isTriangleMesh())
        signature.Add(&mesh->getTriangleMesh());
    else if (NxPlaneShape* plane = shape.isPlane())
        signature.Add(plane->getNormal()), signature.Add(plane->getD());
    else if (NxHeightFieldShape* field = shape.isHeightField())
    {
        // A reload in place changes the version, and the mirror takes the new samples.
        signature.Add(&field->getHeightField());
        signature.Add(field->getHeightField().getVersion());
        signature.Add(field->getHeightScale()), signature.Add(field->getRowScale()), signature.Add(field->getColumnScale());
        signature.Add(uint32_t(field->getMaterialIndexHighBits())), signature.Add(uint32_t(field->getHoleMaterial()));
    }
}

// One point that touched at the step's detection, filed with the older actor's shape first, as in
// the pair's key. NoteContactPoints fills the list, Record picks a pair's points out of it, and
// EmitContacts empties it.
struct ContactPoint {
    NxShape* shapes[2];
    Vector3f point;
    /// Toward the pair's first actor.
    Vector3f normal;
    // Distance along the normal; negative while the shapes overlap.
    float separation;
    Vector3f normalForce;
    Vector3f frictionForce;
};

}  // namespace

struct NxSceneDynamics::Impl {
    // The object and its compound are owned here and deleted by Destroy. The compound's single
    // child belongs to the mirror's ownedShapes instead.
    struct Trigger {
        NxShape* shape = nullptr;
        btCollisionObject* object = nullptr;
        btCompoundShape* compound = nullptr;
    };

    /// One actor in Bullet: a body over its solid shapes and one object per trigger shape.
    struct Mirror {
        explicit Mirror(NxActor& owner, NxUserAllocator& allocator)
            : actor(&owner),
              signature(allocator),
              childShapes(nxkit::StlAllocator<NxShape*>(allocator)),
              ownedShapes(nxkit::StlAllocator<btCollisionShape*>(allocator)),
              ownedMeshes(nxkit::StlAllocator<btStridingMeshInterface*>(allocator)),
              triggers(nxkit::StlAllocator<Trigger>(allocator)),
              skeletons(nxkit::StlAllocator<SweptSkeleton>(allocator))
        {
        }
        NxActor* actor;
        Signature signature;
        // Null for a static actor without solid shapes, which has nothing to collide or move, so
        // code that uses it checks first.
        btRigidBody* body = nullptr;
        btCompoundShape* compound = nullptr;
        // Stands in as the collision shape of a dynamic actor that has no solid shape; null
        // otherwise.
        btEmptyShape* empty = nullptr;
        /// The kit shape of each compound child, by child index.
        nxkit::Array<NxShape*> childShapes;
        // Holds solid children, trigger children and skeleton hulls alike. Bullet deletes none of
        // them, and they must outlive the compounds and the body that refer to them.
        nxkit::Array<btCollisionShape*> ownedShapes;
        // A Bullet mesh shape only points at its vertex array, so the arrays are kept here and
        // deleted after the shapes.
        nxkit::Array<btStridingMeshInterface*> ownedMeshes;
        nxkit::Array<Trigger> triggers;
        /// The skeletons a moving body sweeps while continuous detection is on.
        nxkit::Array<SweptSkeleton> skeletons;
        bool dynamic = false;
        bool kinematic = false;
        /// The pose and velocities the mirror last agreed on with the actor.
        NxPose pose;
        Vector3f linearVelocity;
        Vector3f angularVelocity;
    };

    /// One simulating joint in Bullet: its constraint, the bodies and frames it was made with, and
    /// the step's applied force and torque.
    struct JointMirror {
        NxJoint* joint = nullptr;
        btTypedConstraint* constraint = nullptr;
        // The constraint keeps a pointer to this struct, so the mirror must stay at one address
        // for as long as the constraint lives. That is why the map holds pointers to mirrors and
        // not the mirrors themselves.
        btJointFeedback feedback;
        // The bodies the constraint was made with; both null while there is no constraint.
        // SyncJoints compares them with the current bodies to find a joint whose body was
        // replaced.
        btRigidBody* sides[2] = {nullptr, nullptr};
        btTransform frames[2];
        uint32_t version = 0;
        NxJointDriveLoad driveLoad;
    };

    /// What is known of a pair: whether it touched after the last step, and this step's evidence
    /// (a manifold of the pair, points at the step's detection, points after the step).
    struct PairState {
        // The actor with the lower serial comes first, which matches the map's key and the
        // direction of the reported normal.
        NxActor* actors[2] = {nullptr, nullptr};
        bool touching = false;
        bool seen = false;
        bool during = false;
        bool now = false;
    };
    struct TriggerState {
        NxShape* trigger = nullptr;
        NxShape* other = nullptr;
        bool inside = false;
        bool seen = false;
        bool during = false;
        bool now = false;
    };
    struct PendingContact {
        NxActor* actors[2];
        uint32_t events;
        // An offset into the stream and not a pointer, since the stream may move in memory while
        // later pairs are appended. Deliver turns it into a pointer once the stream has stopped
        // growing.
        size_t streamStart;
        size_t streamSize;
        Vector3f normalForce;
        Vector3f frictionForce;
    };
    struct PendingTrigger {
        NxShape* trigger;
        NxShape* other;
        uint32_t status;
    };

    // Pairs are keyed by serial numbers and not by addresses, so reports come out in an order that
    // doesn't depend on where the allocator placed the actors or shapes.
    typedef std::pair<uint32_t, uint32_t> SerialPair;
    template <class V>
    using SerialMap = std::map<SerialPair, V, std::less<SerialPair>, nxkit::StlAllocator<std::pair<const SerialPair, V>>>;

    Impl(NxScene& owner, NxUserAllocator& allocator)
        : scene(owner),
          kitAllocator(allocator),
          mirrors(nxkit::StlAllocator<std::pair<NxActor* const, Mirror*>>(allocator)),
          jointMirrors(nxkit::StlAllocator<std::pair<NxJoint* const, JointMirror*>>(allocator)),
          pairs(nxkit::StlAllocator<std::pair<const SerialPair, PairState>>(allocator)),
          triggerPairs(nxkit::StlAllocator<std::pair<const SerialPair, TriggerState>>(allocator)),
          points(nxkit::StlAllocator<ContactPoint>(allocator)),
          pendingContacts(nxkit::StlAllocator<PendingContact>(allocator)),
          pendingTriggers(nxkit::StlAllocator<PendingTrigger>(allocator)),
          stream(nxkit::StlAllocator<uint32_t>(allocator))
    {
        // Must come before the first Bullet object is made. A block allocated before the hooks are
        // in place has no header, and FreeThroughKit would read an allocator address from memory
        // that holds none.
        NxRouteDynamicsAllocations();
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = kCollisionAlgorithmPoolSize;
        configuration = new btDefaultCollisionConfiguration(pools);
        dispatcher = new btCollisionDispatcher(configuration);
        broadphase = new btDbvtBroadphase();
        solver = new btSequentialImpulseConstraintSolver();
        world = new SweptDynamicsWorld(dispatcher, broadphase, solver, configuration, allocator);
        world->getSolverInfo().m_numIterations = 8;
        // Zero mass makes the body immovable, so a constraint to it holds the other side against
        // the world. It needs no shape because it is not added to the world.
        fixedBody = new btRigidBody(0.0f, nullptr, nullptr);
    }

    ~Impl()
    {
        // Mirrors go first because Destroy looks through the joint mirrors and takes down the
        // constraints on each body before deleting it. The second loop removes whatever
        // constraints are left, which needs the world still alive.
        for (auto& entry : mirrors)
        {
            Destroy(*entry.second);
            nxkit::Delete(kitAllocator, entry.second);
        }
        for (auto& entry : jointMirrors)
        {
            RemoveConstraint(*entry.second);
            nxkit::Delete(kitAllocator, entry.second);
        }
        // Deleted only after the constraints are gone, since removing a constraint touches both of
        // its bodies. The world then goes before the solver, broadphase, dispatcher and
        // configuration it was built on.
        delete fixedBody;
        delete world;
        delete solver;
        delete broadphase;
        delete dispatcher;
        delete configuration;
    }

    NxScene& scene;
    NxUserAllocator& kitAllocator;
    btDefaultCollisionConfiguration* configuration;
    btCollisionDispatcher* dispatcher;
    btBroadphaseInterface* broadphase;
    btSequentialImpulseConstraintSolver* solver;
    SweptDynamicsWorld* world;
    std::map<NxActor*, Mirror*, std::less<NxActor*>, nxkit::StlAllocator<std::pair<NxActor* const, Mirror*>>> mirrors;
    std::map<NxJoint*, JointMirror*, std::less<NxJoint*>, nxkit::StlAllocator<std::pair<NxJoint* const, JointMirror*>>>
        jointMirrors;
    /// The world side of joints to the world or to static actors; never in the Bullet world.
    btRigidBody* fixedBody = nullptr;
    SerialMap<PairState> pairs;
    SerialMap<TriggerState> triggerPairs;
    nxkit::Array<ContactPoint> points;
    nxkit::Array<PendingContact> pendingContacts;
    nxkit::Array<PendingTrigger> pendingTriggers;
    nxkit::Array<uint32_t> stream;

    float Parameter(NxParameter parameter) const { return scene.getPhysicsSDK().getParameter(parameter); }

    btCollisionShape* MakeShape(Mirror& mirror, NxShape& shape, bool dynamic)
    {
        btCollisionShape* made = nullptr;
        if (NxBoxShape* box = shape.isBox())
        {
            const Vector3f half = box->getDimensions();
            btBoxShape* bullet = new btBoxShape(ToBullet(half));
            const float thinnest = std::min(half.x, std::min(half.y, half.z));
            // The margin must not exceed the thinnest half extent, or the box's core would turn
            // inside out. Half extents of (1, 1, 0.01) get a margin of 0.01, while (1, 1, 0.5)
            // keeps 0.04.
            bullet->setMargin(std::max(0.0f, std::min(kDefaultMargin, thinnest)));
            made = bullet;
        }
        else if (NxSphereShape* sphere = shape.isSphere())
            made = new btSphereShape(sphere->getRadius());
        else if (NxCapsuleShape* capsule = shape.isCapsule())
            made = new btCapsuleShape(capsule->getRadius(), capsule->getHeight());
        else if (NxConvexShape* convex = shape.isConvexMesh())
        {
            const NxConvexMesh& mesh = convex->getConvexMesh();
            // Bullet copies the points, reading them as btScalar with a stride of one Vector3f, so
            // this relies on btScalar being a float. The hull doesn't need the kit mesh
            // afterwards.
            made = new btConvexHullShape(reinterpret_cast<const btScalar*>(mesh.getVertices()), int(mesh.getNbVertices()),
                                         sizeof(Vector3f));
        }
        else if (NxTriangleMeshShape* triangles = shape.isTriangleMesh())
        {
            const NxTriangleMesh& mesh = triangles->getTriangleMesh();
            // A mesh without triangles goes the same way, as there is nothing to build a triangle
            // tree over. Triggers pass false for dynamic, so a trigger mesh keeps its triangles
            // even on a moving actor.
            if (dynamic || mesh.getNbTriangles() == 0)
                // Bullet moves no triangle meshes: a body collides with the hull of its points.
                made = new btConvexHullShape(reinterpret_cast<const btScalar*>(mesh.getVertices()),
                                             int(mesh.getNbVertices()), sizeof(Vector3f));
            else
            {
                // The array refers to the kit mesh's own vertices and indices without copying
                // them, so the mesh must outlive this mirror. The const casts only satisfy
                // Bullet's constructor.
                btTriangleIndexVertexArray* array = new btTriangleIndexVertexArray(
                    int(mesh.getNbTriangles()), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.getTriangles())),
                    3 * sizeof(uint32_t), int(mesh.getNbVertices()),
                    reinterpret_cast<btScalar*>(const_cast<Vector3f*>(mesh.getVertices())), sizeof(Vector3f));
                mirror.ownedMeshes.push_back(array);
                made = new btBvhTriangleMeshShape(array, true);
            }
        }
        else if (NxPlaneShape* plane = shape.isPlane())
            made = new btStaticPlaneShape(ToBullet(plane->getNormal()), plane->getD());
        else if (NxHeightFieldShape* field = shape.isHeightField())
            // Bodies meet its triangles as they meet a static triangle mesh's.
            made = new HeightFieldCollisionShape(*field);
        if (made == nullptr)
            return nullptr;
        // This pointer is how the contact callbacks find the actor, group and material of a Bullet
        // shape. Without it KitShapeOf gives null and the pair skips both the group filter and the
        // kit's materials.
        made->setUserPointer(&shape);
        mirror.ownedShapes.push_back(made);
        return made;
    }

    // Takes the mirror back to an empty state that Build can fill again; it doesn't free the
    // mirror itself. The order matters: constraints before the body, objects before the compounds
    // they use, compounds before the child shapes, and child shapes before the mesh arrays.
    void Destroy(Mirror& mirror)
    {
        if (mirror.body != nullptr)
        {
            // A constraint refers to its bodies, so it has to go before the body does. The joint's
            // mirror stays in the map with a null constraint, and SyncJoints makes a new one over
            // the rebuilt body.
            for (auto& entry : jointMirrors)
                if (entry.second->sides[0] == mirror.body || entry.second->sides[1] == mirror.body)
                    RemoveConstraint(*entry.second);
            world->RemoveSweptBody(*mirror.body);
            world->removeRigidBody(mirror.body);
            delete mirror.body;
            mirror.body = nullptr;
        }
        for (Trigger& trigger : mirror.triggers)
        {
            world->removeCollisionObject(trigger.object);
            delete trigger.object;
            delete trigger.compound;
        }
        mirror.triggers.clear();
        mirror.skeletons.clear();
        delete mirror.compound;
        mirror.compound = nullptr;
        delete mirror.empty;
        mirror.empty = nullptr;
        for (btCollisionShape* shape : mirror.ownedShapes)
            delete shape;
        mirror.ownedShapes.clear();
        for (btStridingMeshInterface* mesh : mirror.ownedMeshes)
            delete mesh;
        mirror.ownedMeshes.clear();
        mirror.childShapes.clear();
    }

    void Sign(NxActor& actor, Signature& signature)
    {
        // Holds what can't be changed on a finished Bullet body. Mass, damping, velocities and
        // sleep thresholds are left out because Sync sends them across without a rebuild.
        signature.Clear();
        signature.Add(uint32_t(actor.isDynamic()));
        signature.Add(uint32_t(actor.readBodyFlag(NX_BF_KINEMATIC)));
        signature.Add(uint32_t(ContinuousDetection()));
        NxBodyDesc body;
        if (actor.saveBodyToDesc(body))
        {
            signature.Add(body.massLocalPose);
            signature.Add(body.CCDMotionThreshold);
        }
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
            if (TakesPartInDynamics(*actor.getShapes()[i]))
                SignShape(signature, *actor.getShapes()[i]);
    }

    void Build(Mirror& mirror)
    {
        NxActor& actor = *mirror.actor;
        mirror.dynamic = actor.isDynamic();
        mirror.kinematic = mirror.dynamic && actor.readBodyFlag(NX_BF_KINEMATIC);
        NxBodyDesc body;
        actor.saveBodyToDesc(body);
        // Bullet puts a body's origin at its centre of mass, so child shapes are placed relative
        // to the mass frame. With the mass centre at (0,1,0) and a shape at (0,3,0) in the actor,
        // the child sits at (0,2,0), and the body's world pose adds the missing (0,1,0) again.
        const NxPose massFrame = mirror.dynamic ? body.massLocalPose : NxPose::Identity();
        const NxPose toMassFrame = Inverse(massFrame);

        mirror.compound = new btCompoundShape(false);
        for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
        {
            NxShape& shape = *actor.getShapes()[i];
            if (!TakesPartInDynamics(shape))
                continue;
            if (IsTrigger(shape))
            {
                MakeTrigger(mirror, shape);
                continue;
            }
            if (btCollisionShape* child = MakeShape(mirror, shape, mirror.dynamic))
            {
                mirror.compound->addChildShape(ToBullet(toMassFrame * shape.getLocalPose()), child);
                // Pushed together with the compound's child, so the position in this list equals
                // Bullet's child index. Both must grow in step, or contacts would be credited to
                // the wrong shape.
                mirror.childShapes.push_back(&shape);
                if (mirror.dynamic && !mirror.kinematic && ContinuousDetection())
                    AddSkeleton(mirror, shape, toMassFrame * shape.getLocalPose(), *child);
            }
        }

        const bool solid = mirror.compound->getNumChildShapes() > 0;
        // A static actor with only triggers needs no body. Its trigger objects have already been
        // added to the world by the loop above.
        if (!solid && !mirror.dynamic)
            return;
        btCollisionShape* collisionShape = mirror.compound;
        // A dynamic actor without solid shapes still moves under gravity, joints and wheels, so it
        // needs a body. The empty shape gives it one, and the zero collision mask below keeps it
        // from meeting anything.
        if (!solid)
            collisionShape = mirror.empty = new btEmptyShape();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, collisionShape);
        mirror.body = new btRigidBody(info);
        mirror.body->setUserPointer(&mirror);
        mirror.body->setWorldTransform(ToBullet(actor.getGlobalPose() * massFrame));
        mirror.body->setInterpolationWorldTransform(mirror.body->getWorldTransform());
        // Keeps the world's gravity from overwriting the body's own, which PushBody sets and which
        // is zero for a body with gravity disabled.
        mirror.body->setFlags(mirror.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Bullet calls CombineMaterials only when one of the two objects has the custom material
        // flag, so without it neither the kit's friction and restitution nor smooth sphere
        // contacts would apply.
        int flags = mirror.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (mirror.kinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else if (!mirror.dynamic)
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        mirror.body->setCollisionFlags(flags);
        // A kinematic body is moved from outside, so it has to stay active even while it stands
        // still.
        if (mirror.kinematic)
            mirror.body->setActivationState(DISABLE_DEACTIVATION);
        // Must run before the body is added. The body was made with mass 0, which Bullet marks as
        // static, and the real mass clears that mark; added earlier, the body would be filed as
        // static and not simulated.
        if (mirror.dynamic && !mirror.kinematic)
            PushBody(mirror, body);
        if (solid)
            world->addRigidBody(mirror.body);
        else
            world->addRigidBody(mirror.body, btBroadphaseProxy::DefaultFilter, 0);
        world->SetSweptBody(*mirror.body, mirror.skeletons.data(), mirror.skeletons.size(), body.CCDMotionThreshold);
        // These copies are what Sync compares the actor with. Taking them here means the rest of
        // the same Sync sees no change and doesn't treat the new body as moved.
        mirror.pose = actor.getGlobalPose();
        mirror.linearVelocity = actor.getLinearVelocity();
        mirror.angularVelocity = actor.getAngularVelocity();
        if (mirror.dynamic && !mirror.kinematic)
        {
            mirror.body->setLinearVelocity(ToBullet(mirror.linearVelocity));
            mirror.body->setAngularVelocity(ToBullet(mirror.angularVelocity));
            // A rebuild must not wake a resting actor, for example when one of its shapes was
            // resized while it slept.
            if (actor.isSleeping())
                mirror.body->setActivationState(ISLAND_SLEEPING);
        }
    }

    /// Continuous detection is on for the SDK (its parameter is not 0).
    bool ContinuousDetection() const { return Parameter(NX_CONTINUOUS_CD) != 0.0f; }

    /// The hull of the shape's skeleton, placed as the shape is in the body's mass frame.
    void AddSkeleton(Mirror& mirror, NxShape& shape, const NxPose& inMassFrame, const btCollisionShape& solid)
    {
        // A shape without a skeleton, or with an empty one, simply isn't swept; it still collides
        // at the ordinary detection.
        const NxCCDSkeleton* skeleton = shape.getCCDSkeleton();
        if (skeleton == nullptr || skeleton->getNbVertices() == 0)
            return;
        btConvexHullShape* hull = new btConvexHullShape(reinterpret_cast<const btScalar*>(skeleton->getVertices()),
                                                        int(skeleton->getNbVertices()), sizeof(Vector3f));
        // The skeleton is the volume the sweep stops at: no margin around it.
        hull->setMargin(0.0f);
        mirror.ownedShapes.push_back(hull);
        // Only a convex solid can be passed on with the skeleton; for other solids the entry
        // carries null.
        const btConvexShape* convex = solid.isConvex() ? static_cast<const btConvexShape*>(&solid) : nullptr;
        mirror.skeletons.push_back(SweptSkeleton{hull, ToBullet(inMassFrame), &shape, convex});
    }

    void MakeTrigger(Mirror& mirror, NxShape& shape)
    {
        btCollisionShape* child = MakeShape(mirror, shape, false);
        if (child == nullptr)
            return;
        Trigger trigger;
        trigger.shape = &shape;
        trigger.compound = new btCompoundShape(false);
        // Wrapped in a compound so that a trigger meeting a body goes through Bullet's compound
        // callbacks. ChildShapesMeet can then keep it apart from its own actor's shapes and obey
        // the group flags.
        trigger.compound->addChildShape(btTransform::getIdentity(), child);
        trigger.object = new btCollisionObject();
        trigger.object->setCollisionShape(trigger.compound);
        trigger.object->setUserPointer(&mirror);
        // The index marks the object as a trigger and finds its entry in the list. Bodies keep
        // Bullet's default of -1, and that is how CollectReports tells the two apart, so user
        // indices must not be set on bodies.
        trigger.object->setUserIndex(int(mirror.triggers.size()));
        trigger.object->setWorldTransform(ToBullet(mirror.actor->getGlobalPose() * shape.getLocalPose()));
        const bool moving = mirror.actor->isDynamic() && !mirror.actor->readBodyFlag(NX_BF_KINEMATIC);
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= mirror.actor->isDynamic() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        trigger.object->setCollisionFlags(flags);
        if (mirror.actor->isDynamic())
            trigger.object->setActivationState(DISABLE_DEACTIVATION);
        // A trigger on a moving body meets everything, static shapes included. One on a static or
        // kinematic actor goes into the static group and leaves that group out of its mask, so it
        // doesn't pair with static or kinematic bodies or with other triggers of its kind.
        const int group = moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
        const int mask = moving ? btBroadphaseProxy::AllFilter
                                : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        world->addCollisionObject(trigger.object, group, mask);
        mirror.triggers.push_back(trigger);
    }

    /// Mass, damping, gravity, frozen axes and sleep thresholds of a dynamic body.
    void PushBody(Mirror& mirror, const NxBodyDesc& body)
    {
        // Runs at each step, so changes to these values arrive without a rebuild. On damping:
        // Bullet keeps the fraction (1 - d) to the power of the step, so d = 1 - exp(-rate) leaves
        // exp(-rate × step). A rate of 0.5 gives d = 0.393, and half a second keeps exp(-0.25),
        // about 0.78 of the velocity.
        btRigidBody& bullet = *mirror.body;
        // Bullet reads a mass of 0 as static, so a dynamic body gets at least a tiny mass.
        const float mass = std::max(body.mass, 1e-7f);
        bullet.setMassProps(mass, ToBullet(body.massSpaceInertia));
        bullet.updateInertiaTensor();
        // The kit damps by a rate per second; Bullet by a fraction kept per second.
        bullet.setDamping(1.0f - std::exp(-body.linearDamping), 1.0f - std::exp(-body.angularDamping));
        const bool gravityOff = (body.flags & NX_BF_DISABLE_GRAVITY) != 0;
        // Bullet stores gravity as a force, acceleration times mass, so the mass has to be set
        // before this line.
        bullet.setGravity(gravityOff ? btVector3(0, 0, 0) : ToBullet(scene.getGravity()));
        bullet.setLinearFactor(btVector3((body.flags & NX_BF_FROZEN_POS_X) ? 0 : 1, (body.flags & NX_BF_FROZEN_POS_Y) ? 0 : 1,
                                         (body.flags & NX_BF_FROZEN_POS_Z) ? 0 : 1));
        bullet.setAngularFactor(btVector3((body.flags & NX_BF_FROZEN_ROT_X) ? 0 : 1,
                                          (body.flags & NX_BF_FROZEN_ROT_Y) ? 0 : 1,
                                          (body.flags & NX_BF_FROZEN_ROT_Z) ? 0 : 1));
        // A negative value means the body leaves the choice to the SDK. The SDK's parameter is a
        // squared speed while Bullet takes the speed itself: a parameter of 0.25 gives a threshold
        // of 0.5. The max keeps a negative parameter away from the square root.
        const float linear = body.sleepLinearVelocity >= 0.0f
                                 ? body.sleepLinearVelocity
                                 : std::sqrt(std::max(0.0f, Parameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
        const float angular = body.sleepAngularVelocity >= 0.0f
                                  ? body.sleepAngularVelocity
                                  : std::sqrt(std::max(0.0f, Parameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)));
        bullet.setSleepingThresholds(linear, angular);
    }

    Mirror& MirrorOf(NxActor& actor)
    {
        auto found = mirrors.find(&actor);
        if (found != mirrors.end())
            return *found->second;
        // A new mirror has an empty signature. Sign writes at least three words, so the two differ
        // and the first Sync builds the mirror with no special case.
        Mirror* mirror = nxkit::New<Mirror>(kitAllocator, "NxActorMirror", actor, kitAllocator);
        mirrors.emplace(&actor, mirror);
        return *mirror;
    }

    /// Brings the mirror up to date with the actor before the step.
    void Sync(NxActor& actor, float elapsedTime)
    {
        // Comes before the signature and the pose are read, so whatever the actor's own step
        // changes reaches Bullet in this same step.
        const bool kinematicMove = actor.Step(elapsedTime);
        Mirror& mirror = MirrorOf(actor);
        Signature signature(kitAllocator);
        Sign(actor, signature);
        if (!(signature == mirror.signature))
        {
            Destroy(mirror);
            mirror.signature.swap(signature);
            Build(mirror);
        }
        NxBodyDesc body;
        const bool hasBody = actor.saveBodyToDesc(body);
        const NxPose massFrame = hasBody ? body.massLocalPose : NxPose::Identity();
        const NxPose& pose = actor.getGlobalPose();
        // ReadBack stores the same pose in the actor and in the mirror, so a difference of even
        // one bit means the actor was moved from outside since then. A body that only follows the
        // simulation isn't repositioned.
        const bool moved = std::memcmp(&pose, &mirror.pose, sizeof(NxPose)) != 0;
        if (mirror.body != nullptr && moved)
        {
            mirror.body->setWorldTransform(ToBullet(pose * massFrame));
            // A kinematic move keeps the previous pose, from which Bullet derives the body's velocity.
            if (!(mirror.kinematic && kinematicMove))
                mirror.body->setInterpolationWorldTransform(mirror.body->getWorldTransform());
            // A sleeping body that was moved may no longer have anything to rest on, so it has to
            // be simulated again.
            if (!mirror.kinematic)
                mirror.body->activate(true);
        }
        // Triggers are placed by the actor's pose and not by the mass frame, since each one is an
        // object of its own with its origin at the shape.
        if (moved)
            for (Trigger& trigger : mirror.triggers)
                trigger.object->setWorldTransform(ToBullet(pose * trigger.shape->getLocalPose()));
        mirror.pose = pose;
        if (mirror.body == nullptr || !mirror.dynamic || mirror.kinematic)
        {
            // Forces given to a kinematic body are taken and dropped. Left pending, they would
            // pile up and be released at once when the body becomes dynamic.
            Vector3f force, torque;
            if (hasBody)
                actor.TakePendingForces(force, torque);
            return;
        }
        btRigidBody& bullet = *mirror.body;
        PushBody(mirror, body);
        // The velocities go to Bullet only when they differ from what ReadBack last stored, that
        // is when someone set them on the actor. Otherwise Bullet keeps its own.
        if (std::memcmp(&body.linearVelocity, &mirror.linearVelocity, sizeof(Vector3f)) != 0 ||
            std::memcmp(&body.angularVelocity, &mirror.angularVelocity, sizeof(Vector3f)) != 0)
        {
            bullet.setLinearVelocity(ToBullet(body.linearVelocity));
            bullet.setAngularVelocity(ToBullet(body.angularVelocity));
            mirror.linearVelocity = body.linearVelocity;
            mirror.angularVelocity = body.angularVelocity;
        }
        Vector3f force, torque;
        actor.TakePendingForces(force, torque);
        if (force != Vector3f() || torque != Vector3f())
        {
            bullet.applyCentralForce(ToBullet(force));
            bullet.applyTorque(ToBullet(torque));
        }
        const bool sleeping = bullet.getActivationState() == ISLAND_SLEEPING;
        // The wake counter is the kit's way of commanding sleep. Above 0 it wakes a sleeping body;
        // at 0 it puts an awake one to sleep, with its velocities cleared so that it doesn't drift
        // off when it is woken later. In the two other cases counter and body already agree.
        if (body.wakeUpCounter > 0.0f && sleeping)
            bullet.activate(true);
        else if (body.wakeUpCounter <= 0.0f && !sleeping)
        {
            bullet.setActivationState(ISLAND_SLEEPING);
            bullet.setLinearVelocity(btVector3(0, 0, 0));
            bullet.setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    /// The step's results into the actor: pose, velocities and wake counter.
    void ReadBack(Mirror& mirror)
    {
        if (mirror.body == nullptr || !mirror.dynamic || mirror.kinematic)
            return;
        NxActor& actor = *mirror.actor;
        btRigidBody& bullet = *mirror.body;
        NxBodyDesc body;
        actor.saveBodyToDesc(body);
        btVector3 angular = bullet.getAngularVelocity();
        // A negative limit on the body means the SDK's parameter applies, and a limit of 0 from
        // either source means none. With a limit of 7 a spin of 14 is scaled by 0.5, which keeps
        // its axis. The clamped spin is written to Bullet too, so body and actor stay equal.
        const float maxAngular =
            body.maxAngularVelocity >= 0.0f ? body.maxAngularVelocity : Parameter(NX_MAX_ANGULAR_VELOCITY);
        if (maxAngular > 0.0f && angular.length() > maxAngular)
        {
            angular *= maxAngular / angular.length();
            bullet.setAngularVelocity(angular);
        }
        const bool sleeping = bullet.getActivationState() == ISLAND_SLEEPING;
        // An awake body must report more than 0, because Sync takes 0 as an order to sleep. After
        // 0.15 s at rest the counter is 0.25; once the 0.4 s are used up but Bullet hasn't put the
        // body to sleep yet, it is 1e-6.
        const float counter = sleeping ? 0.0f : std::max(1e-6f, kWakeCounter - float(bullet.getDeactivationTime()));
        // Undoes the mass frame that Build and Sync multiply in, so the actor gets its own origin
        // back and not its centre of mass.
        mirror.pose = FromBullet(bullet.getWorldTransform()) * Inverse(body.massLocalPose);
        mirror.linearVelocity = FromBullet(bullet.getLinearVelocity());
        mirror.angularVelocity = FromBullet(angular);
        actor.SetSimulatedState(mirror.pose, mirror.linearVelocity, mirror.angularVelocity, counter);
        // The triggers move with the actor before CollectReports runs, because its test for
        // overlap after the step reads the objects' current transforms.
        for (Trigger& trigger : mirror.triggers)
            trigger.object->setWorldTransform(ToBullet(mirror.pose * trigger.shape->getLocalPose()));
    }

    // May be called again without harm, as a null constraint ends it at once. The joint mirror
    // stays in the map, and the cleared sides keep it from matching a body that is later made at
    // the same address.
    void RemoveConstraint(JointMirror& mirror)
    {
        if (mirror.constraint == nullptr)
            return;
        world->removeConstraint(mirror.constraint);
        delete mirror.constraint;
        mirror.constraint = nullptr;
        mirror.sides[0] = mirror.sides[1] = nullptr;
    }

    /// Bullet side s of the joint (A is the kit's actor 1, B its actor 0): the actor's body with the
    /// local frame in its mass frame, or the fixed body with the frame in world space.
    bool Side(const NxJoint& joint, int side, btRigidBody*& body, btTransform& frame)
    {
        const NxJointDesc& desc = joint.Common();
        const int index = side == 0 ? 1 : 0;
        NxActor* actor = desc.actor[index];
        if (actor == nullptr || !actor->isDynamic())
        {
            body = fixedBody;
            frame = ToBullet(NxJointFrame(desc, index));
            return true;
        }
        auto found = mirrors.find(actor);
        // The actor has no Bullet body yet. False makes SyncJoints go without a constraint, and it
        // tries again at the next step.
        if (found == mirrors.end() || found->second->body == nullptr)
            return false;
        body = found->second->body;
        NxBodyDesc bodyDesc;
        actor->saveBodyToDesc(bodyDesc);
        // With the actor cleared in a copy of the description, NxJointFrame gives the frame
        // relative to the actor instead of in the world. The inverse mass pose then moves it into
        // the space of the Bullet body.
        NxJointDesc local = desc;
        local.actor[index] = nullptr;
        frame = ToBullet(Inverse(bodyDesc.massLocalPose) * NxJointFrame(local, index));
        return true;
    }

    /// Every simulating joint gets a constraint over the current bodies; a joint that was loaded
    /// again or whose bodies were rebuilt gets a new one.
    void SyncJoints(float elapsedTime)
    {
        // Runs after the actors are synced, because a rebuild there replaces bodies and drops
        // their constraints. The bodies looked up here are the ones the step will use.
        NxJoint** joints = scene.getJoints();
        for (uint32_t i = 0; i < scene.getNbJoints(); ++i)
        {
            NxJoint& joint = *joints[i];
            auto found = jointMirrors.find(&joint);
            if (found == jointMirrors.end())
                found = jointMirrors.emplace(&joint, nxkit::New<JointMirror>(kitAllocator, "NxJointMirror")).first;
            JointMirror& mirror = *found->second;
            mirror.joint = &joint;
            mirror.driveLoad = NxJointDriveLoad();
            btRigidBody* sides[2] = {nullptr, nullptr};
            btTransform frames[2];
            // A joint that is broken or otherwise not simulating, or that lacks a body on one
            // side, loses its constraint but keeps its mirror for a later step.
            if (joint.getState() != NX_JS_SIMULATING || !Side(joint, 0, sides[0], frames[0]) ||
                !Side(joint, 1, sides[1], frames[1]))
            {
                RemoveConstraint(mirror);
                continue;
            }
            if (mirror.constraint != nullptr &&
                (mirror.version != joint.GetVersion() || mirror.sides[0] != sides[0] || mirror.sides[1] != sides[1]))
                RemoveConstraint(mirror);
            if (mirror.constraint == nullptr)
            {
                mirror.constraint = NxMakeJointConstraint(joint, *sides[0], *sides[1], frames[0], frames[1]);
                if (mirror.constraint == nullptr)
                    continue;
                mirror.constraint->setJointFeedback(&mirror.feedback);
                mirror.constraint->enableFeedback(true);
                // Joints get 30 solver passes against the world's 8, which keeps chains of joints
                // from stretching visibly under load.
                mirror.constraint->setOverrideNumSolverIterations(30);
                const bool collide = (joint.Common().jointFlags & NX_JF_COLLISION_ENABLED) != 0;
                world->addConstraint(mirror.constraint, !collide);
                // A sleeping body would ignore its new joint until something else woke it. The
                // fixed body isn't in the world and has no sleep to end.
                for (btRigidBody* body : sides)
                    if (body != fixedBody)
                        body->activate(true);
                mirror.sides[0] = sides[0];
                mirror.sides[1] = sides[1];
                mirror.frames[0] = frames[0];
                mirror.frames[1] = frames[1];
                mirror.version = joint.GetVersion();
            }
            // Bullet fills the feedback only for constraints it solves. Without the reset, a joint
            // whose bodies sleep through the step would be judged by CheckBreaks on an earlier
            // step's forces.
            mirror.feedback.m_appliedForceBodyA.setZero();
            mirror.feedback.m_appliedForceBodyB.setZero();
            mirror.feedback.m_appliedTorqueBodyA.setZero();
            mirror.feedback.m_appliedTorqueBodyB.setZero();
            mirror.driveLoad =
                NxApplyJointDrives(joint, *mirror.constraint, *sides[0], *sides[1], frames[0], frames[1], elapsedTime);
        }
    }

    /// A joint breaks when the step's linear impulse on its dynamic side exceeds maxForce × step, or
    /// the angular impulse about its anchor exceeds maxTorque × step. The linear impulse counts
    /// first; the one that broke it is reported.
    void CheckBreaks(float elapsedTime)
    {
        for (auto& entry : jointMirrors)
        {
            JointMirror& mirror = *entry.second;
            if (mirror.constraint == nullptr)
                continue;
            const NxJointDesc& desc = mirror.joint->Common();
            // Side B is judged unless it is the fixed body, in which case side A is. The same side
            // then supplies body, force, torque and frame, which must not be mixed.
            const bool sideB = mirror.sides[1] != fixedBody;
            btRigidBody& body = *mirror.sides[sideB ? 1 : 0];
            const btVector3 force = sideB ? mirror.feedback.m_appliedForceBodyB : mirror.feedback.m_appliedForceBodyA;
            const btVector3 torque = sideB ? mirror.feedback.m_appliedTorqueBodyB : mirror.feedback.m_appliedTorqueBodyA;
            const btVector3 anchor = body.getCenterOfMassTransform() * mirror.frames[sideB ? 1 : 0].getOrigin();
            // Bullet gives the torque about the body's centre of mass, so the part caused by the
            // force's lever arm is taken off. A force of (0,10,0) at an arm of (2,0,0) accounts
            // for a torque of (0,0,20); if that is what was measured, nothing is left about the
            // anchor and a plain pull doesn't count as twisting.
            const btVector3 arm = anchor - body.getCenterOfMassPosition();
            // Drives act as forces outside the constraint and don't show in its feedback, so the
            // larger of the two loads counts.
            const double linear = std::max(double(force.length()), double(mirror.driveLoad.force)) * elapsedTime;
            const double angular =
                std::max(double((torque - arm.cross(force)).length()), double(mirror.driveLoad.torque)) * elapsedTime;
            float impulse = -1.0f;
            // With maxForce 100 and a step of 0.02 the limit is an impulse of 2; a force of 150
            // gives 3, so the joint breaks and 3 is reported. Double keeps a very large limit from
            // overflowing in the product.
            if (linear > double(desc.maxForce) * elapsedTime)
                impulse = float(linear);
            else if (angular > double(desc.maxTorque) * elapsedTime)
                impulse = float(angular);
            if (impulse < 0.0f)
                continue;
            // The constraint goes before the scene is told, so the joint is already without effect
            // when the report is made. The map entry stays, which keeps the loop's iterator valid.
            RemoveConstraint(mirror);
            scene.JointBroke(*mirror.joint, impulse);
        }
    }

    /// The suspension and tire forces of a moving body's wheel shapes.
    void DriveWheels(Mirror& mirror, float elapsedTime)
    {
        // Static and kinematic bodies don't answer to forces, so their wheels are skipped.
        if (mirror.body != nullptr && mirror.dynamic && !mirror.kinematic)
            NxApplyWheelForces(*mirror.actor, *mirror.body, elapsedTime, &MovingBodyOf, this);
    }

    static btRigidBody* MovingBodyOf(void* context, NxActor& actor)
    {
        // Lets the wheel code find the body of an actor a wheel stands on. Null stands for ground
        // that can't be pushed: an actor that is static, kinematic or without a mirror.
        Impl& impl = *static_cast<Impl*>(context);
        auto found = impl.mirrors.find(&actor);
        if (found == impl.mirrors.end() || !found->second->dynamic || found->second->kinematic)
            return nullptr;
        return found->second->body;
    }

    static bool Awake(const Mirror* mirror)
    {
        return mirror != nullptr && mirror->dynamic && !mirror->actor->isSleeping();
    }

    /// The kit shape of a body's compound child, or the actor's first solid shape.
    static NxShape* ChildShape(const Mirror& mirror, int index)
    {
        if (index >= 0 && size_t(index) < mirror.childShapes.size())
            return mirror.childShapes[size_t(index)];
        return mirror.childShapes.empty() ? nullptr : mirror.childShapes[0];
    }

    void Step(float elapsedTime)
    {
        // Reports from the last step that were not delivered are dropped here. The stream is
        // emptied here and not in Deliver, so the stream pointers handed to a contact report stay
        // valid until the next step.
        pendingContacts.clear();
        pendingTriggers.clear();
        stream.clear();
        world->setGravity(ToBullet(scene.getGravity()));
        NxActor** actors = scene.getActors();
        for (uint32_t i = 0; i < scene.getNbActors(); ++i)
            Sync(*actors[i], elapsedTime);
        // The order from here on matters: joints need the synced bodies, wheel forces must be in
        // place before the world steps, joint projection must come before ReadBack so that actors
        // get the corrected poses, and the reports need the poses after the step.
        SyncJoints(elapsedTime);
        if (elapsedTime > 0.0f)
            for (auto& entry : mirrors)
                DriveWheels(*entry.second, elapsedTime);
        if (elapsedTime > 0.0f)
        {
            // Zero substeps tells Bullet to take the whole elapsed time as one step, with no fixed
            // substeps and no interpolation. Splitting the time into steps is therefore up to the
            // caller.
            world->stepSimulation(elapsedTime, 0);
            for (auto& entry : jointMirrors)
                if (entry.second->constraint != nullptr)
                    NxProjectJoint(*entry.second->joint, *entry.second->constraint, *entry.second->sides[0],
                                   *entry.second->sides[1]);
        }
        else
            world->performDiscreteCollisionDetection();
        for (auto& entry : mirrors)
            ReadBack(*entry.second);
        if (elapsedTime > 0.0f)
            CheckBreaks(elapsedTime);
        CollectReports(elapsedTime);
    }

    /// A pair's touching points at the step's detection and its separation after it, seen from its
    /// older actor.
    void CollectReports(float elapsedTime)
    {
        const float skin = std::max(0.0f, Parameter(NX_SKIN_WIDTH));
        // Only the evidence is cleared. Whether a pair touched after the last step is kept, as the
        // events are the difference between the two.
        for (auto& entry : pairs)
            entry.second.seen = entry.second.during = entry.second.now = false;
        for (auto& entry : triggerPairs)
            entry.second.seen = entry.second.during = entry.second.now = false;
        const int manifolds = dispatcher->getNumManifolds();
        for (int m = 0; m < manifolds; ++m)
        {
            btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
            const btCollisionObject* objects[2] = {manifold->getBody0(), manifold->getBody1()};
            Mirror* owners[2] = {static_cast<Mirror*>(objects[0]->getUserPointer()),
                                 static_cast<Mirror*>(objects[1]->getUserPointer())};
            if (owners[0] == nullptr || owners[1] == nullptr || manifold->getNumContacts() == 0)
                continue;
            const int triggerIndex[2] = {objects[0]->getUserIndex(), objects[1]->getUserIndex()};
            const bool trigger = triggerIndex[0] >= 0 || triggerIndex[1] >= 0;
            // Contacts count as touching within the skin, a small gap included, while a trigger
            // needs a real overlap or exact touch.
            const float limit = trigger ? 0.0f : skin;
            bool during = false;
            if (trigger)
                for (int p = 0; p < manifold->getNumContacts(); ++p)
                    during = during || manifold->getContactPoint(p).getDistance() <= limit;
            else
                during = NoteContactPoints(*owners[0], *owners[1], manifold, skin, elapsedTime);
            // Separation after the step along each point's normal. Bullet's own refresh would also
            // drop points that slid sideways, which would end a sliding contact.
            bool now = false;
            // The local points were set at detection and are now carried along by each object's
            // pose after the step. Points 0.02 apart along the normal count as touching with a
            // skin of 0.025 but not with one of 0.01. One such point is enough, so the loop stops
            // there.
            for (int p = 0; p < manifold->getNumContacts() && !now; ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                const btVector3 a = objects[0]->getWorldTransform() * point.m_localPointA;
                const btVector3 b = objects[1]->getWorldTransform() * point.m_localPointB;
                now = (a - b).dot(point.m_normalWorldOnB) <= limit;
            }
            if (trigger)
                NoteTrigger(*owners[0], triggerIndex[0], *owners[1], triggerIndex[1], during, now);
            else
                NotePair(*owners[0], *owners[1], during, now);
        }
        EmitContacts();
        EmitTriggers();
    }

    /// The manifold's points within the skin at the step's detection; true when there are any.
    bool NoteContactPoints(Mirror& first, Mirror& second, btPersistentManifold* manifold, float skin,
                           float elapsedTime)
    {
        // Bullet's order of the two bodies may change between steps, so the pair is turned to put
        // the older actor first. Shapes, normal and friction below are turned with it.
        const bool swapped = first.actor->getSerial() > second.actor->getSerial();
        Mirror& a = swapped ? second : first;
        Mirror& b = swapped ? first : second;
        // Converts the solver's impulses to forces: an impulse of 0.5 in a step of 0.02 is a force
        // of 25. A step of no time gives zero forces instead of a division by 0.
        const float perSecond = elapsedTime > 0.0f ? 1.0f / elapsedTime : 0.0f;
        bool any = false;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet keeps points for shapes that are merely close, so those farther apart than
            // the skin are left out.
            if (point.getDistance() > skin)
                continue;
            any = true;
            ContactPoint contact;
            contact.shapes[0] = ChildShape(a, swapped ? point.m_index1 : point.m_index0);
            contact.shapes[1] = ChildShape(b, swapped ? point.m_index0 : point.m_index1);
            // Bullet's normal points from its second body toward its first.
            const Vector3f normal = FromBullet(point.m_normalWorldOnB);
            contact.normal = swapped ? -normal : normal;
            contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.separation = float(point.getDistance());
            contact.normalForce = contact.normal * (float(point.getAppliedImpulse()) * perSecond);
            // The two lateral impulses along their directions make up the friction on Bullet's
            // first body. When the pair is turned, the other actor is the one reported on, so the
            // sign turns as well.
            contact.frictionForce = (FromBullet(point.m_lateralFrictionDir1) * float(point.m_appliedImpulseLateral1) +
                                     FromBullet(point.m_lateralFrictionDir2) * float(point.m_appliedImpulseLateral2)) *
                                    (perSecond * (swapped ? -1.0f : 1.0f));
            points.push_back(contact);
        }
        return any;
    }

    void NotePair(Mirror& first, Mirror& second, bool during, bool now)
    {
        const bool swapped = first.actor->getSerial() > second.actor->getSerial();
        NxActor* a = swapped ? second.actor : first.actor;
        NxActor* b = swapped ? first.actor : second.actor;
        // Two actors may share several manifolds in one step. They all land in this one entry,
        // where the flags only gather up, so a single touching manifold makes the pair touch.
        PairState& pair = pairs[SerialPair(a->getSerial(), b->getSerial())];
        pair.actors[0] = a;
        pair.actors[1] = b;
        pair.seen = true;
        pair.during = pair.during || during;
        pair.now = pair.now || now;
    }

    static NxShape* ShapeOf(const Mirror& mirror, int triggerIndex)
    {
        if (triggerIndex >= 0 && size_t(triggerIndex) < mirror.triggers.size())
            return mirror.triggers[size_t(triggerIndex)].shape;
        // A body that isn't a trigger is named by its first solid shape, whichever part of it
        // entered, so that the overlap keeps one identity while the body moves through.
        return mirror.childShapes.empty() ? nullptr : mirror.childShapes[0];
    }

    void NoteTrigger(Mirror& first, int firstIndex, Mirror& second, int secondIndex, bool during, bool now)
    {
        NxShape* a = ShapeOf(first, firstIndex);
        NxShape* b = ShapeOf(second, secondIndex);
        if (a == nullptr || b == nullptr)
            return;
        // The trigger comes first; a pair of two triggers is reported once, the older one first.
        const bool swap = firstIndex < 0 || (secondIndex >= 0 && b->serial < a->serial);
        NxShape* trigger = swap ? b : a;
        NxShape* other = swap ? a : b;
        TriggerState& state = triggerPairs[SerialPair(trigger->serial, other->serial)];
        state.trigger = trigger;
        state.other = other;
        state.seen = true;
        state.during = state.during || during || now;
        state.now = state.now || now;
    }

    /// Without evidence, a pair whose actors both rest keeps its state and reports nothing.
    bool RestsUnseen(bool seen, bool was, NxActor& a, NxActor& b)
    {
        // A pair with evidence is judged by it, and one that wasn't touching has no state worth
        // keeping. What remains is a pair that touched and has now gone unseen: Bullet doesn't
        // collide two sleeping bodies, so the lack of a manifold doesn't mean that they parted.
        if (seen || !was)
            return false;
        auto mirrorOf = [&](NxActor* actor) {
            auto found = mirrors.find(actor);
            return found != mirrors.end() ? found->second : nullptr;
        };
        return !Awake(mirrorOf(&a)) && !Awake(mirrorOf(&b));
    }

    static uint32_t PairEvents(bool was, bool now, bool during)
    {
        if (was && now)
            return NX_NOTIFY_ON_TOUCH;
        if (!was && now)
            return NX_NOTIFY_ON_START_TOUCH;
        if (was && !now)
            return NX_NOTIFY_ON_END_TOUCH;
        // A pair that touched at detection and had parted again by the end of the step, such as a
        // ball bouncing off the floor, reports start and end together. Without this a quick bounce
        // would go unreported.
        return during ? NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH : 0;
    }

    void EmitContacts()
    {
        for (auto entry = pairs.begin(); entry != pairs.end();)
        {
            PairState& pair = entry->second;
            if (RestsUnseen(pair.seen, pair.touching, *pair.actors[0], *pair.actors[1]))
            {
                ++entry;
                continue;
            }
            const uint32_t events = PairEvents(pair.touching, pair.now, pair.during);
            // Events go out only when one of the actors is dynamic and the groups of the two asked
            // for that kind of event; the others are masked off.
            const bool reportable = pair.actors[0]->isDynamic() || pair.actors[1]->isDynamic();
            const uint32_t wanted =
                scene.getActorGroupPairFlags(pair.actors[0]->getGroup(), pair.actors[1]->getGroup());
            if (reportable && (events & wanted) != 0)
                Record(pair, events & wanted);
            // Updated even when nothing was reported, so a pair whose groups turn notification on
            // later doesn't begin with a false start. Pairs that don't touch are erased, which
            // keeps the map to current contacts.
            pair.touching = pair.now;
            entry = pair.touching ? std::next(entry) : pairs.erase(entry);
        }
        // The points belong to a single step, and Record has read what it needs from them.
        points.clear();
    }

    /// The pair's contact stream, one patch per point, and its summed forces.
    void Record(const PairState& pair, uint32_t events)
    {
        // The layout is one word for the number of entries, then 13 words for each point: four for
        // the two shape pointers, a patch count of 1, three for the normal, a point count of 1,
        // three for the position and one for the separation. Two points take 1 + 26 = 27 words.
        PendingContact pending;
        pending.actors[0] = pair.actors[0];
        pending.actors[1] = pair.actors[1];
        pending.events = events;
        pending.streamStart = stream.size();
        const size_t countAt = stream.size();
        // A placeholder for the count, filled in after the loop. It is reached by index, since
        // pushing more words may move the array.
        stream.push_back(0);
        uint32_t shapePairs = 0;
        for (const ContactPoint& point : points)
        {
            // The list holds the step's points for all pairs, so those of other actors are
            // skipped. A pair that has just parted may match none; its stream is then a count of 0
            // and its forces are zero.
            if (point.shapes[0] == nullptr || point.shapes[1] == nullptr ||
                &point.shapes[0]->getActor() != pair.actors[0] || &point.shapes[1]->getActor() != pair.actors[1])
                continue;
            for (NxShape* shape : point.shapes)
            {
                const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(shape));
                stream.push_back(uint32_t(bits));
                stream.push_back(uint32_t(bits >> 32));
            }
            stream.push_back(1u);
            PushFloat(point.normal.x), PushFloat(point.normal.y), PushFloat(point.normal.z);
            stream.push_back(1u);
            PushFloat(point.point.x), PushFloat(point.point.y), PushFloat(point.point.z);
            PushFloat(point.separation);
            pending.normalForce += point.normalForce;
            pending.frictionForce += point.frictionForce;
            ++shapePairs;
        }
        stream[countAt] = shapePairs;
        pending.streamSize = stream.size() - pending.streamStart;
        pendingContacts.push_back(pending);
    }

    void PushFloat(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        stream.push_back(word);
    }

    void EmitTriggers()
    {
        for (auto entry = triggerPairs.begin(); entry != triggerPairs.end();)
        {
            TriggerState& state = entry->second;
            if (RestsUnseen(state.seen, state.inside, state.trigger->getActor(), state.other->getActor()))
            {
                ++entry;
                continue;
            }
            const uint32_t flags = state.trigger->getFlags();
            auto report = [&](uint32_t status) {
                // The status values double as bits in the trigger shape's flags, so a trigger
                // hears only of the kinds it enabled.
                if (flags & status)
                    pendingTriggers.push_back(PendingTrigger{state.trigger, state.other, status});
            };
            if (state.inside && state.now)
                report(NX_TRIGGER_STATUS_STAY);
            else if (!state.inside && state.now)
                report(NX_TRIGGER_STATUS_ENTER);
            else if (state.inside)
                report(NX_TRIGGER_STATUS_LEAVE);
            else if (state.during)
            {
                report(NX_TRIGGER_STATUS_ENTER);
                report(NX_TRIGGER_STATUS_LEAVE);
            }
            // As with contacts, the state is kept up whether or not a report went out, and an
            // overlap that has ended leaves the map.
            state.inside = state.now;
            entry = state.inside ? std::next(entry) : triggerPairs.erase(entry);
        }
    }

    void Deliver()
    {
        // Trigger reports go out before contact reports. What was gathered is cleared at the end
        // even when the scene has no report set, so a report set later doesn't receive old events.
        if (NxUserTriggerReport* report = scene.getUserTriggerReport())
            for (const PendingTrigger& trigger : pendingTriggers)
                report->onTrigger(*trigger.trigger, *trigger.other, trigger.status);
        if (NxUserContactReport* report = scene.getUserContactReport())
            for (const PendingContact& contact : pendingContacts)
            {
                NxContactPair pair;
                pair.actors[0] = contact.actors[0];
                pair.actors[1] = contact.actors[1];
                pair.stream = stream.data() + contact.streamStart;
                pair.streamSize = uint32_t(contact.streamSize);
                pair.sumNormalForce = contact.normalForce;
                pair.sumFrictionForce = contact.frictionForce;
                report->onContactNotify(pair, contact.events);
            }
        pendingTriggers.clear();
        pendingContacts.clear();
    }

    void Forget(NxActor* actor, NxShape* shape)
    {
        // Called with an actor or a shape, the other being null. Stored pairs and triggers don't
        // hold null, so the null argument matches nothing and one function serves both cases.
        for (auto entry = pairs.begin(); entry != pairs.end();)
            if (entry->second.actors[0] == actor || entry->second.actors[1] == actor)
                entry = pairs.erase(entry);
            else
                ++entry;
        for (auto entry = triggerPairs.begin(); entry != triggerPairs.end();)
        {
            // Asks the stored shapes for their actor, so an actor's shapes must still exist when
            // it is forgotten, or have been forgotten one by one before.
            const TriggerState& state = entry->second;
            const bool named = state.trigger == shape || state.other == shape ||
                               (actor != nullptr && (&state.trigger->getActor() == actor || &state.other->getActor() == actor));
            entry = named ? triggerPairs.erase(entry) : std::next(entry);
        }
        auto dropped = [&](NxShape* s) {
            return s == shape || (actor != nullptr && s != nullptr && &s->getActor() == actor);
        };
        // Reports that wait for Deliver are dropped as well; otherwise they would hand a released
        // actor or shape to the user's callbacks.
        pendingTriggers.erase(std::remove_if(pendingTriggers.begin(), pendingTriggers.end(),
                                             [&](const PendingTrigger& t) { return dropped(t.trigger) || dropped(t.other); }),
                              pendingTriggers.end());
        pendingContacts.erase(std::remove_if(pendingContacts.begin(), pendingContacts.end(),
                                             [&](const PendingContact& c) { return c.actors[0] == actor || c.actors[1] == actor; }),
                              pendingContacts.end());
    }
};

NxSceneDynamics::NxSceneDynamics(NxScene& scene, NxUserAllocator& allocator)
    : m_Impl(nxkit::New<Impl>(allocator, "NxSceneDynamics", scene, allocator))
{
}

NxSceneDynamics::~NxSceneDynamics()
{
    // The members check for a null Impl, so without one the scene simply has no dynamics. Impl's
    // destructor takes down the whole Bullet world, mirrors first.
    if (m_Impl != nullptr)
        nxkit::Delete(m_Impl->kitAllocator, m_Impl);
}

void NxSceneDynamics::Step(float elapsedTime)
{
    if (m_Impl != nullptr)
        m_Impl->Step(elapsedTime);
}

void NxSceneDynamics::DeliverReports()
{
    if (m_Impl != nullptr)
        m_Impl->Deliver();
}

void NxSceneDynamics::ActorReleased(NxActor& actor)
{
    if (m_Impl == nullptr)
        return;
    // Done before the mirror is looked up and destroyed, while the pairs that name the actor can
    // still be compared with it.
    m_Impl->Forget(&actor, nullptr);
    auto found = m_Impl->mirrors.find(&actor);
    if (found == m_Impl->mirrors.end())
        return;
    // Also removes the constraints on the actor's body. The joints' own mirrors remain until
    // JointReleased, or are given a new constraint at the next step if the joint still simulates.
    m_Impl->Destroy(*found->second);
    nxkit::Delete(m_Impl->kitAllocator, found->second);
    m_Impl->mirrors.erase(found);
}

void NxSceneDynamics::JointReleased(NxJoint& joint)
{
    if (m_Impl == nullptr)
        return;
    auto found = m_Impl->jointMirrors.find(&joint);
    if (found == m_Impl->jointMirrors.end())
        return;
    // The constraint has to leave the world before the mirror is freed, because it points at the
    // mirror's feedback.
    m_Impl->RemoveConstraint(*found->second);
    nxkit::Delete(m_Impl->kitAllocator, found->second);
    m_Impl->jointMirrors.erase(found);
}

void NxSceneDynamics::ShapeReleased(NxShape& shape)
{
    // Only pairs and reports that name the shape are dropped. The Bullet side follows at the next
    // step, when the actor's shorter shape list changes the signature and Sync rebuilds the
    // mirror.
    if (m_Impl != nullptr)
        m_Impl->Forget(nullptr, &shape);
}

void NxRouteDynamicsAllocations()
{
    // These hooks are global to Bullet and shared by the scenes in the process. Setting them again
    // for another scene writes the same values, so repeated calls change nothing.
    btAlignedAllocSetCustom(AllocateThroughKit, FreeThroughKit);
    gCompoundChildShapePairCallback = ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
    gContactAddedCallback = CombineMaterials;
    // Bullet's sleep delay must equal the constant ReadBack counts down from; with different
    // values the wake counter would run out before or after the body really falls asleep.
    gDeactivationTime = kWakeCounter;
}
