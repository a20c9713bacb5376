// Type-name and field-name alias registries.
#include "Runtime/Serialization/NameAliases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills two process-wide alias registries and reads them back. Both tests clear them first and
// last, because entries would otherwise carry over into the next test. Type aliases live in a
// multimap, where equal keys keep the order they were registered in. Field aliases live in a map
// from a (class, current name) pair to a set of older names. The helper copies the values in one
// key's equal_range, so an unknown type name gives an empty vector.
std::vector<std::string> AliasesOf(const char* typeName)
{
    std::vector<std::string> values;
    auto range = GetTypeNameAliases()->equal_range(typeName);
    for (auto it = range.first; it != range.second; ++it)
        values.push_back(it->second);
    return values;
}

} // namespace

TEST(NameAliases, BuiltinTypeAliasesKeepEveryValueInRegistrationOrder)
{
    ClearNameAliases();
    RegisterBuiltinTypeAliases();
    EXPECT_EQ(31u, GetTypeNameAliases()->size());
    EXPECT_EQ(std::vector<std::string>({"PPtr<Texture2D>", "PPtr<Texture>"}), AliasesOf("PPtr<FileTexture>"));
    EXPECT_EQ(std::vector<std::string>({"GUIStyle", "RectOffset", "GUIStyleState"}), AliasesOf("Generic Mono"));
    // Keys are compared as text, not as pointers.
    std::string key = "Vector3f";
    EXPECT_EQ(std::vector<std::string>({"Vector2f", "Vector4f"}), AliasesOf(key.c_str()));

    // A repeated pair is stored twice, not merged, so the key ends up with two equal values.
    RegisterTypeNameAlias("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterTypeNameAlias("PPtr<LodMesh>", "PPtr<Mesh>");
    EXPECT_EQ(2u, AliasesOf("PPtr<LodMesh>").size());
    ClearNameAliases();
    EXPECT_TRUE(GetTypeNameAliases()->empty());
}

TEST(NameAliases, FieldAliasesAreSetsUnderTheClassAndCurrentName)
{
    ClearNameAliases();
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldNameAlias("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterFieldNameAlias("MeshFilter", "m_LodMesh", "m_Mesh");
    // The std::string holds the same text at another address, so this repeat merges only if the
    // set compares characters.
    std::string older = "m_LodMesh";
    RegisterFieldNameAlias("MeshFilter", older.c_str(), "m_Mesh");
    RegisterFieldNameAlias("MeshFilter", "m_OldMesh", "m_Mesh");

    const FieldNameAliasMap& fields = *GetFieldNameAliases();
    // Five registrations leave three keys, since the three MeshFilter calls share (MeshFilter,
    // m_Mesh).
    EXPECT_EQ(3u, fields.size());
    auto meshFilter = fields.find(std::make_pair("MeshFilter", "m_Mesh"));
    ASSERT_NE(fields.end(), meshFilter);
    std::vector<std::string> names(meshFilter->second.begin(), meshFilter->second.end());
    EXPECT_EQ(std::vector<std::string>({"m_LodMesh", "m_OldMesh"}), names);
    EXPECT_EQ(1u, fields.at(std::make_pair("SkinnedMeshRenderer", "m_Mesh")).size());
    ClearNameAliases();
    EXPECT_TRUE(GetFieldNameAliases()->empty());
}
