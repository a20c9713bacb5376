// The terrain collider: its height-field shape, the tree capsule actors, the height-map link and
// the asset's notifications.
#include "Runtime/Terrain/TerrainCollider.h"

#include <cmath>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxHeightFieldDesc.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/ITerrainManager.h"
#include "Runtime/Terrain/TerrainManager.h"

namespace {
const char* const kTreeCollidersFailed = "Could not create tree colliders. Maybe there are more Trees then PhysX can handle?";
/// The physics scene's own materials take indices 1 and 2; the game's start at 3, so a triangle
/// of material 1 is never one of the terrain's.
const uint16_t kTerrainHoleMaterial = 1;

/// The physics kit is going away: every height field and tree actor it made for terrains is gone.
void ForgetTerrainKitObjects()
{
    // Without this guard the search below would ask for a class that is no longer registered.
    if (!Object::IsClassIDRegistered(TerrainCollider::kClassID))
        return;
    // One list serves both searches. It is emptied in between because every entry is cast to the
    // class just searched for, and a leftover collider must not be cast to TerrainData.
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfClass(TerrainCollider::kClassID, &objects, false);
    for (Object* object : objects)
        static_cast<TerrainCollider*>(object)->ForgetTreeShapes();
    objects.clear();
    Object::FindObjectsOfClass(TerrainData::kClassID, &objects, false);
    for (Object* object : objects)
    {
        Heightmap& heightmap = static_cast<TerrainData*>(object)->GetHeightmap();
        // The pointer is forgotten rather than released, as the kit has taken the height field
        // with it. The collider list is emptied too, so no collider stays linked to a field that
        // no longer exists.
        heightmap.ForgetPhysicsHeightField();
        heightmap.GetColliders().Clear();
    }
}
}  // namespace

IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

TerrainCollider::TerrainCollider(MemoryLabel label) : Collider(label), m_HeightmapLink(this) {}

TerrainCollider::~TerrainCollider()
{
    // Tree actors live in the physics scene, not in this object, so they must be released
    // explicitly. The link is a member that sits in the height map's list; it has to leave before
    // its memory goes.
    ReleaseTreeColliders();
    m_HeightmapLink.RemoveFromList();
}

// Undoes everything CreateShape sets up: the base class's part, the tree actors and the place in
// the height map's list. The tree list is empty afterwards, so a second call finds no actors to
// release.
void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeColliders();
    m_HeightmapLink.RemoveFromList();
}

// Starts from a clean state, so calling it again replaces the old shape and trees instead of
// adding to them. Each early return leaves the collider without a shape.
void TerrainCollider::CreateShape()
{
    Cleanup();
    TerrainData* terrain = m_TerrainData;
    ITerrainManager* manager = GetTerrainManagerPtr();
    if (terrain == nullptr || manager == nullptr)
        return;
    Heightmap& heightmap = terrain->GetHeightmap();
    // The field comes from the manager by height map and is passed by pointer to the shape; the
    // scale and the material's high bits are supplied per shape.
    NxHeightField* field = manager->GetPhysicsHeightField(heightmap);
    if (field == nullptr)
        return;

    const Vector3f& scale = heightmap.GetScale();
    NxHeightFieldShapeDesc desc;
    desc.localPose = NxPose::Identity();
    desc.shapeFlags = NX_SF_DEFAULT;
    desc.group = 0;
    desc.materialIndex = 0;
    desc.heightField = field;
    // Turns stored sample units into world height: a sample of kHeightmapFullHeight ends up
    // scale.y high. Rows run along x and columns along z.
    desc.heightScale = scale.y / kHeightmapFullHeight;
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // The low 7 bits of the material are in every sample; the shape adds the bits above them.
    desc.materialIndexHighBits = uint16_t(manager->GetPhysicMaterialIndex(heightmap) >> 7);
    desc.holeMaterial = kTerrainHoleMaterial;
    desc.meshFlags = NX_MESH_SMOOTH_SPHERE_COLLISIONS;
    AttachShape(desc, true);
    // Linked only when a shape was made, so this collider joins the height map's list just while
    // it has something built on that field.
    if (m_Shape != nullptr)
        heightmap.GetColliders().PushBack(m_HeightmapLink);
    // Trees become physics actors in play mode alone. Their normalised positions need the full
    // terrain size, not the per-sample scale used above.
    if (m_CreateTreeColliders && IsPlayMode())
        CreateTreeColliders(*terrain, manager->GetTerrainSize(heightmap));
}

