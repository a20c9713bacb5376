// Scene contents, group tables and queries.
#include "Platform/PhysX/NxScene.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxCloth.h"
#include "Platform/PhysX/NxHeightField.h"
#include "Platform/PhysX/NxJoint.h"
#include "Platform/PhysX/NxSceneDynamics.h"
#include "Platform/PhysX/NxShape.h"
#include "Platform/PhysX/NxUserReports.h"

namespace {
/// Material indices run up to this; NX_INVALID_MATERIAL_INDEX is never used.
const uint32_t kMaxMaterialCount = 0xFFFF;
const float kDefaultFriction = 0.5f;

// Scales the direction to unit length, so that hit distances along it are in world units: a
// direction of (0, 0, 5) becomes (0, 0, 1). When valid comes back false the ray is returned as it
// was given, so callers must test valid before they use it.
NxRay NormalizedRay(const NxRay& ray, bool& valid)
{
    float length = Magnitude(ray.dir);
    // A NaN length fails the first comparison and an infinite one the second, so the division
    // below runs only with a finite, positive length.
    valid = length > 0.0f && std::isfinite(length) && IsFinite(ray.orig);
    return valid ? NxRay(ray.orig, ray.dir / length) : ray;
}
}  // namespace

bool NxSceneDesc::isValid() const
{
    if (!IsFinite(gravity) || !std::isfinite(maxTimestep) || maxTimestep <= 0.0f)
        return false;
    // The iteration count matters only to the fixed method here: a variable-step description with
    // maxIter 0 passes, though setTiming refuses 0 for both methods. A timeStepMethod that is
    // neither value is invalid.
    return timeStepMethod == NX_TIMESTEP_VARIABLE || (timeStepMethod == NX_TIMESTEP_FIXED && maxIter >= 1);
}

// The description is copied without being checked here. No dynamics world is made yet, and the
// static tree starts out dirty, so the first CollectShapesNear builds it.
NxScene::NxScene(NxPhysicsSDK& sdk, const NxSceneDesc& desc, NxUserAllocator& allocator)
    : m_Sdk(sdk),
      m_Allocator(allocator),
      m_Desc(desc),
      m_Actors(nxkit::StlAllocator<NxActor*>(allocator)),
      m_DynamicActors(nxkit::StlAllocator<NxActor*>(allocator)),
      m_StaticShapes(nxkit::StlAllocator<NxShape*>(allocator)),
      m_StaticTree(allocator),
      m_Materials(nxkit::StlAllocator<NxMaterial*>(allocator)),
      m_Joints(nxkit::StlAllocator<NxJoint*>(allocator)),
      m_Cloths(nxkit::StlAllocator<NxCloth*>(allocator)),
      m_BrokenJoints(nxkit::StlAllocator<BrokenJoint>(allocator)),
      m_GroupPairFlags(nxkit::StlAllocator<GroupPairFlags>(allocator))
{
    // All bits set means that each pair of groups collides until setGroupCollisionFlag clears it.
    for (uint32_t& row : m_GroupCollision)
        row = 0xFFFFFFFFu;
    NxMaterialDesc defaultMaterial;
    defaultMaterial.dynamicFriction = kDefaultFriction;
    defaultMaterial.staticFriction = kDefaultFriction;
    // The default material takes slot 0 and is never released, so m_Materials does not become
    // empty. getHighestMaterialIndex subtracts 1 from its size on that ground, and createMaterial
    // starts its search at 1.
    m_Materials.push_back(nxkit::New<NxMaterial>(allocator, "NxMaterial", *this, uint16_t(0), defaultMaterial));
}

