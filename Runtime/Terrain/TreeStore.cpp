// Tree prototypes' run-time records and the repair of the instance list.
#include "Runtime/Terrain/TreeStore.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"

namespace {
// Turns a terrain's tree prototypes into run-time records with material copies and crown measures,
// and cleans up the instance list. RebuildPrototypes replaces the records, one per source
// prototype in the same order, so an instance's index fits both lists. InitFromPrefab fills a
// record and calls InitMaterial for its materials. A prefab that fails leaves a record with empty
// material lists, not a gap in the order. Pointers from GetPrototypeOf are valid only until the
// next rebuild.
void DestroyMaterials(std::vector<Material*>& materials)
{
    for (Material*& material : materials)
    {
        DestroySingleObject(material);
        material = nullptr;
    }
}
}  // namespace

// The record owns only its material copies; the mesh and the prefab are left alone.
TreeRuntimePrototype::~TreeRuntimePrototype()
{
    DestroyMaterials(atlasMaterials);
    DestroyMaterials(materials);
}

// Expects a fresh record: an early return leaves the material lists untouched, and empty lists
// mean there is nothing to draw.
void TreeRuntimePrototype::InitFromPrefab(const TreePrototype& source, float sourceBendFactor, TerrainData& owner)
{
    prefab = source.prefab;
    GameObject* gameObject = prefab;
    if (gameObject == nullptr)
    {
        const EngineString message = FormatString(
            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the %s asset "
            "in a scene and make it reference only tree prefabs that exist.",
            owner.GetName());
        ErrorStringObject(message.c_str(), &owner);
        return;
    }
    MeshFilter* filter = gameObject->QueryComponent<MeshFilter>();
    Renderer* renderer = gameObject->QueryComponent<Renderer>();
    Mesh* sharedMesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMeshPPtr()) : nullptr;
    const std::string prefabName = gameObject->GetName();
    if (sharedMesh == nullptr || renderer == nullptr)
    {
        const std::string message =
            "The tree " + prefabName + " couldn't be instanced because the prefab contains no valid mesh renderer";
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeScriptWarning, gameObject);
        return;
    }
    mesh = filter->GetSharedMeshPPtr();
    const int materialCount = renderer->GetMaterialCount();
    // All materials are checked before a list is sized, so a missing one leaves no half-filled
    // lists. The mesh is already set by then, so a mesh alone does not prove a usable record.
    for (int i = 0; i < materialCount; ++i)
        if (static_cast<Material*>(renderer->GetMaterialPPtr(i)) == nullptr)
        {
            const std::string message =
                "The tree " + prefabName + " couldn't be instanced because one of the materials is missing";
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeScriptWarning, gameObject);
            return;
        }
    // The four lists share the material's index and need their size first, because InitMaterial
    // ignores an index outside them.
    atlasMaterials.assign(size_t(materialCount), nullptr);
    materials.assign(size_t(materialCount), nullptr);
    baseColors.assign(size_t(materialCount), ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    halfOverCutoff.assign(size_t(materialCount), 0.0f);
    for (int i = 0; i < materialCount; ++i)
    {
        Material* material = renderer->GetMaterialPPtr(i);
        // A false result only warns: the record stays in use, and an atlas copy that was made
        // keeps its original shader.
        if (!InitMaterial(i, *material))
        {
            const std::string message = "The tree " + prefabName +
                                        " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                                        "will not work correctly.";
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeScriptWarning, gameObject);
        }
    }
    bounds = sharedMesh->GetBounds();
    const Vector3f& centre = bounds.GetCenter();
    const Vector3f& extent = bounds.GetExtent();
    topHeight = centre.y + extent.y;
    boxHeight = 2.0f * extent.y;
    // The farthest reach from the vertical axis through the mesh origin, not half the box: x from
    // -1 to 5 with a narrower z gives 5. The crown width is then 9.5, and a height of 19 gives
    // aspect 0.5.
    const float radius = std::max(std::max(std::fabs(centre.x - extent.x), std::fabs(centre.x + extent.x)),
                                  std::max(std::fabs(centre.z - extent.z), std::fabs(centre.z + extent.z)));
    crownWidth = 1.9f * radius;
    crownAspect = crownWidth / boxHeight;
    bendFactor = sourceBendFactor;
}

