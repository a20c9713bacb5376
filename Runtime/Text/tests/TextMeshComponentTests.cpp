// The TextMesh component: defaults, the serialized form, rebuilding on a text change, placement
// of the block by anchor and alignment, and scaling by character size and pixel scale.
#include <cstring>

#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/tests/TextMeshTestSupport.h"

namespace {

// Drives real TextMesh components on game objects and checks their defaults, stored form,
// rebuilds, placement and scaling. SetUp adds a built-in font and the message and class set-up to
// the base fixture, and TearDown undoes it after destroying the game objects. Tests make a bitmap
// font, pass it to NewTextMesh, change the component through its setters and then inspect the mesh
// or the serialized bytes. The built-in font is one static pointer shared by the fixture, so each
// NewTextMesh call replaces it.
class TextMeshComponentTest : public TextMeshTest {
protected:
    void SetUp() override
    {
        TextMeshTest::SetUp();
        // Starts from the services the base installed, so that only the built-in font lookup is
        // replaced.
        FontServices services = GetFontServices();
        // The lambda reads the pointer at each call, so a font set later by NewTextMesh is found
        // without installing the services again.
        services.builtinFont = [] { return BuiltinFont(); };
        SetFontServices(services);
        // The static outlives a test; without the reset it would still point to the previous
        // test's font.
        BuiltinFont() = nullptr;
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
    }
    void TearDown() override
    {
        ClearCachedTextMeshes();
        // The objects go while their classes are still set up; the class hooks and the base
        // fixture follow in the reverse order of SetUp.
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        CallClassCleanupHooks();
        TextMeshTest::TearDown();
    }
    void AddTextureClassHooks() override
    {
        // Keeps the base's registrations and adds the object classes to them.
        TextMeshTest::AddTextureClassHooks();
        RegisterObjectsClasses();
    }

    // Returns a reference to the pointer, so that tests can assign the font and the service lambda
    // can read it.
    static Font*& BuiltinFont()
    {
        static Font* font = nullptr;
        return font;
    }

    /// A text mesh on a new active game object, with the font as its own and as the built-in one.
    TextMesh& NewTextMesh(Font& font)
    {
        // Set before the object is created, so that a font lookup during creation already finds
        // it.
        BuiltinFont() = &font;
        // The null pointer ends the list of component names.
        GameObject* gameObject = CreateGameObject("Text", "Transform", "TextMesh", nullptr);
        m_GameObjects.push_back(gameObject);
        TextMesh& text = *gameObject->QueryComponent<TextMesh>();
        text.SetFont(PPtr<Font>(font.GetInstanceID()));
        return text;
    }

    /// The mesh's bounds as (min x, min y, max x, max y).
    static Rectf MeshBox(TextMesh& text)
    {
        const AABB& box = text.GetMesh()->GetBounds();
        return Rectf(box.GetMin().x, box.GetMin().y, box.GetMax().x - box.GetMin().x, box.GetMax().y - box.GetMin().y);
    }

    std::vector<GameObject*> m_GameObjects;
};

}  // namespace

TEST_F(TextMeshComponentTest, ANewComponentHasTheDefaults)
{
    Font& font = MakeBitmapFont();
    TextMesh& text = NewTextMesh(font);
    EXPECT_EQ("", text.GetText());
    EXPECT_FLOAT_EQ(1.0f, text.GetCharacterSize());
    EXPECT_FLOAT_EQ(4.0f, text.GetTabSize());
    EXPECT_FLOAT_EQ(1.0f, text.GetLineSpacing());
    EXPECT_EQ(kTextAnchorUpperLeft, text.GetAnchor());
    EXPECT_EQ(ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF), text.GetColor());
    EXPECT_TRUE(text.GetRichText());
    Font& other = MakeBitmapFont();
    text.SetFont(PPtr<Font>(other.GetInstanceID()));
    EXPECT_EQ(&other, text.GetFont());
    // With no font of its own the component falls back to the built-in one, which is still the
    // first font: making the second did not touch it.
    text.SetFont(PPtr<Font>());
    EXPECT_EQ(&font, text.GetFont());
}

