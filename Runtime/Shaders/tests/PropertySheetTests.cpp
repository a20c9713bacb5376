// Property sheets and their texture entries: array storage, texture records with their
// companion vectors, dimension checks, copies, placement and UV scale, default textures and the
// unit records the device binds.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/tests/ShaderTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/DefaultTextures.h"

#include <gtest/gtest.h>

#include <vector>

using Quelmar::PropertySheet;

namespace {
FastPropertyName PropertyName(const char* name)
{
    return FastPropertyName(name);
}

// An absent vector gives (-9, -9, -9, -9), a value the tests never expect, so a missing name shows
// up as a failed comparison instead of a dereferenced end iterator.
Vector4f VectorOf(const PropertySheet& sheet, const char* name)
{
    auto found = sheet.GetVectors().find(PropertyName(name));
    return found != sheet.GetVectors().end() ? found->second : Vector4f(-9, -9, -9, -9);
}

// Counts how often a sheet tells its owner that the pass state has to be rebuilt.
struct DirtyCounter : PropertySheetOwner {
    void SetPassStateDirty() override { ++count; }
    int count = 0;
};

class PropertySheetTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The sheet made for the test is released first, then the global sheet that was current
        // before the test is put back, so no global state leaks into the next test.
        sheet->Release();
        SetGlobalProperties(m_Previous);
    }
    PropertySheet* sheet = new PropertySheet();
    // The global sheet an earlier test's set-up made, given back at the end.
    PropertySheet* m_Previous = GetGlobalProperties();
};

TEST_F(PropertySheetTest, ArraysGrowAtTheEndAndReuseTheirPlace)
{
    std::vector<float> values(32);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float(i);
    const FastPropertyName matrices = PropertyName("_Matrices");
    // Offsets count floats in one shared buffer: _Matrices takes 0 to 15 and _Other takes 16 and
    // 17. The request for 32 no longer fits the first place, so it starts at 18 and the buffer
    // ends at 18 + 32 = 50.
    sheet->SetArray(matrices, 16, values.data());
    sheet->SetArray(PropertyName("_Other"), 2, values.data());
    sheet->SetArray(matrices, 32, values.data());
    EXPECT_EQ(18, sheet->GetArrays().at(matrices).offset) << "a larger array moves to the end";
    // Eight floats fit in the place of 32, so the offset stays 18 and the buffer keeps its 50
    // floats. The source pointer starts ten values in, which is why the first stored value is 10
    // below.
    sheet->SetArray(matrices, 8, values.data() + 10);
    EXPECT_EQ(18, sheet->GetArrays().at(matrices).offset);
    EXPECT_EQ(50u, sheet->GetFloatBuffer().size());

    int count = 0;
    const float* stored = sheet->GetArray(matrices, &count);
    EXPECT_EQ(8, count);
    EXPECT_EQ(10.0f, stored[0]);
    // An absent array gives null, unlike an absent buffer, which gives a pointer to a zero.
    EXPECT_EQ(nullptr, sheet->GetArray(PropertyName("_Absent"), &count));
}

TEST_F(PropertySheetTest, ATextureOnANewNameAddsItsCompanionVectors)
{
    FakeTexture texture(kTexDim2D, 64, 32);
    sheet->SetTexture(PropertyName("_Tex"), &texture);
    ASSERT_NE(nullptr, sheet->GetTextureEntry(PropertyName("_Tex")));
    // A new texture starts with scale 1 and offset 0. The texel size vector holds the reciprocals
    // first and then the size, here 1/64, 1/32, 64, 32.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), VectorOf(*sheet, "_Tex_ST"));
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), VectorOf(*sheet, "_Tex_TexelSize"));
    EXPECT_TRUE(sheet->HasProperty(PropertyName("_Tex")));
    EXPECT_TRUE(sheet->HasProperty(PropertyName("_Tex_ST")));
    EXPECT_EQ(&texture, sheet->GetTextureEntry(PropertyName("_Tex"))->GetTexture());
    EXPECT_EQ(1, texture.GetSheetEntryCount());
    EXPECT_EQ(172 + 20 * 2 + 16, sheet->GetMemoryEstimate());
}

