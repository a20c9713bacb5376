// Game objects made at run time: registered, reset, named, woken as created from code, activated
// and then given their components by name through AddComponent; and the six primitive shapes.
// Main thread only.
#pragma once

class Component;
class GameObject;
class Object;

/// What building primitives needs of the mesh, material and physics modules; installed by them.
class PrimitiveServices {
public:
    virtual ~PrimitiveServices() = default;
    /// The built-in mesh of that file name (class 43), or null.
    virtual Object* GetBuiltinMesh(const char* fileName) = 0;
    /// MeshFilter::SetSharedMesh; null gives an empty reference.
    virtual void SetSharedMesh(Component& meshFilter, Object* mesh) = 0;
    /// The capsule collider's height, through the physics module.
    virtual void SetCapsuleHeight(Component& capsuleCollider, float height) = 0;
    /// The default material (made once from the shader "Diffuse"), or null.
    virtual Object* GetDefaultMaterial() = 0;
    /// Puts the material (or an empty reference) into the renderer's slot.
    virtual void SetMaterial(Component& renderer, int slot, Object* material) = 0;
};
PrimitiveServices* GetPrimitiveServices();
void SetPrimitiveServices(PrimitiveServices* services);

/// A new active game object with the components named by the null-terminated list.
GameObject* CreateGameObject(const char* name, const char* firstComponent, ...);
/// As CreateGameObject, with hide flags set first; activated only when `activate` is 1.
GameObject* CreateGameObjectWithHideFlags(const char* name, int activate, int hideFlags, const char* firstComponent, ...);
/// Adds each named component; a failure is logged as an error and the next name is tried.
void AddComponentsByName(GameObject& gameObject, const char* firstComponent, ...);
/// A game object with only a Transform, named "New Game Object" when no name is given.
GameObject* CreateGameObjectFromScript(const char* name);
/// Reset, ResetToDefaults, AwakeAfterLoad (0).
void ResetComponentAndAwake(Object& object);
/// Kind 0-5: Sphere, Capsule, Cylinder, Cube, Plane, Quad; null for any other kind.
GameObject* CreatePrimitive(int kind);
