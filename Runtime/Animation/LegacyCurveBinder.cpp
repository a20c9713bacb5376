// Resolving legacy curve keys into bound slots and writing sampled values into them.
#include "Runtime/Animation/LegacyCurveBinder.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transfer/TypeTree.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace {
// Made by the start-up callback or by the first GetLegacyCurveBinder call, whichever comes first;
// the null test in CreateLegacyCurveBinder keeps the second from making another.
LegacyCurveBinder* s_Binder = nullptr;

void CreateLegacyCurveBinder()
{
    if (s_Binder == nullptr)
        s_Binder = ORVEL_NEW(LegacyCurveBinder, kMemAnimation)();
}

// Clearing the pointer lets a later GetLegacyCurveBinder build a new binder with an empty tree
// cache. References handed out earlier do not survive this call.
void DestroyLegacyCurveBinder()
{
    ORVEL_DELETE(s_Binder, kMemAnimation);
    s_Binder = nullptr;
}

ORVEL_RUNTIME_CALLBACKS(LegacyCurveBinder, CreateLegacyCurveBinder, DestroyLegacyCurveBinder, 0);

/// A value this far from 0 or further is true.
const char kBlendShapePrefix[] = "blendShape.";
/// Shader property IDs the kind word has room for (bits 4-27).
const ShaderPropertyID kKindWordPropertyLimit = ShaderPropertyID(1) << 24;

/// The material attribute "[slot].property", "property" or "property.component".
bool ResolveMaterialAttribute(const char* attribute, void*& targetAddress, uint32_t& kindWord)
{
    // For "[2]._Color.g" the slot is 2, the property name "_Color" and the component 1. Without a
    // bracket the slot stays 0, and without a second part the whole property is written as a
    // float.
    uintptr_t slot = 0;
    const char* property = attribute;
    if (attribute[0] == '[')
    {
        // Larger numbers than any renderer has slots stop growing; they write nothing anyway.
        for (const char* digit = attribute + 1; *digit >= '0' && *digit <= '9' && slot < 0x7FFFFFFF; ++digit)
            slot = slot * 10 + uintptr_t(*digit - '0');
        const char* dot = std::strchr(attribute, '.');
        if (dot == nullptr)
            return false;
        property = dot + 1;
    }
    const char* dot = std::strchr(property, '.');
    uint32_t kind = kBoundCurveMaterialFloat;
    uint32_t component = 0;
    std::string name(property, dot != nullptr ? size_t(dot - property) : std::strlen(property));
    if (dot != nullptr)
    {
        const char* text = dot + 1;
        const size_t length = std::strlen(text);
        const bool endsInX = length > 0 && text[length - 1] == 'x';
        kind = kBoundCurveMaterialColorComponent;
        // The first letter decides the kind and component. Scale and offset share one row of four:
        // "scale.x" gives 0, another scale text 1, "offset.x" 2 and another offset text 3.
        switch (text[0])
        {
        // Only the bare letter counts as red, so a longer word beginning with r is refused.
        case 'r':
            if (length != 1)
                return false;
            component = 0;
            break;
        case 'x': component = 0; break;
        case 'y':
        case 'g': component = 1; break;
        case 'z':
        case 'b': component = 2; break;
        case 'w':
        case 'a': component = 3; break;
        case 's':
            kind = kBoundCurveMaterialTextureScaleOffset;
            component = endsInX ? 0 : 1;
            break;
        case 'o':
            kind = kBoundCurveMaterialTextureScaleOffset;
            component = endsInX ? 2 : 3;
            break;
        default: return false;
        }
    }
    const ShaderPropertyID id = GetShaderPropertyID(name.c_str());
    // Built-in device parameters carry high bits that the kind word cannot hold; no material has them.
    if (id < 0 || id >= kKindWordPropertyLimit)
        return false;
    // For material kinds this field carries the slot number, not an address, and must not be
    // dereferenced. SetFloat turns it back into a number.
    targetAddress = reinterpret_cast<void*>(slot);
    // The kind sits in the low 4 bits, the property ID in the next 24 and the component in the top
    // 4. SetFloat unpacks the same layout, so the two must change together.
    kindWord = kind | (uint32_t(id) << 4) | (component << 28);
    return true;
}

