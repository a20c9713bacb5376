// The legacy curve binder: turns curve keys into writable targets below a root transform
// (transform channels, float and bool fields of components and scripts found through type trees,
// blend-shape weights, a game object's active state, material properties of a renderer) and
// writes sampled floats into them. Binding failures are silent: the slot stays unbound. Script
// fields are written inside the behaviour's managed instance, which is sound only because the
// runtime's collector never moves objects. One binder per process; main thread only, no lock.
#pragma once

#include "Runtime/Animation/LegacyCurveKey.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <map>

class GameObject;
class Object;
class Transform;
class TypeTree;

/// A float curve's value as a Boolean property: true outside [-0.001, 0.001].
inline bool CurveValueIsTrue(float value) { return value > 0.001f || value < -0.001f; }

/// Bits 0-3 of a bound curve's kind word.
enum LegacyBoundCurveKind {
    kBoundCurveNone = 0,
    kBoundCurveLocalPosition = 1,
    kBoundCurveLocalRotation = 2,
    kBoundCurveLocalScale = 3,
    kBoundCurveFloatField = 5,
    kBoundCurveBoolField = 6,
    kBoundCurveBlendShape = 7,
    kBoundCurveGameObjectActive = 8,
    kBoundCurveMaterialReference = 9,
    kBoundCurveSpriteReference = 10,
    kBoundCurveMaterialFloat = 11,
    kBoundCurveMaterialColorComponent = 12,
    kBoundCurveMaterialTextureScaleOffset = 13
};

/// One bound slot of an animation: where a curve's value goes.
struct LegacyBoundCurve {
    int32_t targetInstanceID = 0;
    /// The value inside the target; for the material kinds (11-13) the material slot index.
    void* targetAddress = nullptr;
    /// Kind in bits 0-3; kind 7: channel index in bits 4-31; kinds 11-13: shader property ID in
    /// bits 4-27 and component (kinds 12, 13) in bits 28-31.
    uint32_t kindWord = 0;
    /// The animation's own cache of which of its active states drive the slot.
    int32_t stateMask = 0;
    Object* targetObject = nullptr;
    /// For a script field the managed instance the address lies in: a behaviour that got another
    /// instance no longer holds the address. Null otherwise.
    ScriptingObjectPtr targetInstance = nullptr;

    int GetKind() const { return int(kindWord & 0xFu); }
    bool IsTransformKind() const { return GetKind() >= kBoundCurveLocalPosition && GetKind() <= kBoundCurveLocalScale; }
    /// Forgets the target; the state mask is left alone.
    void Reset();
    /// Whether the target still lives as what was bound (an unbound slot is valid).
    bool IsTargetAlive() const;
    /// Writes one sampled float; true when a value was written. Bools and the active state take
    /// any value outside [-0.001, 0.001] as true; a material slot outside the renderer's
    /// material count writes nothing.
    bool SetFloat(float value) const;
    /// Writes a sampled object reference into an object-reference field (kinds 9 and 10): an
    /// instance ID of a material (9) or a sprite (10), or 0 for none. True when the field took
    /// another value; an ID of an object of another class, or of none, writes nothing.
    bool SetObjectReference(int32_t instanceID) const;
    /// Whether the slot takes object references (kinds 9 and 10) rather than floats.
    bool IsObjectReferenceKind() const
    {
        return GetKind() == kBoundCurveMaterialReference || GetKind() == kBoundCurveSpriteReference;
    }
    /// After a field was written behind its component's back (kinds 5 and 6): the component's
    /// after-load operation with the animation mode.
    void NotifyWritten() const;
};

class LegacyCurveBinder {
public:
    LegacyCurveBinder() = default;
    ~LegacyCurveBinder();
    LegacyCurveBinder(const LegacyCurveBinder&) = delete;
    LegacyCurveBinder& operator=(const LegacyCurveBinder&) = delete;

    /// The target of `attribute` on `target` (an object of class `classID`, the renderer for
    /// materials); true when it has a kind.
    bool ResolveAttribute(int classID, Object& target, const char* attribute, void*& targetAddress, uint32_t& kindWord,
                          ScriptingObjectPtr& targetInstance);
    /// The key's target below `root`; fills the slot's target, address and kind on success.
    bool BindCurve(const LegacyCurveKey& key, Transform& root, LegacyBoundCurve& bound);
    /// Binds every key of the set into `slots` (one per key, at its slot index), fills
    /// `animatedTransforms` with the topmost transforms that transform keys bound to, in
    /// hierarchy order, and `channelMask` with their channels (1 position, 2 rotation, 8 scale).
    void BindCurveSet(const LegacyCurveKeySet& keys, Transform& root, dynamic_array<LegacyBoundCurve>& slots,
                      dynamic_array<Transform*>& animatedTransforms, int& channelMask);

private:
    /// The object the key animates on the game object of `transform`, or null.
    Object* FindTarget(const LegacyCurveKey& key, Transform& transform);
    bool ResolveGeneralAttribute(int classID, Object& target, const char* attribute, void*& targetAddress,
                                 uint32_t& kindWord, ScriptingObjectPtr& targetInstance);
    /// The cached tree of a native class, made from `target` on first need.
    const TypeTree* GetNativeTypeTree(int classID, Object& target);

    std::map<int, TypeTree*> m_TypeTrees;
};

/// The process-wide binder, made at start-up and destroyed at shut-down.
LegacyCurveBinder& GetLegacyCurveBinder();

/// The component of `gameObject` that a curve of `classID` animates: for script curves (class
/// 114) the first behaviour whose script class is `scriptClass` or derives from it (none without
/// a script class); else the first component of the class or a derived one.
Object* FindComponentForBinding(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass);