// Can run again for the same index, as the earlier copies are destroyed before they are replaced.
// An index outside the lists counts as success and changes nothing.
bool TreeRuntimePrototype::InitMaterial(int index, Material& material)
{
    if (index < 0 || size_t(index) >= materials.size())
        return true;
    const FastPropertyName colorName("_Color");
    const FastPropertyName cutoffName("_Cutoff");
    baseColors[size_t(index)] =
        material.HasProperty(colorName) ? material.GetColor(colorName) : ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // The factor that brings the cutoff to one half: 0.25 gives 2, 0.5 gives 1. A material without
    // a cutoff keeps 1.
    halfOverCutoff[size_t(index)] = 1.0f;
    if (material.HasProperty(cutoffName))
        halfOverCutoff[size_t(index)] = 0.5f / material.GetFloat(cutoffName);
    DestroySingleObject(materials[size_t(index)]);
    // This copy keeps the prefab's shader, while the atlas copy below switches to the billboard
    // shader. Changes to either leave the prefab's own material as it was.
    materials[size_t(index)] = Material::CreateMaterialCopy(material, kHideAndDontSaveHideFlags);
    DestroySingleObject(atlasMaterials[size_t(index)]);
    Material* atlas = Material::CreateMaterialCopy(material, kHideAndDontSaveHideFlags);
    atlasMaterials[size_t(index)] = atlas;
    Shader* shader = atlas != nullptr ? atlas->GetShader() : nullptr;
    Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    if (billboard == nullptr)
        return false;
    atlas->SetShader(billboard);
    return true;
}

TreeStore::~TreeStore()
{
    DestroyPrototypes();
}

void TreeStore::DestroyPrototypes()
{
    for (TreeRuntimePrototype* prototype : m_Prototypes)
        ORVEL_DELETE(prototype, kMemTerrain);
    m_Prototypes.clear();
}

void TreeStore::RebuildPrototypes()
{
    DestroyPrototypes();
    m_Prototypes.reserve(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes.push_back(ORVEL_NEW(TreeRuntimePrototype, kMemTerrain)());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        m_Prototypes[i]->InitFromPrefab(m_TreePrototypes[i], m_TreePrototypes[i].bendFactor, *m_Owner);
    // Sent last, when the new records are complete. Pointers to the old records are already
    // dangling at this point.
    m_Owner->NotifyUsers(kTerrainChangedTreePrototypes);
}

const TreeRuntimePrototype* TreeStore::GetPrototypeOf(const TreeInstance& instance) const
{
    // Before the first rebuild the list is empty, so any index gives null.
    if (instance.index < 0 || size_t(instance.index) >= m_Prototypes.size())
        return nullptr;
    return m_Prototypes[size_t(instance.index)];
}

// Compacts the list in place and keeps the order: indices 0, 7, 1 with two prototypes leave 0, 1.
// Later instances move down, so a partition built before a removal holds stale indices. The check
// uses the source prototypes and so does not depend on a rebuild.
void TreeStore::RepairInstances()
{
    // A set, so many trees with the same bad index cause a single message.
    std::set<int> removed;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance& instance = m_Instances[i];
        Vector3f& p = instance.position;
        p.x = std::min(std::max(p.x, 0.0f), 1.0f);
        p.y = std::min(std::max(p.y, 0.0f), 1.0f);
        p.z = std::min(std::max(p.z, 0.0f), 1.0f);
        if (instance.index < 0 || size_t(instance.index) >= m_TreePrototypes.size())
        {
            removed.insert(instance.index);
            continue;
        }
        if (kept != i)
            m_Instances[kept] = instance;
        ++kept;
    }
    m_Instances.resize(kept);
    for (int index : removed)
    {
        const EngineString message = FormatString("Tree removed: invalid prototype index %d", index);
        ErrorString(message.c_str());
    }
}