NxScene::~NxScene()
{
    // Deletion runs from the users to the used: the dynamics world first, then cloths and joints,
    // then the actors they can refer to, and the materials last.
    nxkit::Delete(m_Allocator, m_Dynamics);
    for (NxCloth* cloth : m_Cloths)
        nxkit::Delete(m_Allocator, cloth);
    for (NxJoint* joint : m_Joints)
        nxkit::Delete(m_Allocator, joint);
    for (NxActor* actor : m_Actors)
        nxkit::Delete(m_Allocator, actor);
    // Slots emptied by releaseMaterial in the middle of the array are null, so this loop can hand
    // Delete a null pointer.
    for (NxMaterial* material : m_Materials)
        nxkit::Delete(m_Allocator, material);
}

void NxScene::setGravity(const Vector3f& gravity)
{
    if (!IsFinite(gravity)) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxScene::setGravity: the gravity is not finite");
        return;
    }
    m_Desc.gravity = gravity;
}

void NxScene::setTiming(float maxTimestep, uint32_t maxIter, NxTimeStepMethod method)
{
    // All values are checked before the first is stored, so a refused call leaves the old timing
    // whole.
    if (!std::isfinite(maxTimestep) || maxTimestep <= 0.0f || maxIter == 0) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxScene::setTiming: invalid timing");
        return;
    }
    m_Desc.maxTimestep = maxTimestep;
    m_Desc.maxIter = maxIter;
    m_Desc.timeStepMethod = method;
}

void NxScene::getTiming(float& maxTimestep, uint32_t& maxIter, NxTimeStepMethod& method) const
{
    maxTimestep = m_Desc.maxTimestep;
    maxIter = m_Desc.maxIter;
    method = NxTimeStepMethod(m_Desc.timeStepMethod);
}

void NxScene::simulate(float elapsedTime)
{
    if (!std::isfinite(elapsedTime) || elapsedTime < 0.0f) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "NxScene::simulate: invalid time step");
        return;
    }
    // A scene without actors has nothing to step; its dynamics world, whose pools cost a level
    // load dearly, is made at the first step that has an actor.
    if (m_Dynamics == nullptr && !m_Actors.empty())
        m_Dynamics = nxkit::New<NxSceneDynamics>(m_Allocator, "NxSceneDynamics", *this, m_Allocator);
    // Once made, the dynamics world is stepped even after the last actor is released; it lives
    // until the scene is destroyed.
    if (m_Dynamics != nullptr)
        m_Dynamics->Step(elapsedTime);
    // Cloths need no actors, so they step even while there is no dynamics world. They are given
    // the gravity held at the time of this call.
    for (NxCloth* cloth : m_Cloths)
        cloth->Step(elapsedTime, m_Desc.gravity);
    // This is a flag and not a counter: two simulate calls without a fetch between them are
    // answered by one successful fetchResults.
    m_StepPending = true;
}

// The step has already run to its end inside simulate, so there is nothing to wait for and both
// parameters are ignored. A second fetch without a new step returns false and delivers nothing.
bool NxScene::fetchResults(NxSimulationStatus, bool)
{
    bool finished = m_StepPending;
    // Cleared before any report runs, so a callback that calls fetchResults gets false instead of
    // starting a nested delivery, and one that calls simulate leaves its new step pending for the
    // next fetch.
    m_StepPending = false;
    if (finished && m_Dynamics != nullptr)
        m_Dynamics->DeliverReports();
    if (finished)
        DeliverJointBreaks();
    return finished;
}

void NxScene::DeliverJointBreaks()
{
    nxkit::Array<BrokenJoint> broken{nxkit::StlAllocator<BrokenJoint>(m_Allocator)};
    // Delivery works on a local list because a notification may change the member: releaseJoint
    // erases entries from m_BrokenJoints, which would upset a loop running over it.
    broken.swap(m_BrokenJoints);
    for (const BrokenJoint& entry : broken)
    {
        // The recorded pointer may outlive its joint, so it is compared with the scene's joints
        // before it is dereferenced. With A and B both broken, a notification for A that releases
        // B makes the loop skip B.
        bool present = false;
        for (NxJoint* joint : m_Joints)
            present = present || joint == entry.joint;
        // A joint released by an earlier notification is gone.
        if (!present)
            continue;
        // Read again for each entry, as a notification may replace the notify object. Without one,
        // the joint stays in the scene in its broken state.
        NxUserNotify* notify = m_Desc.userNotify;
        if (notify != nullptr && notify->onJointBreak(entry.impulse, *entry.joint))
            releaseJoint(*entry.joint);
    }
}

