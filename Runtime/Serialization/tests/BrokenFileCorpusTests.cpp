// The corpus of broken serialized files made from a valid one (ForEachBrokenFile: every
// truncation, every word set to values that break counts and ranges, seeded random byte
// changes). Each is taken in and all its objects read, as the fuzz target does; none may crash
// or read out of bounds, a refused file says so and yields no object, an object the file names
// but that is not read is reported, and no object outlives the reading.
#include "Runtime/Serialization/ResourceManager.h"
#include "Runtime/Serialization/tests/PersistenceTestSupport.h"
#include "Runtime/Serialization/tests/SerializedFileFuzzBody.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

int LiveObjectCount()
{
    return Object::FindObjectsOfClass(Object::kClassID, nullptr, false);
}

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

    static SerializedBytesReading Run(const std::vector<uint8_t>& bytes)
    {
        return ReadEveryObjectOfSerializedBytes(bytes.data(), bytes.size());
    }
};

// What became of the inputs of one kind of damage.
struct Outcomes {
    int refused = 0;
    int readWithErrors = 0;
    int readClean = 0;
};

// Reads one damaged input and checks what every input must give; counts its outcome.
void ReadDamaged(const std::vector<uint8_t>& bytes, const std::string& what, LogCapture& log, Outcomes& outcomes)
{
    SCOPED_TRACE(what);
    log.Clear();
    const SerializedBytesReading reading = ReadEveryObjectOfSerializedBytes(bytes.data(), bytes.size());
    const bool logged = log.Count() != 0;
    EXPECT_EQ(0, LiveObjectCount()) << "objects outlived the reading";
    EXPECT_LE(reading.read, reading.listed);
    if (!reading.taken)
    {
        EXPECT_TRUE(logged) << "a refused file is reported";
        ++outcomes.refused;
    }
    else
    {
        EXPECT_TRUE(reading.read == reading.listed || logged)
            << reading.listed - reading.read << " of " << reading.listed << " objects vanished without an error";
        ++(logged ? outcomes.readWithErrors : outcomes.readClean);
    }
}

} // namespace

TEST_F(BrokenFileCorpus, TheValidFileReadsWhole)
{
    const std::vector<uint8_t> bytes = ValidFile();
    DestroyAllTestObjects();
    LogCapture log;
    const SerializedBytesReading reading = Run(bytes);
    EXPECT_TRUE(reading.taken);
    EXPECT_EQ(5u, reading.listed);
    EXPECT_EQ(5u, reading.read);
    EXPECT_EQ(0, LiveObjectCount());
    EXPECT_TRUE(log.GetMessages().empty());
    // The reading manager was installed only while it lived.
    EXPECT_EQ(m_Manager, GetPersistentManagerPtr());
    EXPECT_EQ(m_Manager, GetPersistentManagerInterface());
}

TEST_F(BrokenFileCorpus, EveryTruncationIsRefusedAsCorrupted)
{
    const std::vector<uint8_t> valid = ValidFile();
    DestroyAllTestObjects();
    LogCapture log;
    size_t truncations = 0;
    ForEachBrokenFile(valid, [&](const std::vector<uint8_t>& bytes, BrokenFileDamage damage, const std::string& what) {
        if (damage != kBrokenFileTruncated)
            return;
        SCOPED_TRACE(what);
        ++truncations;
        log.Clear();
        const SerializedBytesReading reading = Run(bytes);
        EXPECT_FALSE(reading.taken);
        EXPECT_EQ(0u, reading.read);
        EXPECT_EQ(0, LiveObjectCount());
        EXPECT_EQ(std::vector<std::string>{"Failed to read file 'none' because it is corrupted."}, log.GetMessages());
    });
    EXPECT_EQ(valid.size(), truncations);
}

TEST_F(BrokenFileCorpus, DamagedFilesAreRefusedOrReadWithTheirLossesReported)
{
    const std::vector<uint8_t> valid = ValidFile();
    DestroyAllTestObjects();
    LogCapture log;
    Outcomes words;
    Outcomes random;
    ForEachBrokenFile(valid, [&](const std::vector<uint8_t>& bytes, BrokenFileDamage damage, const std::string& what) {
        if (damage != kBrokenFileTruncated)
            ReadDamaged(bytes, what, log, damage == kBrokenFileWordSet ? words : random);
    });
    // The damage reaches the header and table checks, the object reads and data they can not tell
    // from valid values.
    for (const Outcomes& outcomes : {words, random})
    {
        EXPECT_LT(0, outcomes.refused);
        EXPECT_LT(0, outcomes.readWithErrors);
        EXPECT_LT(0, outcomes.readClean);
    }
    EXPECT_EQ(3000, random.refused + random.readWithErrors + random.readClean);
}
