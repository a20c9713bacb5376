// The alias registries, created and deleted through the start-up callbacks. Registration runs on
// the main thread during start-up.
#include "Runtime/Serialization/NameAliases.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"

namespace {

struct NameAliasRegistry
{
    TypeNameAliasMap typeNames;
    FieldNameAliasMap fieldNames;
};

NameAliasRegistry* s_Registry = nullptr;

void CreateNameAliasRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = ORVEL_NEW(NameAliasRegistry, kMemSerialization)();
}

void DestroyNameAliasRegistry()
{
    ORVEL_DELETE(s_Registry, kMemSerialization);
    s_Registry = nullptr;
}

// A registration made before the start-up callbacks ran creates the registry then.
NameAliasRegistry* Registry()
{
    CreateNameAliasRegistry();
    return s_Registry;
}

const char* const kBuiltinTypeAliases[][2] = {
    {"PPtr<TransformComponent>", "PPtr<Transform>"},
    {"PPtr<FileTexture>", "PPtr<Texture2D>"},
    {"PPtr<FileTexture>", "PPtr<Texture>"},
    {"PPtr<Animation>", "PPtr<AnimationClip>"},
    {"PPtr<GOComponent>", "PPtr<Component>"},
    {"PPtr<Script>", "PPtr<TextAsset>"},
    {"UniqueIdentifier", "GUID"},
    {"Vector3f", "Vector2f"},
    {"Vector3f", "Vector4f"},
    {"vector_set", "set"},
    {"vector_map", "map"},
    {"map", "vector"},
    {"set", "vector"},
    {"list", "vector"},
    {"deque", "vector"},
    {"dynamic_array", "vector"},
    {"TypelessData", "dynamic_array"},
    {"tricky_vector", "vector"},
    {"PPtr<DataTemplate>", "PPtr<Prefab>"},
    {"PPtr<EditorExtension>", "PPtr<Object>"},
    {"GUIStyle", "vector"},
    {"Generic Mono", "GUIStyle"},
    {"Generic Mono", "RectOffset"},
    {"Generic Mono", "GUIStyleState"},
    {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
    {"PPtr<$Font>", "PPtr<Font>"},
    {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
    {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
    {"AvatarSkeletonMaskElement", "TransformMaskElement"},
    {"HumanLayerConstant", "LayerConstant"},
    {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
};

} // namespace

ORVEL_RUNTIME_CALLBACKS(NameAliasRegistry, CreateNameAliasRegistry, DestroyNameAliasRegistry, 0);

void RegisterTypeNameAlias(const char* typeName, const char* otherTypeName)
{
    NameAliasRegistry* registry = Registry();
    if (registry)
        registry->typeNames.emplace(typeName, otherTypeName);
}

void RegisterFieldNameAlias(const char* className, const char* olderFieldName, const char* currentFieldName)
{
    NameAliasRegistry* registry = Registry();
    if (registry)
        registry->fieldNames[std::make_pair(className, currentFieldName)].insert(olderFieldName);
}

void RegisterBuiltinTypeAliases()
{
    for (const auto& alias : kBuiltinTypeAliases)
        RegisterTypeNameAlias(alias[0], alias[1]);
}

void ClearNameAliases()
{
    if (s_Registry == nullptr)
        return;
    s_Registry->typeNames.clear();
    s_Registry->fieldNames.clear();
}

const TypeNameAliasMap* GetTypeNameAliases()
{
    return s_Registry ? &s_Registry->typeNames : nullptr;
}

const FieldNameAliasMap* GetFieldNameAliases()
{
    return s_Registry ? &s_Registry->fieldNames : nullptr;
}