// The joint's state changes at once, but the user hears of it only in fetchResults. The joint is
// not released here, in the middle of a step.
void NxScene::JointBroke(NxJoint& joint, float impulse)
{
    joint.SetState(NX_JS_BROKEN);
    m_BrokenJoints.push_back(BrokenJoint{&joint, impulse});
}

NxJoint* NxScene::createJoint(const NxJointDesc& desc)
{
    NxJoint* joint = nullptr;
    bool loaded = false;
    // The casts below are unchecked, so getType must match the description's real class. A type
    // that is not listed leaves joint null and loaded false.
    switch (desc.getType())
    {
        case NX_JOINT_REVOLUTE:
        {
            NxRevoluteJoint* revolute = nxkit::New<NxRevoluteJoint>(m_Allocator, "NxRevoluteJoint", *this);
            loaded = revolute != nullptr && revolute->loadFromDesc(static_cast<const NxRevoluteJointDesc&>(desc));
            joint = revolute;
            break;
        }
        case NX_JOINT_DISTANCE:
        {
            NxDistanceJoint* distance = nxkit::New<NxDistanceJoint>(m_Allocator, "NxDistanceJoint", *this);
            loaded = distance != nullptr && distance->loadFromDesc(static_cast<const NxDistanceJointDesc&>(desc));
            joint = distance;
            break;
        }
        case NX_JOINT_D6:
        {
            NxD6Joint* d6 = nxkit::New<NxD6Joint>(m_Allocator, "NxD6Joint", *this);
            loaded = d6 != nullptr && d6->loadFromDesc(static_cast<const NxD6JointDesc&>(desc));
            joint = d6;
            break;
        }
    }
    // The joint enters m_Joints only after loading succeeds, so a failed one needs no removal from
    // the scene's lists. The pointer is null here for an unlisted type or a failed allocation.
    if (!loaded)
    {
        nxkit::Delete(m_Allocator, joint);
        return nullptr;
    }
    m_Joints.push_back(joint);
    return joint;
}

void NxScene::releaseJoint(NxJoint& joint)
{
    for (size_t i = 0; i < m_Joints.size(); ++i)
        if (m_Joints[i] == &joint)
        {
            m_Joints.erase(m_Joints.begin() + i);
            // Counts down so that an erase moves only entries already looked at. With three
            // entries b takes 2, 1, 0, and the test before the decrement ends the loop without
            // wrapping the unsigned index.
            for (size_t b = m_BrokenJoints.size(); b-- > 0;)
                if (m_BrokenJoints[b].joint == &joint)
                    m_BrokenJoints.erase(m_BrokenJoints.begin() + b);
            // The dynamics world is told while the joint still exists; the delete has to come
            // after.
            if (m_Dynamics != nullptr)
                m_Dynamics->JointReleased(joint);
            nxkit::Delete(m_Allocator, &joint);
            return;
        }
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseJoint: the joint is not in this scene");
}

void NxScene::ShapeReleased(NxShape& shape)
{
    if (m_Dynamics != nullptr)
        m_Dynamics->ShapeReleased(shape);
    // Cloths are told apart from the dynamics world, since a scene can have cloths before it has
    // ever made one.
    for (NxCloth* cloth : m_Cloths)
        cloth->ShapeReleased(shape);
}

NxCloth* NxScene::createCloth(const NxClothDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createCloth: invalid cloth description");
        return nullptr;
    }
    NxCloth* cloth = nxkit::New<NxCloth>(m_Allocator, "NxCloth", *this, desc, m_Allocator);
    if (cloth != nullptr)
        m_Cloths.push_back(cloth);
    return cloth;
}