/// Whether `address` lies inside the managed instance of a script behaviour.
bool LiesInsideInstance(const void* address, ScriptingObjectPtr instance)
{
    const uint8_t* start = reinterpret_cast<const uint8_t*>(instance);
    const uint8_t* field = static_cast<const uint8_t*>(address);
    const size_t size = size_t(mono_class_instance_size(mono_object_get_class(instance)));
    // The first test has to come first: for an address below the instance the unsigned difference
    // would be meaningless.
    return field >= start && size_t(field - start) < size;
}

// A marked transform is recorded and ends the descent there, so a marked child below a marked
// parent is not listed again. The order of the result comes from the walk, not from the unordered
// set.
void CollectTopmostMarked(Transform& root, const std::unordered_set<Transform*>& marked, dynamic_array<Transform*>& out)
{
    WalkTransformHierarchy(
        root,
        [&](Transform& transform, int) {
            if (marked.count(&transform) == 0)
                return true;
            out.push_back(&transform);
            return false;
        },
        [](Transform&, int) {});
}
}

LegacyCurveBinder& GetLegacyCurveBinder()
{
    // Programs that never ran the start-up callbacks still get one.
    CreateLegacyCurveBinder();
    return *s_Binder;
}

// For scripts the class ID is the same whatever the script, so the script class tells them apart.
// A behaviour of a derived class matches too, and the first match in component order wins. Without
// a script class there is nothing to compare, and the result is null.
Object* FindComponentForBinding(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass)
{
    if (classID != MonoBehaviour::kClassID)
        return gameObject.QueryComponentOfClass(classID);
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour != nullptr && ScriptingClassIsSubclassOf(behaviour->GetClass(), scriptClass))
            return behaviour;
    }
    return nullptr;
}

// Leaves the slot as one without a target, which IsTargetAlive reports as alive because there is
// nothing in it that could have gone away.
void LegacyBoundCurve::Reset()
{
    targetInstanceID = 0;
    targetAddress = nullptr;
    kindWord = 0;
    targetObject = nullptr;
    targetInstance = nullptr;
}

bool LegacyBoundCurve::IsTargetAlive() const
{
    if (targetInstanceID == 0)
        return true;
    // targetObject may point at a destroyed object, so it is compared with the looked-up pointer
    // before being dereferenced. This also catches an instance ID that now belongs to another
    // object.
    if (InstanceIDMap::Lookup(targetInstanceID) != targetObject)
        return false;
    // targetInstance is set when the address points into a script's managed memory. If the
    // behaviour lives on but its instance was replaced, that address belongs to the old instance
    // and the slot counts as dead.
    return targetInstance == nullptr || static_cast<MonoBehaviour*>(targetObject)->GetInstance() == targetInstance;
}

// Writes through the pointers stored at binding without testing them, so the caller has to know
// that the target is still alive. False means nothing was written, which includes the position,
// rotation, scale and reference kinds: they have no case here.
bool LegacyBoundCurve::SetFloat(float value) const
{
    switch (GetKind())
    {
    case kBoundCurveFloatField:
        *static_cast<float*>(targetAddress) = value;
        return true;
    case kBoundCurveBoolField:
        *static_cast<uint8_t*>(targetAddress) = CurveValueIsTrue(value) ? 1 : 0;
        return true;
    case kBoundCurveBlendShape:
        static_cast<SkinnedMeshRenderer*>(targetObject)->SetBlendShapeWeight(int(kindWord >> 4), value);
        return true;
    case kBoundCurveGameObjectActive:
        static_cast<GameObject*>(targetObject)->SetActive(CurveValueIsTrue(value));
        return true;
    case kBoundCurveMaterialFloat:
    case kBoundCurveMaterialColorComponent:
    case kBoundCurveMaterialTextureScaleOffset:
    {
        Renderer* renderer = static_cast<Renderer*>(targetObject);
        const uintptr_t slot = reinterpret_cast<uintptr_t>(targetAddress);
        // The slot came from the attribute text and was not compared with the renderer when
        // binding. Testing at each write also covers a renderer whose material count changes
        // later.
        if (slot >= uintptr_t(renderer->GetMaterialCount()))
            return false;
        Material* material = renderer->GetInstantiatedMaterial(int(slot));
        if (material == nullptr)
            return false;
        // The mask removes the component, which lands just above the 24 ID bits after the shift.
        // For ID 300 and component 2 the two lines give back 300 and 2.
        const FastPropertyName property(ShaderPropertyID((kindWord >> 4) & 0xFFFFFFu));
        const int component = int(kindWord >> 28);
        if (GetKind() == kBoundCurveMaterialTextureScaleOffset)
            material->SetTextureScaleOffsetComponent(property, component, value);
        else if (GetKind() == kBoundCurveMaterialColorComponent)
            material->SetColorComponent(property, component, value);
        else
            material->SetFloat(property, value);
        return true;
    }
    default: return false;
    }
}