// Makes one static actor with a single capsule for each tree whose prefab has a capsule collider.
// It is all or nothing: if one actor fails, the trees made before it are released as well.
void TerrainCollider::CreateTreeColliders(TerrainData& terrain, const Vector3f& terrainSize)
{
    NxScene* scene = GetMainScene();
    GameObject* gameObject = GetGameObject();
    Transform* transform = QueryTransform();
    if (scene == nullptr || gameObject == nullptr)
        return;
    // Only the position is taken from the transform; its rotation and scale do not affect the
    // trees.
    const Vector3f origin = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);

    NxCapsuleShapeDesc capsule;
    capsule.localPose = NxPose::Identity();
    capsule.shapeFlags = NX_SF_DEFAULT;
    capsule.density = 1.0f;
    capsule.mass = -1.0f;
    capsule.skinWidth = -1.0f;
    // Each tree's shape points back to the terrain collider and uses its material, not that of the
    // prefab's capsule.
    capsule.userData = this;
    capsule.materialIndex = uint16_t(GetMaterialIndex());
    NxActorDesc actorDesc;
    actorDesc.globalPose = NxPose::Identity();
    // A null body makes the actor static.
    actorDesc.body = nullptr;
    actorDesc.group = StaticActorGroup(gameObject->GetSupportedMessages());
    // The descriptor keeps a pointer to capsule, not a copy. The loop can therefore change the
    // radius, height and group in place, and the next createActor sees them; capsule must outlive
    // actorDesc's use.
    actorDesc.shapes.push_back(&capsule);

    const TreeStore& store = terrain.GetTreeStore();
    const dynamic_array<TreePrototype>& prototypes = store.GetTreePrototypes();
    for (const TreeInstance& instance : store.GetInstances())
    {
        // An instance may name a prototype that isn't in the list; it is skipped so the lookup
        // below stays within bounds.
        if (instance.index < 0 || size_t(instance.index) >= prototypes.size())
            continue;
        GameObject* prefab = prototypes[size_t(instance.index)].prefab;
        CapsuleCollider* tree = prefab != nullptr ? prefab->QueryComponent<CapsuleCollider>() : nullptr;
        if (tree == nullptr)
            continue;
        // Width scales x and z alike, so the capsule stays round, while height scales y.
        const float ws = instance.widthScale, hs = instance.heightScale;
        // Upright whatever the capsule's direction; heights exclude the two half spheres.
        ComputeCapsuleWorldSize(tree->GetRadius(), tree->GetHeight(), Vector3f(ws, hs, ws), capsule.radius,
                                capsule.height);
        // The layer comes from the tree's prefab, so trees can collide by different rules than the
        // ground.
        capsule.group = uint16_t(prefab->GetLayer());
        const Vector3f& center = tree->GetCenter();
        // Instance positions are fractions of the terrain size, while the capsule centre is in the
        // tree's own units and needs its scale. On a terrain 500 wide, position 0.25 with centre
        // 0.5 and width scale 2 gives 125 + 1 = 126 past the origin.
        actorDesc.globalPose.position =
            origin + Vector3f(terrainSize.x * instance.position.x + center.x * ws,
                              terrainSize.y * instance.position.y + center.y * hs,
                              terrainSize.z * instance.position.z + center.z * ws);
        NxActor* actor = scene->createActor(actorDesc);
        if (actor == nullptr || actor->getNbShapes() == 0)
        {
            ErrorStringObject(kTreeCollidersFailed, this);
            // An actor without shapes isn't in m_TreeShapes yet, so ReleaseTreeColliders would
            // miss it. It is released here first.
            if (actor != nullptr)
                scene->releaseActor(*actor);
            ReleaseTreeColliders();
            return;
        }
        // Only the shape is kept; its actor is reached through getActor when it is time to release
        // it.
        m_TreeShapes.push_back(actor->getShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    for (NxShape* shape : m_TreeShapes)
    {
        // Each tree has an actor of its own, so going through the shapes releases every actor
        // exactly once. The actor and its scene are fetched from the shape before the release,
        // which destroys the shape too.
        NxActor& actor = shape->getActor();
        actor.getScene().releaseActor(actor);
    }
    // The stored pointers are dangling once their actors are released, so the list must be emptied
    // before anyone walks it again.
    m_TreeShapes.clear();
}

void TerrainCollider::OnTerrainChanged(int flags)
{
    // The shape refers to the asset's height field, so it has to go before the asset does. Other
    // changes are not handled here.
    if (flags == kTerrainChangedWillBeDestroyed)
        Cleanup();
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    // The reference can be replaced before the cleanup, because the link and the tree shapes undo
    // themselves without needing the old asset.
    m_TerrainData = terrainData;
    Cleanup();
    CreateShapeIfActive();
}

void TerrainCollider::SetCreateTreeColliders(bool create)
{
    m_CreateTreeColliders = create;
    // The whole collider is rebuilt, height-field shape included, since CreateShape is where the
    // flag is read.
    Cleanup();
    CreateShapeIfActive();
}

void RegisterClass_TerrainCollider()
{
    // The base class must be registered first, as the call below names its class ID as parent. The
    // test allows for it having been registered already.
    if (!Object::IsClassIDRegistered(Collider::kClassID))
        RegisterClass_Collider();
    Object::RegisterClass(TerrainCollider::kClassID, Collider::kClassID, "TerrainCollider", sizeof(TerrainCollider),
                          CreateObjectOfClass<TerrainCollider>, false);
}

void InitializeClass_TerrainCollider()
{
    // Routes the asset's change message to OnTerrainChanged, which is how a collider learns that
    // its terrain is about to be destroyed.
    RegisterMessageHandler<&TerrainCollider::OnTerrainChanged>(kOnTerrainChanged);
    // Never removed: the terrain classes clean up before the physics kit shuts down (registration
    // order), and the listener does nothing once the class is gone.
    AddPhysicsShutdownListener(ForgetTerrainKitObjects);
}
