// TextMesh (class 102): the component that shows text in the 3D scene. It fills a mesh of its
// own from the text mesh cache, scaled by the character size and the font's pixel scale and
// placed by its anchor, and gives it to the mesh renderer of its game object, which draws it with
// the font's material. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Font;
class Mesh;

class TextMesh : public Component {
public:
    typedef Component Super;
    enum { kClassID = kTextMeshClassID };

    explicit TextMesh(MemoryLabel label);
    /// Destroys the component's mesh.
    ~TextMesh() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    static void InitializeClass();

    /// On an active game object: gives the mesh to the renderer and builds it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Offset 0, character size 1, upper left, left aligned, line spacing 1, tab size 4.
    void Reset() override;
    void Deactivate(int mode) override {}

    /// "m_Text", "m_OffsetZ", "m_CharacterSize", "m_LineSpacing", "m_Anchor", "m_Alignment",
    /// "m_TabSize", "m_FontSize", "m_FontStyle", "m_RichText", "m_Font", "m_Color".
    DECLARE_OBJECT_SERIALIZE()

    /// A different text (in length or bytes) is assigned and laid out; an equal one does nothing.
    void SetText(const EngineString& text);
    const EngineString& GetText() const { return m_Text; }
    /// Regenerates the mesh from the current settings.
    void ApplyToMesh();
    /// The component's mesh, created on first use (and again when it was destroyed).
    Mesh* GetMesh();
    /// The font, or the built-in one when none is set.
    Font* GetFont() const;
    /// On an active game object, gives its mesh renderer this mesh.
    void SetupMeshRenderer();

    void SetFont(PPtr<Font> font) { m_Font = font; }
    PPtr<Font> GetFontReference() const { return m_Font; }
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset) { m_OffsetZ = offset; }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size) { m_CharacterSize = size; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }

private:
    /// "OnDidAddComponent": a mesh renderer added later shows the text at once.
    void DidAddComponent(Component* component);

    EngineString m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color;
    bool m_RichText = true;
    /// The own mesh, held by instance ID: the clean-up of all objects may destroy it first.
    int32_t m_MeshID = 0;
};

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

/// Sets the mesh a mesh renderer draws. The renderers sit above the text layer, so their owner
/// installs this at start-up; until then a text mesh is built but handed to no renderer.
typedef void (*TextMeshRendererFunction)(Component& meshRenderer, Mesh& mesh);
void SetTextMeshRendererFunction(TextMeshRendererFunction function);

/// Registers class 102 "TextMesh" (Component first when needed).
void RegisterClass_TextMesh();
/// Regenerates every text mesh (after a font texture rebuild).
void RegenerateAllTextMeshes();