// True means that the field changed. An unchanged reference and an object of the wrong type both
// give false and leave the field alone.
bool LegacyBoundCurve::SetObjectReference(int32_t instanceID) const
{
    if (!IsObjectReferenceKind())
        return false;
    // A reference field is its object's instance ID (the reference's only member).
    static_assert(sizeof(PPtr<Object>) == sizeof(int32_t), "a reference is an instance ID");
    int32_t& field = *static_cast<int32_t*>(targetAddress);
    if (field == instanceID)
        return false;
    // Zero is the empty reference, so it is stored without looking up an object or checking a
    // type.
    if (instanceID != 0)
    {
        Object* object = PPtr<Object>(instanceID);
        const int classID = GetKind() == kBoundCurveMaterialReference ? kMaterialClassID : kSpriteClassID;
        if (object == nullptr || !object->IsDerivedFrom(classID))
            return false;
    }
    field = instanceID;
    return true;
}

// Float and bool fields are written straight into memory, past the object's own setters, so the
// object is told afterwards. The other kinds are skipped here.
void LegacyBoundCurve::NotifyWritten() const
{
    if (GetKind() == kBoundCurveFloatField || GetKind() == kBoundCurveBoolField)
        targetObject->AwakeAfterLoad(kAnimationAwakeFromLoad);
}

// The binder owns the cached trees, which GetNativeTypeTree hands out as plain pointers.
LegacyCurveBinder::~LegacyCurveBinder()
{
    for (auto& entry : m_TypeTrees)
        ORVEL_DELETE(entry.second, kMemAnimation);
}

// The tree is generated from the first target of a class and reused for later ones, so `classID`
// must be the target's exact class. Byte offsets carry over between such objects, but an address
// stored in a node would still belong to the first one.
const TypeTree* LegacyCurveBinder::GetNativeTypeTree(int classID, Object& target)
{
    TypeTree*& tree = m_TypeTrees[classID];
    if (tree == nullptr)
    {
        tree = ORVEL_NEW(TypeTree, kMemAnimation)();
        GenerateTypeTree(target, *tree);
    }
    return tree;
}

