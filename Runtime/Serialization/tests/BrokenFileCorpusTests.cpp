// A corpus of broken serialized files made from a valid one: every truncation, every word set to
// the values that break counts and ranges, and seeded random byte changes. Each is taken in and
// all its objects read, as the fuzz target does; none may crash or read out of bounds.
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Transfer/tests/LogCapture.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class BrokenFileCorpus : public PersistenceTest {
protected:
    // A file with a texture, a material referring into another file, a resource manager, an asset
    // with every field kind and a script component.
    std::vector<uint8_t> ValidFile()
    {
        TestTexture& texture = MakeInFile<TestTexture>("corpus.assets", 1);
        texture.SetName("Texture");
        texture.pixels = {1, 2, 3, 4, 5};
        TestMaterial& material = MakeInFile<TestMaterial>("corpus.assets", 2);
        material.shader = PPtr<Object>(IDOf("other.assets", 4));
        material.textures = {PPtr<Object>(&texture), PPtr<Object>(IDOf("other.assets", 5))};
        ResourceManager& resources = MakeInFile<ResourceManager>("corpus.assets", 3);
        resources.GetContainer().insert({"textures/one", PPtr<Object>(&texture)});
        resources.GetDependentAssets().push_back(ResourceManagerDependency{PPtr<Object>(&material), {PPtr<Object>(&texture)}});
        TestAsset& asset = MakeInFile<TestAsset>("corpus.assets", 4);
        asset.name = "asset";
        asset.values = {0.5f, 1.5f};
        asset.strong = PPtr<Object>(&material);
        TestScript& script = MakeInFile<TestScript>("corpus.assets", 6);
        script.first = 12;
        dynamic_array<Object*> objects;
        for (Object* object : std::vector<Object*>{&texture, &material, &resources, &asset, &script})
            objects.push_back(object);
        dynamic_array<uint8_t> bytes;
        EXPECT_TRUE(m_Manager->SerializeFile("corpus.assets", objects, bytes));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }

    static size_t Run(const std::vector<uint8_t>& bytes) { return ReadEveryObjectOfBytes(bytes.data(), bytes.size()); }
};

} // namespace

TEST_F(BrokenFileCorpus, TheValidFileReadsWhole)
{
    const std::vector<uint8_t> bytes = ValidFile();
    DestroyAllTestObjects();
    LogCapture log;
    EXPECT_EQ(5u, Run(bytes));
    EXPECT_TRUE(log.GetMessages().empty());
    // The reading manager was installed only while it lived.
    EXPECT_EQ(m_Manager, GetPersistentManagerPtr());
    EXPECT_EQ(m_Manager, GetPersistentManagerInterface());
}

TEST_F(BrokenFileCorpus, BrokenFilesNeverCrash)
{
    const std::vector<uint8_t> valid = ValidFile();
    DestroyAllTestObjects();
    LogCapture log;
    for (size_t length = 0; length < valid.size(); ++length)
    {
        Run(std::vector<uint8_t>(valid.begin(), valid.begin() + length));
        log.Clear();
    }
    const uint32_t words[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000, 20};
    for (size_t at = 0; at + 4 <= valid.size(); at += 2)
        for (uint32_t word : words)
        {
            std::vector<uint8_t> bytes = valid;
            std::memcpy(&bytes[at], &word, 4);
            Run(bytes);
            log.Clear();
        }
    // Seeded so that a failure reproduces.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 3000; ++i)
    {
        std::vector<uint8_t> bytes = valid;
        const int changes = 1 + int(next() % 4);
        for (int c = 0; c < changes; ++c)
            bytes[next() % bytes.size()] = uint8_t(next());
        Run(bytes);
        log.Clear();
    }
}
