// The flare asset: textured screen-aligned elements strung along the line from a light's screen
// position through the screen centre, cut from one texture by a layout. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

class Texture;

struct FlareElement {
    int32_t m_ImageIndex = 0;
    /// 0 at the light, 1 at the screen centre.
    float m_Position = 0.0f;
    float m_Size = 10.0f;
    ColorRGBA m_Color = ColorRGBA(1, 1, 1, 1);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = false;
    bool m_Fade = true;
};
template <>
struct SerializeTraits<FlareElement> : SerializeValueTypeTraits<FlareElement>
{
    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    static void Transfer(FlareElement& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_ImageIndex, "m_ImageIndex");
        transfer.Transfer(data.m_Position, "m_Position");
        transfer.Transfer(data.m_Size, "m_Size");
        transfer.Transfer(data.m_Color, "m_Color");
        transfer.Transfer(data.m_UseLightColor, "m_UseLightColor");
        transfer.Transfer(data.m_Rotate, "m_Rotate");
        transfer.Transfer(data.m_Zoom, "m_Zoom");
        transfer.Transfer(data.m_Fade, "m_Fade");
        transfer.Align();
    }
};

/// A texture cell as u and v ranges (v = 1 is the texture's top).
struct FlareTextureCell {
    float uMin = 0.0f, uMax = 1.0f, vLow = 0.0f, vHigh = 1.0f;
};

class Flare : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kFlareClassID };

    explicit Flare(MemoryLabel label) : NamedObject(label) {}

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

    std::vector<FlareElement>& GetElements() { return m_Elements; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    /// The cell of an image by the layout, inset by half a texel of the texture.
    FlareTextureCell GetTextureCell(int imageIndex);

private:
    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
    /// Half the texture's texel size, -1 until computed.
    float m_HalfTexelX = -1.0f;
    float m_HalfTexelY = -1.0f;
};

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_Elements, "m_Elements");
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.Align();
}

void RegisterClass_Flare();