bool LegacyCurveBinder::ResolveGeneralAttribute(int classID, Object& target, const char* attribute,
                                                void*& targetAddress, uint32_t& kindWord,
                                                ScriptingObjectPtr& targetInstance)
{
    const bool isScript = classID == MonoBehaviour::kClassID;
    // The class ID comes from the curve key, so the target's type is confirmed before the cast to
    // MonoBehaviour below.
    if (isScript && !target.IsDerivedFrom(MonoBehaviour::kClassID))
        return false;
    // A script's fields are its own; native byte offsets hold for every object of the exact class
    // the tree was made from (a derived class lays out more fields), so trees are cached by that.
    TypeTree scriptTree;
    const TypeTree* tree;
    if (isScript)
    {
        GenerateTypeTree(target, scriptTree);
        tree = &scriptTree;
    }
    else
    {
        tree = GetNativeTypeTree(target.GetClassID(), target);
    }
    const TypeTree* node = FindTypeTreeNodeByPath(*tree, attribute);
    if (node == nullptr)
        return false;
    ScriptingObjectPtr instance = nullptr;
    if (isScript)
    {
        instance = static_cast<MonoBehaviour&>(target).GetInstance();
        if (instance == nullptr)
            return false;
        // A script field is reached either by an address inside the managed instance or by a byte
        // offset from the native object. One that has neither, such as a value in a separately
        // allocated managed object, is refused, since the instance check in IsTargetAlive could
        // not vouch for its address.
        const bool insideInstance = node->fieldAddress != nullptr && LiesInsideInstance(node->fieldAddress, instance);
        if (!insideInstance && node->byteOffset == -1)
            return false;
    }
    else if (node->byteOffset == -1)
    {
        return false;
    }

    uint32_t kind;
    // The type must match what the write does: four bytes for a float, one byte for a bool, an
    // instance ID for a reference. A UInt8 counts as a bool when it is flagged as one; types such
    // as int are not bindable here.
    if (node->type == "float")
        kind = kBoundCurveFloatField;
    else if (node->type == "bool" || (node->type == "UInt8" && (node->metaFlags & kMetaIntegerAsBoolean) != 0))
        kind = kBoundCurveBoolField;
    else if (node->type == "PPtr<Material>")
        kind = kBoundCurveMaterialReference;
    else if (node->type == "PPtr<Sprite>")
        kind = kBoundCurveSpriteReference;
    else
        return false;
    // The byte offset has priority: an offset of 48 gives the address 48 bytes into the target.
    // The node's own address is used when there is no offset, and then the managed instance is
    // recorded too, so that IsTargetAlive can watch it.
    targetAddress = node->byteOffset != -1 ? reinterpret_cast<uint8_t*>(&target) + node->byteOffset : node->fieldAddress;
    kindWord = kind;
    targetInstance = node->byteOffset == -1 ? instance : nullptr;
    return true;
}

// Tries the special cases first and ends with the type tree lookup. The outputs are cleared at the
// start because the special cases fill in just what they need, and targetInstance stays null for
// them.
bool LegacyCurveBinder::ResolveAttribute(int classID, Object& target, const char* attribute, void*& targetAddress,
                                         uint32_t& kindWord, ScriptingObjectPtr& targetInstance)
{
    targetAddress = nullptr;
    kindWord = kBoundCurveNone;
    targetInstance = nullptr;
    if (classID == GameObject::kClassID && std::strcmp(attribute, "m_IsActive") == 0)
    {
        targetAddress = &target;
        kindWord = kBoundCurveGameObjectActive;
        return true;
    }
    if (classID == Transform::kClassID)
    {
        // The binder writes the local values in place; the animation notifies the transforms once
        // per blend.
        Transform& transform = static_cast<Transform&>(target);
        // These comparisons take the whole vector or rotation. A name with a component, such as
        // "m_LocalPosition.x", does not match and goes on to the general lookup.
        if (std::strcmp(attribute, "m_LocalPosition") == 0)
        {
            targetAddress = const_cast<Vector3f*>(&transform.GetLocalPosition());
            kindWord = kBoundCurveLocalPosition;
            return true;
        }
        if (std::strcmp(attribute, "m_LocalRotation") == 0)
        {
            targetAddress = const_cast<Quaternionf*>(&transform.GetLocalRotation());
            kindWord = kBoundCurveLocalRotation;
            return true;
        }
        if (std::strcmp(attribute, "m_LocalScale") == 0)
        {
            targetAddress = const_cast<Vector3f*>(&transform.GetLocalScale());
            kindWord = kBoundCurveLocalScale;
            return true;
        }
    }
    // The target here is the renderer that FindTarget chose, not a material. A failed parse ends
    // the search, as looking the name up in the renderer's own fields would be wrong.
    if (classID == Material::kClassID)
        return ResolveMaterialAttribute(attribute, targetAddress, kindWord);
    if (classID == SkinnedMeshRenderer::kClassID && StartsWith(attribute, kBlendShapePrefix))
    {
        // A missing mesh gives channel -1, as an unknown shape does, and the general lookup is
        // tried instead. The prefix has 11 characters, so "blendShape.Smile" is looked up as
        // "Smile".
        Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
        const int channel =
            mesh != nullptr ? GetBlendShapeChannelIndex(mesh->GetBlendShapeData(), attribute + sizeof(kBlendShapePrefix) - 1)
                            : -1;
        if (channel >= 0)
        {
            targetAddress = &target;
            kindWord = kBoundCurveBlendShape | (uint32_t(channel) << 4);
            return true;
        }
    }
    return ResolveGeneralAttribute(classID, target, attribute, targetAddress, kindWord, targetInstance);
}

