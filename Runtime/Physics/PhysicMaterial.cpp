// Physic materials: fields, their kit material and its anisotropy.
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>

#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSerialization.h"
#include "Runtime/Serialization/NameAliases.h"

namespace {
const float kDefaultPhysicMaterialFriction = 0.4f;
/// A friction direction shorter than this means no anisotropic friction.
const float kMinimumAnisotropyLength = 0.1f;
}  // namespace

// The index starts at -1 and the kit pointer at null; both change only once a scene exists and
// AwakeAfterLoad or AttachKitMaterial runs.
PhysicMaterial::PhysicMaterial(MemoryLabel label)
    : NamedObject(label),
      m_FrictionCombine(0),
      m_BounceCombine(0),
      m_DynamicFriction(kDefaultPhysicMaterialFriction),
      m_StaticFriction(kDefaultPhysicMaterialFriction),
      m_Bounciness(0.0f),
      m_DynamicFriction2(0.0f),
      m_StaticFriction2(0.0f),
      m_MaterialIndex(-1),
      m_Material(nullptr)
{
}

// CleanupBeforeDelete may have released the kit material already; the second call then finds a
// null pointer and returns.
PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    // The names are the stored format, so renaming one needs an alias like the one
    // InitializeClass_PhysicMaterial registers. Reading fills the fields only; AwakeAfterLoad
    // carries them to the kit.
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kMetaSimpleEditorField);
    transfer.Transfer(m_StaticFriction, "staticFriction", kMetaSimpleEditorField);
    transfer.Transfer(m_Bounciness, "bounciness", kMetaSimpleEditorField);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

// Resets the fields alone: the kit material keeps its old values until the next AwakeAfterLoad.
void PhysicMaterial::Reset()
{
    Super::Reset();
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = kDefaultPhysicMaterialFriction;
    m_StaticFriction = kDefaultPhysicMaterialFriction;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

// The second-direction frictions are filled in but have no effect yet, because flags is 0 and the
// direction is a placeholder; ApplyAnisotropy has to follow. A bounciness of 1.5 gives restitution
// 1, and -0.2 gives 0.
NxMaterialDesc PhysicMaterial::BuildDescription() const
{
    NxMaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // NaN reaches the kit as 0.
    desc.restitution = m_Bounciness > 0.0f ? std::min(m_Bounciness, 1.0f) : 0.0f;
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    desc.flags = 0;
    // The cast does no range check: a mode of -1 reaches the kit as 4294967295.
    desc.frictionCombineMode = uint32_t(m_FrictionCombine);
    desc.restitutionCombineMode = uint32_t(m_BounceCombine);
    desc.spring = nullptr;
    return desc;
}

// Without a main scene the fields stay as loaded and no kit material is made. An existing kit
// material is reloaded in place, so m_MaterialIndex, which shapes refer to, stays the same.
void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NxScene* scene = GetMainScene();
    if (scene == nullptr)
        return;
    NxMaterialDesc desc = BuildDescription();
    if (m_Material != nullptr)
        m_Material->loadFromDesc(desc);
    else
    {
        m_Material = scene->createMaterial(desc);
        if (m_Material == nullptr)
        {
            // The kit refused the values (a negative friction, an unknown combine mode): the
            // shapes use the scene's default material.
            ErrorString((std::string("Invalid physics material ") + GetName()).c_str());
            // m_Material stays null here, so the next AwakeAfterLoad tries the creation again with
            // the fields of that time.
            m_MaterialIndex = 0;
            return;
        }
        m_MaterialIndex = m_Material->getMaterialIndex();
    }
    // Each load brings flags of 0 from the description, so anisotropy must be set again
    // afterwards. It also has to precede the copy below, which takes direction and flags from the
    // kit material.
    ApplyAnisotropy();

    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetCachedDefaultMaterial() == this)
        CopyToSceneDefault();
}

void PhysicMaterial::ApplyAnisotropy()
{
    if (m_Material == nullptr)
        return;
    // The negated test sends a NaN length to the isotropic branch too. A direction of (0.05, 0, 0)
    // switches anisotropy off, while (0, 0, 2) switches it on with the unit direction (0, 0, 1).
    if (!(Magnitude(m_FrictionDirection2) >= kMinimumAnisotropyLength))
    {
        m_Material->setDirOfAnisotropy(Vector3f(0.0f, 0.0f, 0.0f));
        // Only the anisotropy bit is cleared; the material's other flags survive.
        m_Material->setFlags(m_Material->getFlags() & ~uint32_t(NX_MF_ANISOTROPIC));
    }
    else
    {
        m_Material->setDirOfAnisotropy(Normalize(m_FrictionDirection2));
        m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
    }
}

void PhysicMaterial::CopyToSceneDefault() const
{
    NxScene* scene = GetMainScene();
    if (scene == nullptr || m_Material == nullptr)
        return;
    NxMaterial* sceneDefault = scene->getMaterialFromIndex(0);
    if (sceneDefault == nullptr)
        return;
    // The values come from the kit material, not from the fields, so a setter's change shows up
    // here only after AwakeAfterLoad has loaded it.
    NxMaterialDesc desc;
    m_Material->saveToDesc(desc);
    sceneDefault->loadFromDesc(desc);
}

bool PhysicMaterial::CleanupBeforeDelete()
{
    ReleaseKitMaterial();
    Super::CleanupBeforeDelete();
    return true;
}

// Calls getScene on the material, so the kit object must still exist; when the scene is
// re-created, DetachKitMaterial drops the pointer instead. A material of another scene is
// forgotten without a release call. m_MaterialIndex is left as it was.
void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_Material == nullptr)
        return;
    if (NxScene* scene = GetMainScene())
        if (&m_Material->getScene() == scene)
            scene->releaseMaterial(*m_Material);
    m_Material = nullptr;
}

void InitializeClass_PhysicMaterial()
{
    RegisterFieldNameAlias("PhysicMaterial", "bouncyness", "bounciness");
}

void RegisterClass_PhysicMaterial()
{
    // The base class has to be known before a class derived from it; the check keeps it from being
    // registered twice.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(PhysicMaterial::kClassID, NamedObject::kClassID, "PhysicMaterial", sizeof(PhysicMaterial),
                          CreateObjectOfClass<PhysicMaterial>, false);
}