void NxScene::releaseCloth(NxCloth& cloth)
{
    for (auto it = m_Cloths.begin(); it != m_Cloths.end(); ++it)
        if (*it == &cloth) {
            // The erase invalidates the iterator, so the function must return without continuing
            // the loop.
            m_Cloths.erase(it);
            nxkit::Delete(m_Allocator, &cloth);
            return;
        }
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseCloth: the cloth is not in this scene");
}

// Only looks at the flag that fetchResults clears: true from simulate until the next fetch,
// however often it is asked.
bool NxScene::checkResults(NxSimulationStatus, bool) const { return m_StepPending; }

NxActor* NxScene::createActor(const NxActorDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createActor: invalid actor description");
        return nullptr;
    }
    NxActor* actor = nxkit::New<NxActor>(m_Allocator, "NxActor", *this, desc, m_Allocator);
    if (actor == nullptr)
        return nullptr;
    // A constructor cannot return failure, so the shape count shows it: if three shapes were
    // described and only two were made, the actor is deleted and the caller gets null. No scene
    // list has been touched by then.
    if (actor->getNbShapes() != desc.shapes.size()) {
        nxkit::Delete(m_Allocator, actor);
        return nullptr;
    }
    m_Actors.push_back(actor);
    // m_Actors holds both kinds. Dynamic actors also get a list of their own, which
    // CollectShapesNear walks, while a static one marks the tree for rebuilding.
    if (actor->isDynamic())
        m_DynamicActors.push_back(actor);
    else
        StaticShapesChanged();
    return actor;
}

void NxScene::releaseActor(NxActor& actor)
{
    for (size_t i = 0; i < m_Actors.size(); ++i)
        if (m_Actors[i] == &actor) {
            m_Actors.erase(m_Actors.begin() + i);
            // createActor entered each dynamic actor in this list, so the find succeeds as long as
            // isDynamic answers as it did then.
            if (actor.isDynamic())
                m_DynamicActors.erase(std::find(m_DynamicActors.begin(), m_DynamicActors.end(), &actor));
            else
                StaticShapesChanged();
            // Its joints stay, unbound, until their owners load or release them.
            for (NxJoint* joint : m_Joints)
                joint->ActorReleased(actor);
            // The dynamics world and the cloths drop their references while the actor and its
            // shape array still exist; the delete must stay last.
            if (m_Dynamics != nullptr)
                m_Dynamics->ActorReleased(actor);
            for (NxCloth* cloth : m_Cloths)
                for (uint32_t s = 0; s < actor.getNbShapes(); ++s)
                    cloth->ShapeReleased(*actor.getShapes()[s]);
            nxkit::Delete(m_Allocator, &actor);
            return;
        }
    NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseActor: the actor is not in this scene");
}

void NxScene::UpdateStaticTree() const
{
    // Read once, before the bounds are taken, and stored after the build. A height field reloaded
    // in between leaves the stored number behind the current one, so the next query builds again.
    const uint32_t fieldGeneration = NxHeightField::LoadGeneration();
    if (!m_StaticTreeDirty.load(std::memory_order_acquire) && fieldGeneration == m_StaticTreeFieldGeneration)
        return;
    std::lock_guard<std::mutex> lock(m_StaticTreeLock);
    // Another thread may have rebuilt the tree while this one waited for the lock; the second test
    // saves doing the work twice.
    if (!m_StaticTreeDirty.load(std::memory_order_acquire) && fieldGeneration == m_StaticTreeFieldGeneration)
        return;
    m_StaticShapes.clear();
    for (const NxActor* actor : m_Actors)
        if (!actor->isDynamic())
            m_StaticShapes.insert(m_StaticShapes.end(), actor->getShapes(), actor->getShapes() + actor->getNbShapes());
    nxkit::Array<MinMaxAABB> bounds(m_StaticShapes.size(), MinMaxAABB(), nxkit::StlAllocator<MinMaxAABB>(m_Allocator));
    // Bounds are written in the order of m_StaticShapes, so item i of the tree is shape i.
    // Changing either order alone would make queries return the wrong shapes.
    for (size_t i = 0; i < m_StaticShapes.size(); ++i)
        m_StaticShapes[i]->getWorldBounds(bounds[i]);
    m_StaticTree.Build(bounds.data(), uint32_t(bounds.size()));
    m_StaticTreeFieldGeneration = fieldGeneration;
    // Cleared last and with release order: a thread whose acquire load reads this value also sees
    // the shapes and the tree written above.
    m_StaticTreeDirty.store(false, std::memory_order_release);
}