Object* LegacyCurveBinder::FindTarget(const LegacyCurveKey& key, Transform& transform)
{
    GameObject* gameObject = transform.GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    // Materials are not components, so a material curve binds to the object's renderer, and the
    // slot within it comes from the attribute.
    if (key.classID == Material::kClassID)
        return gameObject->QueryComponentOfClass(Renderer::kClassID);
    if (key.classID == GameObject::kClassID)
        return gameObject;
    ScriptingClassPtr scriptClass = nullptr;
    // A script reference that no longer resolves gives a null class, and the curve then finds no
    // component.
    if (key.classID == MonoBehaviour::kClassID)
    {
        MonoScript* script = PPtr<MonoScript>(key.script);
        scriptClass = script != nullptr ? script->GetClass() : nullptr;
    }
    return FindComponentForBinding(*gameObject, key.classID, scriptClass);
}

// An empty path means the root itself; other paths are searched from it. `bound` is filled after
// each step has succeeded, so a failure leaves it as it was.
bool LegacyCurveBinder::BindCurve(const LegacyCurveKey& key, Transform& root, LegacyBoundCurve& bound)
{
    Transform* transform = key.path[0] == '\0' ? &root : root.Find(key.path);
    if (transform == nullptr)
        return false;
    Object* target = FindTarget(key, *transform);
    if (target == nullptr)
        return false;
    void* address;
    uint32_t kindWord;
    ScriptingObjectPtr instance;
    if (!ResolveAttribute(key.classID, *target, key.attribute, address, kindWord, instance))
        return false;
    bound.targetInstanceID = target->GetInstanceID();
    bound.targetAddress = address;
    bound.kindWord = kindWord;
    bound.targetObject = target;
    bound.targetInstance = instance;
    return true;
}

// Slot i belongs to key i, and a key that cannot be bound keeps an empty slot so that the indices
// still agree. The transform list and channel mask are rebuilt from nothing on each call.
void LegacyCurveBinder::BindCurveSet(const LegacyCurveKeySet& keys, Transform& root,
                                     dynamic_array<LegacyBoundCurve>& slots, dynamic_array<Transform*>& animatedTransforms,
                                     int& channelMask)
{
    slots.resize_initialized(size_t(keys.size()));
    animatedTransforms.clear();
    channelMask = 0;
    // The "animated" marks live only for this binding.
    std::unordered_set<Transform*> marked;
    keys.ForEach([&](const LegacyCurveKey& key, int index) {
        LegacyBoundCurve& bound = slots[size_t(index)];
        // Slots may still hold targets from an earlier binding, and BindCurve does not touch them
        // when it fails.
        bound.Reset();
        // BindCurve stands first in the condition so that it runs for each key; the rest of the
        // body concerns transforms that were bound.
        if (!BindCurve(key, root, bound) || key.classID != Transform::kClassID)
            return;
        marked.insert(static_cast<Transform*>(bound.targetObject));
        // Matching the start of the name covers both the whole value and a single component, so
        // "m_LocalPosition" and "m_LocalPosition.x" set the same flag.
        if (StartsWith(key.attribute, "m_LocalRotation"))
            channelMask |= ChangeRotation;
        else if (StartsWith(key.attribute, "m_LocalPosition"))
            channelMask |= ChangePosition;
        else if (StartsWith(key.attribute, "m_LocalScale"))
            channelMask |= ChangeScale;
    });
    // This has to follow the loop, since whether a transform is topmost is known only once the
    // marks of its ancestors are in place.
    CollectTopmostMarked(root, marked, animatedTransforms);
}
