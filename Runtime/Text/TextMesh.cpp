// The 3D text component: its mesh from the text mesh cache, placed by its anchor.
#include "Runtime/Text/TextMesh.h"

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/TextLayoutState.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/UTF16String.h"

namespace {

const ColorRGBA32 kWhite(0xFF, 0xFF, 0xFF, 0xFF);

TextMeshRendererFunction g_GiveMeshToRenderer = nullptr;

/// Gives the game object's mesh renderer (exact class) the mesh; nothing without one.
void GiveMeshToRenderer(GameObject& gameObject, Mesh* mesh)
{
    Component* renderer = gameObject.QueryComponentExactClass(kMeshRendererClassID);
    if (renderer == nullptr || mesh == nullptr || g_GiveMeshToRenderer == nullptr)
        return;
    g_GiveMeshToRenderer(*renderer, *mesh);
}

}  // namespace

TextMesh::TextMesh(MemoryLabel label) : Component(label), m_Color(kWhite) {}

TextMesh::~TextMesh()
{
    if (Mesh* mesh = PPtr<Mesh>(m_MeshID))
        DestroySingleObject(mesh);
}

IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

void TextMesh::InitializeClass()
{
    RegisterMessageHandler<&TextMesh::DidAddComponent>(kOnDidAddComponent);
}

void TextMesh::Reset()
{
    // Text, font, font size, style, colour and rich text are not touched here and keep their
    // values.
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = kTextAnchorUpperLeft;
    m_Alignment = kTextAlignLeft;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The renderer gets the mesh before it is filled, so it holds the mesh even when ApplyToMesh
    // finds no laid-out text and returns early.
    SetupMeshRenderer();
    ApplyToMesh();
}

void TextMesh::SetText(const EngineString& text)
{
    if (text == m_Text)
        return;
    // This setter alone rebuilds the mesh; after the others, which just store a value, the caller
    // has to run ApplyToMesh.
    m_Text = text;
    ApplyToMesh();
}

Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = PPtr<Mesh>(m_MeshID))
        return mesh;
    Mesh* mesh = CreateTextMeshObject();
    if (mesh == nullptr)
        return nullptr;
    m_MeshID = mesh->GetInstanceID();
    return mesh;
}

Font* TextMesh::GetFont() const
{
    Font* font = m_Font;
    return font != nullptr ? font : GetBuiltinFont();
}

void TextMesh::SetupMeshRenderer()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    GiveMeshToRenderer(*gameObject, GetMesh());
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    const UTF16String text(m_Text.c_str());
    Font* font = GetFont();
    // The wrap width 0 turns wrapping off. Character size and z offset are not part of the cache
    // key: components that differ only in these share one entry and apply them in the matrix
    // below.
    CachedTextMesh* entry = GetCachedTextMesh(text, font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing,
                                              m_RichText, false, m_Color, m_FontSize, m_FontStyle);
    if (entry == nullptr || entry->GetMesh() == nullptr)
        return;

    // The block's anchor point goes to the component's origin, whatever the alignment.
    const float width = entry->GetBounds().width;
    const float height = entry->GetBounds().height;
    // The rectangle's negative width and doubled height make the anchor formulas yield the shift
    // that brings the anchor point to the origin. For a block 100 wide and 20 high, middle centre
    // gives (-50, 10) and lower right (-100, 20).
    Vector2f origin = entry->GetTextOrigin(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    // Lines are laid out around x 0 by their alignment, so that part of the shift is added back:
    // at width 100, upper left with right alignment goes from 0 to 100, middle centre with centre
    // alignment from -50 to 0.
    if (m_Alignment == kTextAlignCenter)
        origin.x += 0.5f * width;
    else if (m_Alignment == kTextAlignRight)
        origin.x += width;

    const float pixelScale = entry->GetFont() != nullptr ? entry->GetFont()->GetPixelScale() : 1.0f;
    const float k = m_CharacterSize * pixelScale;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(origin.x * k, origin.y * k, m_OffsetZ));
    // Layout y runs downwards; the negative factor turns it over so that later lines get lower y.
    matrix.Scale(Vector3f(k, -k, k));
    // The cache entry may serve other components too, so the transform goes into the copy and
    // leaves the entry as it is.
    mesh->CopyTransformed(*entry->GetMesh(), matrix);
    mesh->SetBounds(TransformAABB(entry->GetMesh()->GetBounds(), matrix));

    if (GameObject* gameObject = GetGameObject())
        GiveMeshToRenderer(*gameObject, mesh);
}

void TextMesh::DidAddComponent(Component*)
{
    SetupMeshRenderer();
}

void SetTextMeshRendererFunction(TextMeshRendererFunction function)
{
    g_GiveMeshToRenderer = function;
}

void RegisterClass_TextMesh()
{
    if (!Object::IsClassIDRegistered(Component::kClassID))
        RegisterClass_Component();
    Object::RegisterClass(TextMesh::kClassID, Component::kClassID, "TextMesh", sizeof(TextMesh),
                          CreateObjectOfClass<TextMesh>, false);
}

void RegenerateAllTextMeshes()
{
    // An unchanged key finds its old cache entry, old texture coordinates included. After a font
    // texture rebuild the cache therefore has to be cleared before this call.
    dynamic_array<Object*> textMeshes(kMemTempAlloc);
    Object::FindObjectsOfClass(TextMesh::kClassID, &textMeshes, false);
    for (Object* object : textMeshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}