TEST_F(TextMeshComponentTest, TheSerializedFieldsComeInFileOrder)
{
    Font& font = MakeBitmapFont();
    TextMesh& text = NewTextMesh(font);
    TypeTree tree;
    GenerateTypeTree(text, tree);
    EXPECT_EQ("TextMesh", tree.type);
    EXPECT_EQ(3, tree.version);
    // The binary form is read by position, so moving a name here means a changed file layout.
    const char* const names[] = {"m_GameObject", "m_Text",     "m_OffsetZ",  "m_CharacterSize", "m_LineSpacing",
                                 "m_Anchor",     "m_Alignment", "m_TabSize", "m_FontSize",      "m_FontStyle",
                                 "m_RichText",   "m_Font",      "m_Color"};
    // Stops the test on a wrong count, since the loop and the fixed indices below rely on it.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.children.size());
    for (size_t i = 0; i < tree.children.size(); ++i)
        EXPECT_EQ(names[i], tree.children[i]->name);
    const TypeTree& color = *tree.children.back();
    EXPECT_EQ("ColorRGBA", color.type);
    EXPECT_EQ(2, color.version);
    ASSERT_EQ(1u, color.children.size());
    EXPECT_EQ("rgba", color.children[0]->name);
    EXPECT_EQ("unsigned int", color.children[0]->type);
    EXPECT_EQ("PPtr<Font>", tree.children[11]->type);
    // Index 5 is m_Anchor; its two bytes put the alignment directly after it in the binary form.
    EXPECT_EQ("SInt16", tree.children[5]->type);
}

TEST_F(TextMeshComponentTest, TheBinaryFormRoundTripsWithAnchorBeforeAlignmentAndColourAsBytes)
{
    Font& font = MakeBitmapFont();
    TextMesh& source = NewTextMesh(font);
    source.SetText("abc");
    source.SetAnchor(kTextAnchorLowerRight);
    source.SetAlignment(kTextAlignCenter);
    source.SetOffsetZ(-2.0f);
    source.SetCharacterSize(0.5f);
    source.SetFontSize(14);
    source.SetColor(ColorRGBA32(1, 2, 3, 4));
    source.SetRichText(false);

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    // After m_GameObject (8), the text (4 + 3 + 1 padding) and three floats.
    const size_t anchorOffset = 8 + 8 + 12;
    int16_t anchor = 0, alignment = 0;
    // The offset is 28, so the anchor fills bytes 28 and 29 and the alignment 30 and 31.
    std::memcpy(&anchor, bytes.data() + anchorOffset, 2);
    std::memcpy(&alignment, bytes.data() + anchorOffset + 2, 2);
    EXPECT_EQ(kTextAnchorLowerRight, anchor);
    EXPECT_EQ(kTextAlignCenter, alignment);
    // With fewer than four bytes the unsigned subtraction below would wrap around.
    ASSERT_GE(bytes.size(), 4u);
    const uint8_t rgba[] = {1, 2, 3, 4};
    // m_Color is the last field, so its bytes end the data, red first.
    EXPECT_EQ(0, std::memcmp(rgba, bytes.data() + bytes.size() - 4, 4));

    TextMesh& copy = NewTextMesh(font);
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ("abc", copy.GetText());
    EXPECT_EQ(kTextAnchorLowerRight, copy.GetAnchor());
    EXPECT_EQ(kTextAlignCenter, copy.GetAlignment());
    EXPECT_FLOAT_EQ(-2.0f, copy.GetOffsetZ());
    EXPECT_FLOAT_EQ(0.5f, copy.GetCharacterSize());
    EXPECT_EQ(14, copy.GetFontSize());
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), copy.GetColor());
    EXPECT_FALSE(copy.GetRichText());
    EXPECT_EQ(font.GetInstanceID(), copy.GetFontReference().GetInstanceID());
}

TEST_F(TextMeshComponentTest, SetTextRebuildsOnlyForADifferentText)
{
    Font& font = MakeBitmapFont();
    TextMesh& text = NewTextMesh(font);
    text.SetText("ab");
    Mesh* mesh = text.GetMesh();
    // Four vertices each for "a", "b" and the closing line break.
    ASSERT_EQ(12u, mesh->GetVertexCount());
    // Vertex 4 starts the second glyph, which follows a 5-wide "a" now and a 6-wide "b" after the
    // change. The value is copied because the mesh is refilled in place.
    const float firstX = mesh->GetVertexBegin()[4].x;

    // Clears what the first build marked, so that a dirty flag seen later comes from a later
    // SetText.
    mesh->ClearDirtyFlags();
    text.SetText("ab");
    EXPECT_FALSE(mesh->GetVerticesDirty());

    text.SetText("ba");
    EXPECT_TRUE(mesh->GetVerticesDirty());
    // The same mesh object is reused, so pointers to it stay valid across a text change.
    EXPECT_EQ(mesh, text.GetMesh());
    EXPECT_NE(firstX, mesh->GetVertexBegin()[4].x);
}

