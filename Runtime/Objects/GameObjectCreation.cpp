// Creation of game objects with their components by name, and the primitive factory.
#include "Runtime/Objects/GameObjectCreation.h"

#include <cstdarg>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"

namespace {
// Null until SetPrimitiveServices is called. CreatePrimitive checks it on each call and, while it
// is null, returns the object with its components but without mesh, collider or material setup.
PrimitiveServices* s_PrimitiveServices = nullptr;


// The caller owns `names`: it calls va_start before and va_end after. Reading stops at the first
// null, so a list must end in a null pointer; a null `first` adds nothing and reads no argument.
void AddComponentsFromList(GameObject& gameObject, const char* first, va_list names)
{
    for (const char* name = first; name != nullptr; name = va_arg(names, const char*))
    {
        // A fresh string for each name, so that one failure's text cannot show up in the next
        // one's log line.
        EngineString error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorString(error.c_str());
    }
}

GameObject* NewGameObject(const char* name, int hideFlags, bool setHideFlags)
{
    Object* object = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    GameObject* gameObject = static_cast<GameObject*>(object);
    // The flags go on before the reset, naming and awake steps, so those already run on an object
    // that carries them.
    if (setHideFlags)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name != nullptr ? name : "");
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return gameObject;
}

// One row per shape: object name, collider class, mesh file, and what CreatePrimitive does to the
// collider once the mesh is set.
struct PrimitiveKind {
    const char* name;
    const char* collider;
    const char* mesh;
    enum ColliderStep { kNone, kHeight2, kRefit } step;
};
// The row index is the `kind` argument of CreatePrimitive, so reordering rows changes what callers
// get.
const PrimitiveKind kPrimitiveKinds[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", PrimitiveKind::kNone},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", PrimitiveKind::kHeight2},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", PrimitiveKind::kHeight2},
    {"Cube", "BoxCollider", "Cube.fbx", PrimitiveKind::kRefit},
    {"Plane", "MeshCollider", "New-Plane.fbx", PrimitiveKind::kRefit},
    {"Quad", "MeshCollider", "Quad.fbx", PrimitiveKind::kRefit},
};
}

PrimitiveServices* GetPrimitiveServices()
{
    return s_PrimitiveServices;
}

void SetPrimitiveServices(PrimitiveServices* services)
{
    s_PrimitiveServices = services;
}

GameObject* CreateGameObject(const char* name, const char* firstComponent, ...)
{
    GameObject* gameObject = NewGameObject(name, 0, false);
    if (gameObject == nullptr)
        return nullptr;
    // Activated before the components are added, so each component joins an object that is already
    // active.
    gameObject->Activate();
    va_list names;
    va_start(names, firstComponent);
    AddComponentsFromList(*gameObject, firstComponent, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectWithHideFlags(const char* name, int activate, int hideFlags, const char* firstComponent, ...)
{
    GameObject* gameObject = NewGameObject(name, hideFlags, true);
    if (gameObject == nullptr)
        return nullptr;
    if (activate == 1)
        gameObject->Activate();
    va_list names;
    va_start(names, firstComponent);
    AddComponentsFromList(*gameObject, firstComponent, names);
    va_end(names);
    return gameObject;
}

void AddComponentsByName(GameObject& gameObject, const char* firstComponent, ...)
{
    va_list names;
    va_start(names, firstComponent);
    AddComponentsFromList(gameObject, firstComponent, names);
    va_end(names);
}

GameObject* CreateGameObjectFromScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

void ResetComponentAndAwake(Object& object)
{
    object.Reset();
    object.ResetToDefaults();
    object.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

GameObject* CreatePrimitive(int kind)
{
    // The bound comes from the table size: with six rows, 0 to 5 pass, while -1 and 6 give null.
    if (kind < 0 || kind >= int(sizeof(kPrimitiveKinds) / sizeof(kPrimitiveKinds[0])))
        return nullptr;
    const PrimitiveKind& primitive = kPrimitiveKinds[kind];
    GameObject* gameObject = CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
    if (gameObject == nullptr || s_PrimitiveServices == nullptr)
        return gameObject;
    PrimitiveServices& services = *s_PrimitiveServices;

    // The mesh goes in before the collider step: kRefit runs the collider's defaults again, and
    // they then run with the mesh already in place.
    if (Component* meshFilter = gameObject->QueryComponentOfClass(kMeshFilterClassID))
        services.SetSharedMesh(*meshFilter, services.GetBuiltinMesh(primitive.mesh));
    if (primitive.step == PrimitiveKind::kHeight2)
    {
        if (Component* capsule = gameObject->QueryComponentOfClass(kCapsuleColliderClassID))
            services.SetCapsuleHeight(*capsule, 2.0f);
    }
    else if (primitive.step == PrimitiveKind::kRefit)
    {
        // Looked up by the general collider class, because this branch serves both BoxCollider
        // (Cube) and MeshCollider (Plane, Quad).
        if (Component* collider = gameObject->QueryComponentOfClass(kColliderClassID))
            ResetComponentAndAwake(*collider);
    }
    if (Component* renderer = gameObject->QueryComponentOfClass(kRendererClassID))
        services.SetMaterial(*renderer, 0, services.GetDefaultMaterial());
    return gameObject;
}
