// An instance copy's own output texture takes the place of the shared one in the copy's
// properties when its first generated output arrives.
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/ProceduralMaterials/GeneratedOutput.h"
#include "Runtime/Shaders/SheetTextureEntry.h"
#include "Runtime/Shaders/tests/MaterialTestSupport.h"

namespace {

// Follows one material whose _MainTex shows a shared procedural texture: the texture is cloned for
// the material, the shared one stays bound, and the clone's first upload swaps it in. Both the
// material's texture and the entry in its property sheet are compared, since the sheet is what
// carries the device texture ID. The base fixture destroys the tracked objects.
class ProceduralTextureBindingTest : public MaterialFixture {
protected:
    static void SetUpTestSuite() { EnsureProceduralTestClasses(); }
};

TEST_F(ProceduralTextureBindingTest, ACopiedOutputRebindsIntoTheCopysPropertiesOnItsFirstOutput)
{
    Shader* shader = MakeShader("Shader \"Procedural\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                                "_DetailTex (\"Detail\", 2D) = \"white\" {} } SubShader { Pass { } } }");
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(
        Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(material);
    material->SetShader(shader);
    ProceduralTexture* shared = static_cast<ProceduralTexture*>(
        Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(shared);
    shared->SetFormat(1);
    shared->ChooseTextureFormat();
    const FastPropertyName mainTex("_MainTex"), detailTex("_DetailTex");
    material->SetTexture(mainTex, shared);
    // The sheet has to exist before the clone is made, so that the test sees an existing entry
    // being changed.
    ASSERT_NE(nullptr, material->GetProperties());
    ASSERT_EQ(shared->GetTextureID(), material->GetProperties()->GetTextureEntry(mainTex)->GetTextureID());

    ProceduralTexture* own = shared->CloneForMaterial(material);
    ASSERT_NE(nullptr, own);
    Track(own);
    EXPECT_EQ(material->GetTexture(mainTex), shared) << "bound only once an output arrives";
    uint8_t texel[4] = {1, 2, 3, 4};
    GeneratedOutput output;
    // One RGBA texel of 4 bytes, matching the 1x1 size and single level set below.
    output.buffer = texel;
    output.width = output.height = 1;
    output.mipCount = 1;
    own->UploadGeneratedOutput(output);
    EXPECT_EQ(material->GetTexture(mainTex), own);
    EXPECT_EQ(own->GetTextureID(), material->GetProperties()->GetTextureEntry(mainTex)->GetTextureID());
    EXPECT_NE(own->GetTextureID(), material->GetProperties()->GetTextureEntry(detailTex)->GetTextureID())
        << "a property that showed another texture is left alone";
    // The flag is spent with the first output, so later ones do not bind again.
    EXPECT_EQ(0u, own->GetTextureFlags() & ProceduralTexture::kFlagBindIntoMaterial);
}

} // namespace