TEST_F(PropertySheetTest, ACubeMapInATwoDimensionalSlotLogsTwiceAndStaysBound)
{
    const FastPropertyName name = PropertyName("_Slot2D");
    // Setting null on a new name still creates the entry, which the next line needs in order to
    // narrow its declared dimension to 2D.
    sheet->SetTexture(name, nullptr);
    sheet->GetTextureEntry(name)->SetDeclaredDimension(kTexDim2D);
    FakeTexture cube(kTexDimCube, 16, 16);
    LogCapture log;
    sheet->SetTexture(name, &cube);
    // One assignment logs the mismatch twice, first without and then with the property name; the
    // whole list is compared, so order and count matter. The mismatch is reported but does not
    // refuse the texture, as the checks after it show.
    EXPECT_EQ((std::vector<std::string>{
                  "Error assigning cubemap texture to 2D texture property: Dimensions must match",
                  "Error assigning cubemap texture to 2D texture property '_Slot2D': Dimensions must match"}),
              log.GetMessages());
    EXPECT_EQ(&cube, sheet->GetTextureEntry(name)->GetTexture());
    EXPECT_EQ(cube.GetTextureID(), sheet->GetTextureEntry(name)->GetTextureID());

    log.Clear();
    const FastPropertyName anyName = PropertyName("_AnySlot");
    sheet->SetTexture(anyName, &cube);
    EXPECT_EQ(0u, log.Count()) << "a slot of any dimension takes a cube map";
}

TEST_F(PropertySheetTest, UnbindingResetsTheTexelSizeAndKeepsThePlacement)
{
    FakeTexture texture(kTexDim2D, 8, 8);
    const FastPropertyName name = PropertyName("_Placed");
    // The arguments are scale x, scale y, offset x and offset y, and they land in that order in
    // the x, y, z and w of the _ST vector.
    sheet->SetTextureWithPlacement(name, &texture, 2, 3, 0.25f, 0.5f);
    EXPECT_EQ(Vector4f(2, 3, 0.25f, 0.5f), VectorOf(*sheet, "_Placed_ST"));
    sheet->SetTexture(name, nullptr);
    // An unbound texture has a texel size of all ones rather than zeros, while scale and offset
    // survive for the next texture.
    EXPECT_EQ(Vector4f(1, 1, 1, 1), VectorOf(*sheet, "_Placed_TexelSize"));
    EXPECT_EQ(Vector4f(2, 3, 0.25f, 0.5f), VectorOf(*sheet, "_Placed_ST"));
    EXPECT_EQ(0, sheet->GetTextureEntry(name)->GetTextureID());
    EXPECT_EQ(kTexDimNone, sheet->GetTextureEntry(name)->GetDimension());

    // Component 2 is the offset in x. It has to change both the _ST vector and the translation in
    // the entry's matrix, element 12, or the two would disagree.
    sheet->SetTextureScaleOffsetComponent(name, 2, 0.75f);
    EXPECT_EQ(0.75f, VectorOf(*sheet, "_Placed_ST").z);
    EXPECT_EQ(0.75f, sheet->GetTextureEntry(name)->GetMatrix()[12]);
}

TEST_F(PropertySheetTest, ACopyHasItsOwnEntriesAndNoOwner)
{
    DirtyCounter owner;
    // The owner is set on the original so that the copy's null owner below shows that this link is
    // not copied.
    sheet->SetOwner(&owner);
    FakeTexture texture(kTexDim2D, 8, 8);
    const FastPropertyName name = PropertyName("_Copied");
    sheet->SetTextureWithPlacement(name, &texture, 2, 2, 0, 0);
    sheet->SetFloat(PropertyName("_Gloss"), 0.5f);
    sheet->AddColorName(PropertyName("_Color"));

    PropertySheet* copy = new PropertySheet(*sheet);
    EXPECT_EQ(nullptr, copy->GetOwner());
    EXPECT_EQ(1, copy->GetRefCount());
    SheetTextureEntry* copied = copy->GetTextureEntry(name);
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(sheet->GetTextureEntry(name), copied);
    // The copied entry must point back to the copy; an entry still pointing to the original would
    // report its changes to the wrong sheet.
    EXPECT_EQ(copy, copied->GetOwner());
    EXPECT_EQ(Vector4f(2, 2, 0, 0), VectorOf(*copy, "_Copied_ST"));
    EXPECT_EQ(2, texture.GetSheetEntryCount()) << "the copy's entry registers with the texture";
    EXPECT_TRUE(copy->IsColorName(PropertyName("_Color")));

    // The offset in the original moves from 0 to 0.5 while the copy keeps 0, so the two sheets
    // share no placement.
    sheet->SetTextureOffset(name, 0.5f, 0);
    EXPECT_EQ(0.0f, VectorOf(*copy, "_Copied_ST").z);
    copy->Release();
    // Releasing the copy takes its entry off the texture again, and the original's entry remains.
    EXPECT_EQ(1, texture.GetSheetEntryCount());
}