TEST_F(TextMeshComponentTest, TheAnchorPointLandsOnTheOrigin)
{
    Font& font = MakeBitmapFont();
    // With the default character size of 1, mesh units now equal layout units.
    font.SetPixelScale(1.0f);
    // "ab": 11 wide, one 12-high line; y up in the component's space.
    const struct {
        // The anchor alone places the block: centred, "ab" starts at -11 / 2 = -5.5 with its top
        // at 12 / 2 = 6. Right alignment under an upper left anchor still starts at 0.
        int anchor, alignment;
        float minX, maxY;
    } cases[] = {
        {kTextAnchorUpperLeft, kTextAlignLeft, 0.0f, 0.0f},
        {kTextAnchorMiddleCenter, kTextAlignCenter, -5.5f, 6.0f},
        {kTextAnchorUpperLeft, kTextAlignRight, 0.0f, 0.0f},
        {kTextAnchorLowerRight, kTextAlignLeft, -11.0f, 12.0f},
    };
    for (const auto& c : cases)
    {
        // A new component for each case keeps settings from carrying over.
        TextMesh& text = NewTextMesh(font);
        text.SetAnchor(c.anchor);
        text.SetAlignment(c.alignment);
        text.SetText("ab");
        const Rectf box = MeshBox(text);
        EXPECT_FLOAT_EQ(c.minX, box.x) << c.anchor << "/" << c.alignment;
        EXPECT_FLOAT_EQ(11.0f, box.width) << c.anchor << "/" << c.alignment;
        // The top edge is the lowest y plus the height.
        EXPECT_FLOAT_EQ(c.maxY, box.y + box.height) << c.anchor << "/" << c.alignment;
        EXPECT_FLOAT_EQ(12.0f, box.height) << c.anchor << "/" << c.alignment;
    }
}

TEST_F(TextMeshComponentTest, CharacterSizeAndPixelScaleScaleTheLayoutWithYMirrored)
{
    Font& font = MakeBitmapFont();
    // The layout is scaled by 2 * 0.1 = 0.2, and y changes sign: -8 becomes 1.6.
    font.SetPixelScale(0.1f);
    TextMesh& text = NewTextMesh(font);
    text.SetCharacterSize(2.0f);
    text.SetOffsetZ(3.0f);
    text.SetText("a");
    // The glyph quad's top-left corner: layout (1, -8) lands at (0.2, 1.6).
    const Vector3f corner = text.GetMesh()->GetVertexBegin()[0];
    EXPECT_NEAR(0.2f, corner.x, 1e-6f);
    EXPECT_NEAR(1.6f, corner.y, 1e-6f);
    // The z offset is taken as it is, without the 0.2 scale.
    EXPECT_FLOAT_EQ(3.0f, corner.z);
    // The 5-wide advance of "a" times 0.2.
    EXPECT_NEAR(1.0f, MeshBox(text).width, 1e-6f);
}

TEST_F(TextMeshComponentTest, TheMeshOutlivesTheCacheEntryItCameFrom)
{
    Font& font = MakeBitmapFont();
    TextMesh& text = NewTextMesh(font);
    text.SetText("ab");
    // Drops the cache entries with the layout the component was built from; its own mesh must keep
    // the data.
    ClearCachedTextMeshes();
    EXPECT_EQ(12u, text.GetMesh()->GetVertexCount());
    // Two glyphs of six indices; the line break has vertices but no triangles.
    EXPECT_EQ(12u, text.GetMesh()->GetTotalIndexCount());
}

TEST_F(TextMeshComponentTest, ADamagedTextLengthReadsAsAnEmptyText)
{
    Font& font = MakeBitmapFont();
    TextMesh& source = NewTextMesh(font);
    source.SetText("abc");
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(source, bytes);
    // The text's length follows m_GameObject (8 bytes).
    const int32_t huge = 0x7FFFFFF0;
    // Overwrites only the length, which now claims 2147483632 bytes, far more than the buffer
    // holds.
    std::memcpy(bytes.data() + 8, &huge, sizeof(huge));
    TextMesh& copy = NewTextMesh(font);
    LogCapture log;
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ("", copy.GetText());
}