void NxScene::CollectShapesNear(const MinMaxAABB& worldBox, nxkit::Array<NxShape*>& shapes) const
{
    shapes.clear();
    UpdateStaticTree();
    // The visitor answers true so that the query goes on to the next item.
    m_StaticTree.Query(worldBox, [&](uint32_t item) {
        shapes.push_back(m_StaticShapes[item]);
        return true;
    });
    // Shapes of dynamic actors are not in the tree, so each has its current bounds tested
    // directly. The cost grows with the number of such shapes.
    for (const NxActor* actor : m_DynamicActors)
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i) {
            NxShape* shape = actor->getShapes()[i];
            MinMaxAABB bounds;
            shape->getWorldBounds(bounds);
            if (BoundsOverlap(bounds, worldBox))
                shapes.push_back(shape);
        }
    // Merges the two sources into one order by serial, independent of how the tree is walked:
    // static shapes 2 and 7 with dynamic shape 4 come out as 2, 4, 7.
    std::sort(shapes.begin(), shapes.end(), [](const NxShape* a, const NxShape* b) { return a->serial < b->serial; });
}

// Counts from the actors, because m_StaticShapes is refreshed only when the tree is rebuilt and
// may be out of date.
uint32_t NxScene::getNbStaticShapes() const
{
    uint32_t count = 0;
    for (const NxActor* actor : m_Actors)
        if (!actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

uint32_t NxScene::getNbDynamicShapes() const
{
    uint32_t count = 0;
    for (const NxActor* actor : m_Actors)
        if (actor->isDynamic())
            count += actor->getNbShapes();
    return count;
}

NxMaterial* NxScene::createMaterial(const NxMaterialDesc& desc)
{
    if (!desc.isValid()) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "createMaterial: invalid material description");
        return nullptr;
    }
    // Takes the lowest free slot from 1 up. With slots 0, 1 and 3 filled and 2 null the new
    // material gets index 2; without a gap the index equals the size and the array grows. A
    // released index is therefore handed out again.
    size_t index = 1;
    while (index < m_Materials.size() && m_Materials[index] != nullptr)
        ++index;
    // The largest index that passes is 0xFFFE, so the cast to uint16_t below loses nothing.
    if (index >= kMaxMaterialCount) {
        NX_REPORT_ERROR(NXE_OUT_OF_MEMORY, "createMaterial: every material index is in use");
        return nullptr;
    }
    NxMaterial* material = nxkit::New<NxMaterial>(m_Allocator, "NxMaterial", *this, uint16_t(index), desc);
    if (material == nullptr)
        return nullptr;
    if (index == m_Materials.size())
        m_Materials.push_back(material);
    else
        m_Materials[index] = material;
    return material;
}

void NxScene::releaseMaterial(NxMaterial& material)
{
    uint16_t index = material.getMaterialIndex();
    if (index == 0) {
        NX_REPORT_ERROR(NXE_INVALID_OPERATION, "releaseMaterial: the default material cannot be released");
        return;
    }
    // An index alone proves nothing, as each scene numbers its own materials; comparing the
    // pointer rejects another scene's material that has the same index.
    if (index >= m_Materials.size() || m_Materials[index] != &material) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "releaseMaterial: the material is not in this scene");
        return;
    }
    nxkit::Delete(m_Allocator, &material);
    m_Materials[index] = nullptr;
    // Trims empty slots from the end, so the last slot holds a material and
    // getHighestMaterialIndex can use the size. If slot 2 is already null, releasing 3 shrinks the
    // array to slots 0 and 1. Gaps in the middle stay, since moving a material would change its
    // index.
    while (m_Materials.size() > 1 && m_Materials.back() == nullptr)
        m_Materials.pop_back();
}