TEST_F(PropertySheetTest, UVScaleFromTheTextureReachesTheScaleOffsetVectorAndTheOwner)
{
    DirtyCounter owner;
    sheet->SetOwner(&owner);
    FakeTexture texture(kTexDim2D, 8, 8);
    texture.SetUVScale(0.5f, 0.25f);
    const FastPropertyName name = PropertyName("_Scaled");
    sheet->SetTextureWithPlacement(name, &texture, 2, 2, 0.1f, 0);
    // The texture's UV scale multiplies the placement scale, 2 * 0.5 = 1 and 2 * 0.25 = 0.5, and
    // leaves the offset of 0.1 as it is.
    EXPECT_EQ(Vector4f(1, 0.5f, 0.1f, 0), VectorOf(*sheet, "_Scaled_ST"));

    texture.SetUVScale(1, 1);
    texture.NotifyUVScaleChanged();
    EXPECT_EQ(Vector4f(2, 2, 0.1f, 0), VectorOf(*sheet, "_Scaled_ST"));
    EXPECT_EQ(1, owner.count);
    // A mip bias change reaches the entry and the owner with no separate notification call.
    texture.SetMipMapBias(-1.0f);
    EXPECT_EQ(-1.0f, sheet->GetTextureEntry(name)->GetMipBias());
    EXPECT_EQ(2, owner.count);
}

TEST_F(PropertySheetTest, TextureIDsWithoutObjectsAndAbsentBuffers)
{
    const FastPropertyName name = PropertyName("_Raw");
    // After the ID come width, height, the two texel sizes and the UV scale. No texture object is
    // involved, so the caller has to supply what would otherwise be read from one.
    sheet->SetTextureID(name, 99, 128, 64, 1.0f / 128, 1.0f / 64, 0.5f, 1);
    SheetTextureEntry* entry = sheet->GetTextureEntry(name);
    EXPECT_EQ(99, entry->GetEffectiveTextureID());
    EXPECT_EQ(kTexDim2D, entry->GetDimension());
    EXPECT_EQ(Vector4f(0.5f, 1, 0, 0), VectorOf(*sheet, "_Raw_ST"));
    EXPECT_EQ(Vector4f(1.0f / 128, 1.0f / 64, 128, 64), VectorOf(*sheet, "_Raw_TexelSize"));
    // ID 0 counts as unbinding: the texel size becomes all ones although zeros are passed in.
    sheet->SetTextureID(name, 0, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(Vector4f(1, 1, 1, 1), VectorOf(*sheet, "_Raw_TexelSize"));

    // An absent buffer yields a readable zero, so a caller can dereference the result without a
    // null check.
    const int32_t* buffer = sheet->GetBuffer(PropertyName("_Absent"));
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(0, *buffer);
}

TEST_F(PropertySheetTest, VectorComponentsStartFromZero)
{
    // Writing z of a vector that does not exist yet creates it with zeros in the other components.
    sheet->SetVectorComponent(PropertyName("_V"), 2, 5.0f);
    EXPECT_EQ(Vector4f(0, 0, 5, 0), VectorOf(*sheet, "_V"));
    LogCapture log;
    // Valid components are 0 to 3; index 4 is logged and the vector is left untouched.
    sheet->SetVectorComponent(PropertyName("_V"), 4, 1.0f);
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(Vector4f(0, 0, 5, 0), VectorOf(*sheet, "_V"));
}

TEST(SheetTextureEntryTest, NearIdentityPlacementStaysIdentity)
{
    SheetTextureEntry entry(kTexDim2D, "", "", 0);
    EXPECT_TRUE(entry.IsIdentityMatrix());
    // A scale this close to 1 is treated as exactly 1, so the entry keeps its identity flag and
    // the vector reads 1, not 1.0000005.
    entry.SetScale(1.0000005f, 1);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), entry.GetScaleOffset());
    EXPECT_TRUE(entry.IsIdentityMatrix());
    entry.SetOffset(0.5f, 0);
    EXPECT_FALSE(entry.IsIdentityMatrix());
    // The near-identity scale must not restore the flag, because the offset of 0.5 is still in the
    // matrix and would be skipped.
    entry.SetScale(1.0000005f, 1);
    EXPECT_FALSE(entry.IsIdentityMatrix()) << "a cleared identity flag stays clear";
    EXPECT_EQ(0.5f, entry.GetMatrix()[12]);
}

