// The built-in resource table and its lookups.
#include "Runtime/Serialization/BuiltinResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {

BuiltinResourceManager* s_BuiltinResourceManager;
bool s_BuiltinResourcesInitialized;

void CreateBuiltinResourceManager()
{
    s_BuiltinResourceManager = ORVEL_NEW(BuiltinResourceManager, kMemResource)();
}

void DestroyBuiltinResourceManager()
{
    ORVEL_DELETE(s_BuiltinResourceManager, kMemResource);
    s_BuiltinResourceManager = nullptr;
    s_BuiltinResourcesInitialized = false;
}

struct BuiltinResourceEntry {
    int32_t localID;
    const char* name;
    const char* className;
};

const BuiltinResourceEntry kBuiltinResources[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
};

// The default GUI skin's textures, local IDs 11001 to 11026 in this order.
const char* const kGUISkinTextures[] = {
    "GameSkin/box.png",
    "GameSkin/button active.png",
    "GameSkin/button hover.png",
    "GameSkin/button on hover.png",
    "GameSkin/button on.png",
    "GameSkin/button.png",
    "GameSkin/horizontal scrollbar thumb.png",
    "GameSkin/horizontal scrollbar.png",
    "GameSkin/horizontalslider.png",
    "GameSkin/slider thumb active.png",
    "GameSkin/slider thumb.png",
    "GameSkin/slidert humb hover.png",
    "GameSkin/toggle active.png",
    "GameSkin/toggle hover.png",
    "GameSkin/toggle on hover.png",
    "GameSkin/toggle on.png",
    "GameSkin/toggle on active.png",
    "GameSkin/toggle.png",
    "GameSkin/vertical scrollbar thumb.png",
    "GameSkin/vertical scrollbar.png",
    "GameSkin/verticalslider.png",
    "GameSkin/window on.png",
    "GameSkin/window.png",
    "GameSkin/textfield.png",
    "GameSkin/textfield on.png",
    "GameSkin/textfield hover.png",
};
const int32_t kFirstGUISkinTextureID = 11001;

const BuiltinResourceEntry kBuiltinScripts[] = {
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};

bool ByNameThenClass(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
{
    const int order = std::strcmp(a.name, b.name);
    if (order != 0)
        return order < 0;
    return a.classID < b.classID;
}

} // namespace

ORVEL_RUNTIME_CALLBACKS(BuiltinResourceManager, CreateBuiltinResourceManager, DestroyBuiltinResourceManager, 0);

const char* const BuiltinResourceManager::kDefaultResourcesPath = "Library/orvel default resources";

void BuiltinResourceManager::RegisterResource(int32_t localID, const char* name, const char* className)
{
    Resource resource;
    resource.name = name;
    resource.classID = Object::StringToClassID(className);
    resource.localID = localID;
    PersistentManager* manager = GetPersistentManagerPtr();
    resource.instanceID = manager != nullptr ? manager->InstanceIDForPathAndLocalID(m_ResourcePath, localID) : 0;
    m_Resources.push_back(resource);
}

void BuiltinResourceManager::SortResources()
{
    std::stable_sort(m_Resources.begin(), m_Resources.end(), ByNameThenClass);
}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = kDefaultResourcesPath;
    m_Ready = true;
    for (const BuiltinResourceEntry& entry : kBuiltinResources)
        RegisterResource(entry.localID, entry.name, entry.className);
    for (size_t i = 0; i < sizeof(kGUISkinTextures) / sizeof(kGUISkinTextures[0]); ++i)
        RegisterResource(kFirstGUISkinTextureID + int32_t(i), kGUISkinTextures[i], "Texture2D");
    for (const BuiltinResourceEntry& entry : kBuiltinScripts)
        RegisterResource(entry.localID, entry.name, entry.className);
    SortResources();
}

Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    if (!m_Ready && std::strcmp(name, "Internal-Halo.shader") != 0 && std::strcmp(name, "Internal-GUITexture.shader") != 0 &&
        std::strcmp(name, "Normal-Diffuse.shader") != 0)
        return nullptr;
    Resource probe;
    probe.name = name;
    probe.classID = classID;
    std::vector<Resource>::iterator found =
        std::lower_bound(m_Resources.begin(), m_Resources.end(), probe, ByNameThenClass);
    if (found == m_Resources.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;
    std::map<int32_t, Generator>::const_iterator generator = m_Generators.find(found->localID);
    if (generator != m_Generators.end())
    {
        if (found->instanceID != 0)
            if (Object* made = PPtr<Object>(found->instanceID))
                if (made->IsDerivedFrom(classID))
                    return made;
        // Made without the file; without a persistent manager the object gets an ID of its own,
        // kept in the entry so that the next request finds it.
        Object* made = Object::Produce(classID, found->instanceID, kMemResource, kCreateObjectDefault);
        if (made == nullptr)
            return nullptr;
        generator->second(*made);
        found->instanceID = made->GetInstanceID();
        return made;
    }
    if (m_ResourceFileMissing)
        return nullptr;
    Object* object = PPtr<Object>(found->instanceID);
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    if (!ResourceFileOpens()) {
        m_ResourceFileMissing = true;
        PersistentManager* manager = GetPersistentManagerPtr();
        const EngineString file = manager != nullptr ? manager->ResolvePath(m_ResourcePath) : m_ResourcePath;
        ErrorString((EngineString("The built-in resources file ") + file + " (" + m_ResourcePath +
                     ") is missing or cannot be read: no built-in shader, font or skin can load (first asked for: " +
                     name + ")").c_str());
        return nullptr;
    }
    if (m_ReportedNames.insert(name).second)
        ErrorString((EngineString("The resource ") + name + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

bool BuiltinResourceManager::IsResourceFileMissingForData() const
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return m_ResourceFileMissing && manager != nullptr && manager->IsReferredToByOpenedFile(m_ResourcePath);
}

bool BuiltinResourceManager::ResourceFileOpens()
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return false;
    manager->Lock();
    const bool opens = manager->GetSerializedFile(m_ResourcePath) != nullptr;
    manager->Unlock();
    return opens;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    return *s_BuiltinResourceManager;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceManager().InitializeResources();
    s_BuiltinResourcesInitialized = true;
}

bool AreBuiltinResourcesInitialized()
{
    return s_BuiltinResourcesInitialized;
}
