// A stored procedural material with its package and an output with baked texels, and every damaged
// copy of that file (the broken-file corpus the serialized-file fuzz target replays): each is read
// whole and written back without a fault, with a device that takes the uploads.
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/tests/SerializedFileFuzzBody.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

namespace {

using ProceduralBrokenFileTest = ProceduralFixture;

// Produces the valid file from which the damaged copies are derived: a package, a material and an
// output that refer to one another, serialized to memory and then destroyed. The test first reads
// the valid bytes as a baseline, then reads each damaged copy and checks after every one that no
// procedural object is left alive.
std::vector<uint8_t> StoredMaterialFile()
{
    PathNamePersistentManager manager(2);
    // Takes each instance ID from the manager for path "seed" and local IDs 1 to 3, so the objects
    // already have their place in that file when they are serialized.
    auto make = [&](int classID, int32_t pathID) {
        Object* object = Object::Produce(classID, manager.InstanceIDForPathAndLocalID("seed", pathID), kMemBaseObject,
                                         kCreateObjectDefault);
        object->Reset();
        object->SetIsPersistent(true);
        return object;
    };
    SubstanceArchive* package = static_cast<SubstanceArchive*>(make(SubstanceArchive::kClassID, 1));
    package->SetPackageBytes(TestPackage());
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(make(ProceduralMaterial::kClassID, 2));
    ProceduralTexture* output = static_cast<ProceduralTexture*>(make(ProceduralTexture::kClassID, 3));
    material->SetName("Bark");
    material->SetSubstancePackageReference(PPtr<SubstanceArchive>(package));
    material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(output));
    // An enumeration input puts strings and nested lists into the file, so damage can also land
    // inside those.
    SubstanceInput choice;
    choice.name = "pattern";
    choice.type = kSubstanceInputTypeEnumeration;
    choice.internalType = 4;
    choice.enumValues = {{3, "stripes"}, {7, "dots"}};
    choice.alteredTexturesUID = {100};
    material->GetInputs().push_back(choice);
    output->SetSubstanceMaterialReference(PPtr<ProceduralMaterial>(material));
    output->SetFormat(1);
    // Three mip levels at 4 bytes a pixel: 64 for 4x4, 16 for 2x2 and 4 for 1x1, 84 bytes in all.
    std::vector<uint8_t> texels(4 * 4 * 4 + 2 * 2 * 4 + 4, 0x80);
    output->SetBakedData(texels, TextureParameters{4, 4, 3, 4});
    dynamic_array<Object*> objects;
    objects.push_back(package);
    objects.push_back(material);
    objects.push_back(output);
    dynamic_array<uint8_t> bytes;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(manager.SerializeFile("seed", objects, bytes));
    // The originals must go before anything is read back, because the test expects a live count of
    // 0 after each read.
    for (Object* object : std::initializer_list<Object*>{material, output, package}) {
        object->SetIsPersistent(false);
        DestroySingleObject(object);
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Passes null for the result list and adds up the returned counts of the three classes.
int LiveProceduralObjects()
{
    int count = 0;
    for (int classID : {int(SubstanceArchive::kClassID), int(ProceduralMaterial::kClassID),
                        int(ProceduralTexture::kClassID)})
        count += Object::FindObjectsOfClass(classID, nullptr, false);
    return count;
}

TEST_F(ProceduralBrokenFileTest, EveryDamagedCopyOfAStoredMaterialReadsWithoutAFault)
{
    PixelRecordingGfxDevice* device = new PixelRecordingGfxDevice();
    SetGfxDevice(device);
    const std::vector<uint8_t> valid = StoredMaterialFile();
    // Stops the test here, as there would be nothing to damage.
    ASSERT_FALSE(valid.empty());
    {
        // The inner scope ends this capture before the one for the damaged copies begins.
        LogCapture log;
        const SerializedBytesReading reading = ReadEveryObjectOfSerializedBytes(valid.data(), valid.size());
        EXPECT_TRUE(reading.taken);
        // Package, material and output: the undamaged file must be read in full for the damaged
        // copies to mean anything.
        EXPECT_EQ(3u, reading.read);
        EXPECT_EQ(0, LiveProceduralObjects());
    }
    EXPECT_FALSE(device->uploads.empty()) << "the baked texels were uploaded";
    size_t copies = 0;
    LogCapture damaged;
    ForEachBrokenFile(valid, [&](const std::vector<uint8_t>& bytes, BrokenFileDamage, const std::string& what) {
        ++copies;
        // The result is ignored because a damaged copy may be refused or read in part; what counts
        // is that the call returns and leaves no objects.
        ReadEveryObjectOfSerializedBytes(bytes.data(), bytes.size());
        // Records the failure with the name of the damage and goes on, so one bad copy does not
        // hide the others.
        if (LiveProceduralObjects() != 0)
            ADD_FAILURE() << what << " leaves objects behind";
    });
    // Guards against a corpus that is nearly empty: a file of 1000 bytes needs at least 1001
    // copies.
    EXPECT_LT(valid.size(), copies);
    SetGfxDevice(nullptr);
}

} // namespace