TEST(SheetTextureEntryTest, DefaultTextureNamesResolveThroughTheDeviceAndTheGlobalSheet)
{
    // Without the global sheet an earlier test's set-up made; it comes back at the end.
    PropertySheet* previous = GetGlobalProperties();
    SetGlobalProperties(nullptr);
    RecordingGfxDevice* device = new RecordingGfxDevice();
    SetGfxDevice(device);
    // The name "white" resolves to this built-in parameter of the device, so its made-up ID 77 is
    // what the entry must report.
    device->GetBuiltinParamValues().GetWritableTextureParam(kShaderTexWhite).textureID = 77;

    SheetTextureEntry white(kTexDim2D, "white", "", 0);
    white.SetTexture(0, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(77, white.GetEffectiveTextureID());

    SheetTextureEntry ordinary(kTexDim2D, "_GlobalTex", "", 0);
    ordinary.SetTexture(0, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(0, ordinary.GetEffectiveTextureID()) << "no global sheet";

    PropertySheet* global = new PropertySheet();
    SetGlobalProperties(global);
    // The texture is set again after each change to the global sheet before the ID is read, so the
    // checks do not depend on an entry noticing such changes by itself.
    ordinary.SetTexture(0, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(0, ordinary.GetEffectiveTextureID()) << "the global sheet has no such texture";
    global->SetTextureID(FastPropertyName("_GlobalTex"), 55, 4, 4, 0.25f, 0.25f, 1, 1);
    ordinary.SetTexture(0, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(55, ordinary.GetEffectiveTextureID());
    ordinary.SetTexture(12, kTexDim2D, nullptr, nullptr);
    EXPECT_EQ(12, ordinary.GetEffectiveTextureID()) << "a given ID wins";

    // The earlier global sheet goes back before the temporary one is released, so the global
    // pointer does not refer to a released sheet.
    SetGlobalProperties(previous);
    global->Release();
    SetGfxDevice(nullptr);
}

TEST(SheetTextureEntryTest, UnboundEntriesTakeTheDefaultOfTheirDeclaredDimension)
{
    SetDefaultTextureForDimension(kTexDim2D, 20);
    SetDefaultTextureForDimension(kTexDim3D, 30);
    // A slot of any dimension has no default of its own and takes the 2D one, so it reports ID 20
    // and dimension 2D.
    struct Case {
        int declared, expectedID, expectedDimension;
    } cases[] = {{kTexDim3D, 30, kTexDim3D}, {kTexDimAny, 20, kTexDim2D}, {kTexDim2D, 20, kTexDim2D}};
    for (const Case& c : cases) {
        SheetTextureEntry entry(c.declared, "", "", 0);
        TextureBindingRecord record;
        entry.MakeUnitRecord(3, kNoShaderPropertyID, nullptr, record);
        EXPECT_EQ(c.expectedID, record.textureID) << c.declared;
        EXPECT_EQ(c.expectedDimension, record.GetDimension()) << c.declared;
        EXPECT_EQ(3, record.unitValue);
        EXPECT_TRUE(record.IsIdentityMatrix());
    }
    // The default textures are shared by the whole process, so they are set back to 0 for the
    // tests that follow.
    SetDefaultTextureForDimension(kTexDim2D, 0);
    SetDefaultTextureForDimension(kTexDim3D, 0);
}

TEST(SheetTextureEntryTest, UVScaleScalesTheFirstTwoMatrixRows)
{
    FakeTexture texture(kTexDim2D, 4, 4);
    texture.SetUVScale(0.5f, 0.5f);
    SheetTextureEntry entry(kTexDim2D, "", "", 2);
    entry.SetTexture(texture.GetTextureID(), kTexDim2D, &texture, nullptr);
    entry.SetOffset(0.5f, 1.0f);
    TextureBindingRecord record;
    entry.MakeUnitRecord(0, kNoShaderPropertyID, nullptr, record);
    EXPECT_FALSE(record.IsIdentityMatrix());
    EXPECT_EQ(2, record.GetTexGen());
    // The UV scale of 0.5 applies to the offset as well here: the scale gives 1 * 0.5, and the
    // translations give 0.5 * 0.5 = 0.25 and 1 * 0.5 = 0.5. The third row, with element 10, stays
    // as it was. The _ST vector differs in that its offset is not scaled.
    EXPECT_EQ(0.5f, record.matrix[0]);
    EXPECT_EQ(0.5f, record.matrix[5]);
    EXPECT_EQ(0.25f, record.matrix[12]);
    EXPECT_EQ(0.5f, record.matrix[13]);
    EXPECT_EQ(1.0f, record.matrix[10]);

    PropertySheet* sheet = new PropertySheet();
    Matrix4x4f stored;
    stored.SetIdentity();
    // Element 14 lies outside the two rows that the UV scale touches, so the 7 arrives unchanged
    // and proves which matrix was used.
    stored[14] = 7.0f;
    sheet->SetArray(FastPropertyName("_TexMatrix"), 16, stored.GetPtr());
    entry.MakeUnitRecord(0, GetShaderPropertyID("_TexMatrix"), sheet, record);
    EXPECT_EQ(7.0f, record.matrix[14]) << "a named matrix property comes from the sheet";
    sheet->Release();
}
}  // namespace