NxMaterial* NxScene::getMaterialFromIndex(uint16_t index) const
{
    return index < m_Materials.size() ? m_Materials[index] : nullptr;
}

uint32_t NxScene::getNbMaterials() const
{
    uint32_t count = 0;
    for (const NxMaterial* material : m_Materials)
        count += material != nullptr ? 1 : 0;
    return count;
}

uint16_t NxScene::getHighestMaterialIndex() const { return uint16_t(m_Materials.size() - 1); }

void NxScene::setGroupCollisionFlag(uint16_t group1, uint16_t group2, bool enable)
{
    if (group1 >= NX_COLLISION_GROUP_COUNT || group2 >= NX_COLLISION_GROUP_COUNT) {
        NX_REPORT_ERROR(NXE_INVALID_PARAMETER, "setGroupCollisionFlag: groups must be below 32");
        return;
    }
    // Both rows are written to keep the table symmetric. For groups 3 and 5, bit 5 of row 3 and
    // bit 3 of row 5 change together, so getGroupCollisionFlag can read one row for either order.
    if (enable) {
        m_GroupCollision[group1] |= 1u << group2;
        m_GroupCollision[group2] |= 1u << group1;
    } else {
        m_GroupCollision[group1] &= ~(1u << group2);
        m_GroupCollision[group2] &= ~(1u << group1);
    }
}

bool NxScene::getGroupCollisionFlag(uint16_t group1, uint16_t group2) const
{
    if (group1 >= NX_COLLISION_GROUP_COUNT || group2 >= NX_COLLISION_GROUP_COUNT)
        return false;
    return (m_GroupCollision[group1] >> group2) & 1u;
}

void NxScene::setActorGroupPairFlags(uint16_t group1, uint16_t group2, uint32_t flags)
{
    // Pairs are stored with the smaller group first, so (7, 2) and (2, 7) share one entry; the
    // getter swaps in the same way. These groups are kept in a list, not a bit table, and are not
    // limited to 32.
    if (group1 > group2)
        std::swap(group1, group2);
    for (GroupPairFlags& entry : m_GroupPairFlags)
        if (entry.group1 == group1 && entry.group2 == group2) {
            entry.flags = flags;
            return;
        }
    // A pair set to 0 also keeps an entry; the getter answers 0 for it just as for a pair that was
    // never set.
    m_GroupPairFlags.push_back(GroupPairFlags{group1, group2, flags});
}

uint32_t NxScene::getActorGroupPairFlags(uint16_t group1, uint16_t group2) const
{
    if (group1 > group2)
        std::swap(group1, group2);
    for (const GroupPairFlags& entry : m_GroupPairFlags)
        if (entry.group1 == group1 && entry.group2 == group2)
            return entry.flags;
    return 0;
}

bool NxScene::IsQueried(const NxShape& shape, NxShapesType shapeType, uint32_t groups) const
{
    if (shape.getFlags() & NX_SF_DISABLE_RAYCASTING)
        return false;
    if (shape.getType() == NX_SHAPE_WHEEL)
        return false;
    // A shape in group 3 is looked at only if bit 3 of groups is set, for example with groups 0x8.
    if (((groups >> shape.getGroup()) & 1u) == 0)
        return false;
    uint32_t kind = shape.getActor().isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES;
    return (shapeType & kind) != 0;
}

