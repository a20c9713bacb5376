// Named objects: their name, its sharing, and their field list run against a recording transfer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

namespace {
// Checks the name of a named object: its empty start, the memory it takes and under which label,
// and how it is read and written. Assets are made through Object::Produce under a chosen label,
// and the memory tests compare that label's used bytes before and after a change of name. The
// field list is run against a transfer that records its visits. TearDown destroys the objects a
// test leaves registered.
class NamedObjectTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProgramClassesForTests(); }
    void TearDown() override { DestroyAllRegisteredObjects(); }

    // Mesh (43) is a concrete NamedObject in the program's class list.
    NamedObject* NewAsset(MemoryLabel label = kMemBaseObject)
    {
        return static_cast<NamedObject*>(Object::Produce(43, 0, label, kCreateObjectDefault));
    }
};

// Records the fields a field list visits; on reading it supplies the given string.
class RecordingTransfer {
public:
    explicit RecordingTransfer(bool reading, std::string supplied = std::string())
        : m_Reading(reading), m_Supplied(std::move(supplied))
    {
    }
    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    void Transfer(EngineString& value, const char* name, uint32_t metaFlags)
    {
        // The visit is recorded before the value is replaced, so on reading the record shows what
        // the field list passed in, not what it received.
        visits.push_back(std::string(name) + " " + std::to_string(metaFlags) + " \"" + value + "\"");
        if (m_Reading)
            value = m_Supplied;
    }
    void Align() { visits.push_back("Align"); }

    std::vector<std::string> visits;

private:
    bool m_Reading;
    std::string m_Supplied;
};

// The total for the label's whole allocator, so a single figure says nothing; tests compare two
// readings with one change between them.
size_t UsedBytesUnder(MemoryLabel label)
{
    return GetMemoryManager().GetAllocator(label)->GetUsedBytes();
}
}

TEST_F(NamedObjectTest, ANewAssetHasTheEmptyNameAndNoBlock)
{
    NamedObject* asset = NewAsset();
    EXPECT_STREQ(asset->GetName(), "");
    EXPECT_EQ(asset->GetClassName(), "Mesh");
    EXPECT_TRUE(asset->IsDerivedFrom(NamedObject::kClassID));
}

TEST_F(NamedObjectTest, SettingTheSameNameTwiceKeepsOneBlock)
{
    NamedObject* asset = NewAsset();
    // Read after the asset was made, so the object's own memory is not counted as part of the
    // name.
    size_t before = UsedBytesUnder(kMemBaseObject);
    asset->SetName("Cube");
    size_t afterFirst = UsedBytesUnder(kMemBaseObject);
    EXPECT_GT(afterFirst, before);
    const char* text = asset->GetName();
    asset->SetName("Cube");
    // Comparing the pointers shows that the text was not even moved; equal used bytes alone would
    // also fit a block that was freed and allocated again.
    EXPECT_EQ(asset->GetName(), text);
    EXPECT_EQ(UsedBytesUnder(kMemBaseObject), afterFirst);

    asset->SetName("TextMesh");
    EXPECT_STREQ(asset->GetName(), "TextMesh");
    // Back to the figure from before the first name: the block of "Cube" is released, and
    // "TextMesh" takes no memory under this label.
    EXPECT_EQ(UsedBytesUnder(kMemBaseObject), before);
}

TEST_F(NamedObjectTest, TheNameIsChargedToTheObjectsLabel)
{
    NamedObject* asset = NewAsset(kMemResource);
    size_t before = UsedBytesUnder(kMemResource);
    asset->SetName("Texture Atlas");
    EXPECT_GT(UsedBytesUnder(kMemResource), before);
    DestroySingleObject(asset);
}

TEST_F(NamedObjectTest, FieldListWritesAndReadsMNameThenAligns)
{
    NamedObject* asset = NewAsset();
    asset->SetName("Plane");

    RecordingTransfer writer(false);
    asset->Transfer(writer);
    EXPECT_EQ(writer.visits, (std::vector<std::string>{"m_Name 1 \"Plane\"", "Align"}));

    RecordingTransfer reader(true, "Quad");
    asset->Transfer(reader);
    // The asset is still named "Plane" here, yet the transfer is handed an empty string: reading
    // starts from a fresh value and sets the name from the result.
    EXPECT_EQ(reader.visits, (std::vector<std::string>{"m_Name 1 \"\"", "Align"}));
    EXPECT_STREQ(asset->GetName(), "Quad");
}