// Visits the shapes that pass IsQueried in the order of m_Actors, and within an actor in its shape
// order. A visitor that answers false ends the whole walk, not just the current actor. The static
// tree is not used, so each query looks at all the scene's shapes.
template <class Visitor>
void NxScene::ForEachShape(NxShapesType shapeType, uint32_t groups, Visitor visitor) const
{
    for (const NxActor* actor : m_Actors) {
        NxShape* const* shapes = actor->getShapes();
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
            if (IsQueried(*shapes[i], shapeType, groups) && !visitor(*shapes[i]))
                return;
    }
}

NxShape* NxScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                      uint32_t groups, float maxDistance, uint32_t hintFlags, const void*,
                                      NxShape**) const
{
    bool valid;
    NxRay ray = NormalizedRay(worldRay, valid);
    // Written as a negated >= so that a NaN distance is refused along with negative ones. On this
    // path, as on a miss, hit is left as the caller passed it.
    if (!valid || !(maxDistance >= 0.0f))
        return nullptr;
    NxShape* closest = nullptr;
    float best = maxDistance;
    ForEachShape(shapeType, groups, [&](NxShape& shape) {
        NxRaycastHit candidate;
        // The search range shrinks to the best hit so far. The first hit is taken even at exactly
        // maxDistance, and later ones must be strictly nearer: with a limit of 10, hits at 10, 4
        // and 4 leave the second shape as the answer, which settles ties by visiting order.
        if (shape.raycast(ray, best, hintFlags, candidate, false) && (closest == nullptr || candidate.distance < best)) {
            closest = &shape;
            best = candidate.distance;
            hit = candidate;
        }
        return true;
    });
    return closest;
}

uint32_t NxScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                                   uint32_t groups, float maxDistance, uint32_t hintFlags, const void*) const
{
    bool valid;
    NxRay ray = NormalizedRay(worldRay, valid);
    if (!valid || !(maxDistance >= 0.0f))
        return 0;
    uint32_t count = 0;
    ForEachShape(shapeType, groups, [&](NxShape& shape) {
        NxRaycastHit hit;
        // A miss answers true to move on to the next shape. The range stays at maxDistance
        // throughout, since nearer hits do not hide farther ones here.
        if (!shape.raycast(ray, maxDistance, hintFlags, hit, false))
            return true;
        // Counted before the report is asked, so the hit at which the report stops the query is
        // included.
        ++count;
        return report.onHit(hit);
    });
    return count;
}

uint32_t NxScene::overlapAABBShapes(const MinMaxAABB& worldBounds, NxShapesType shapeType, uint32_t capacity,
                                    NxShape** shapes, NxUserEntityReport* report, uint32_t activeGroups, const void*,
                                    bool) const
{
    uint32_t count = 0;
    ForEachShape(shapeType, activeGroups, [&](NxShape& shape) {
        MinMaxAABB bounds;
        shape.getWorldBounds(bounds);
        if (!BoundsOverlap(bounds, worldBounds))
            return true;
        NxShape* found = &shape;
        // Counting goes on after the buffer is full: with capacity 2 and five overlapping shapes,
        // two are written and the answer is 5. A null buffer just counts.
        if (shapes != nullptr && count < capacity)
            shapes[count] = found;
        ++count;
        // The report gets batches of one shape. If it answers false, the count covers only the
        // shapes found up to then.
        return report == nullptr || report->onEvent(1, &found);
    });
    return count;
}

uint32_t NxScene::overlapSphereShapes(const Vector3f& centre, float radius, NxShapesType shapeType, uint32_t capacity,
                                      NxShape** shapes, NxUserEntityReport* report, uint32_t activeGroups, const void*,
                                      bool) const
{
    // A radius of 0 is allowed and tests a single point; negative or non-finite input finds
    // nothing.
    if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f)
        return 0;
    uint32_t count = 0;
    ForEachShape(shapeType, activeGroups, [&](NxShape& shape) {
        if (!shape.checkOverlapSphere(centre, radius))
            return true;
        NxShape* found = &shape;
        if (shapes != nullptr && count < capacity)
            shapes[count] = found;
        ++count;
        return report == nullptr || report->onEvent(1, &found);
    });
    return count;
}
