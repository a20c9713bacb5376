/*
 * Resolves a flare's texture, works out which part of it each image index covers, and registers
 * the class. The half-texel inset is measured on the first cell request and then kept; SetTexture
 * sets it back to -1 so that the next request measures the new texture.
 */
#include "Runtime/Camera/Flare.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/Texture.h"

IMPLEMENT_OBJECT_SERIALIZE(Flare)

Texture* Flare::GetTexture() const
{
    // Resolved as a plain Object and checked by class before the cast, so an id that names another
    // kind of object gives null.
    Object* object = PPtr<Object>(m_FlareTexture.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object) : nullptr;
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture != nullptr ? texture->GetInstanceID() : 0);
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

FlareTextureCell Flare::GetTextureCell(int i)
{
    if (m_HalfTexelX < 0.0f)
    {
        Texture* texture = GetTexture();
        m_HalfTexelX = texture != nullptr ? texture->GetTexelSizeX() * 0.5f : 0.0f;
        m_HalfTexelY = texture != nullptr ? texture->GetTexelSizeY() * 0.5f : 0.0f;
    }
    const float hx = m_HalfTexelX, hy = m_HalfTexelY;
    FlareTextureCell cell;
    if (m_TextureLayout == 0)
    {
        if (i == 0)
            return FlareTextureCell{hx, 1.0f - hx, 0.5f + hy, 1.0f - hy};
        // Images from 1 on fill the lower half, two per row from the top. Image 4 is column 1, row
        // 1: u 0.5 to 1, v 0 to 0.25 before the inset.
        const int column = (i - 1) % 2, row = (i - 1) / 2;
        return FlareTextureCell{column * 0.5f + hx, (column + 1) * 0.5f - hx, 0.5f - (row + 1) * 0.25f + hy,
                                0.5f - row * 0.25f - hy};
    }
    if (m_TextureLayout == 1)
    {
        if (i == 0)
            return FlareTextureCell{0.0f, 1.0f - hx, 0.5f + hy, 1.0f};
        if (i == 1)
            return FlareTextureCell{0.0f, 0.5f - hx, 0.25f + hy, 0.5f};
        if (i == 2)
            return FlareTextureCell{0.0f, 0.5f - hx, hy, 0.25f};
        // Image 6 is column 1, row 1 of the lower right quarter: u 0.75 to 1, v 0.25 to 0.375
        // before the inset.
        const int column = (i - 3) % 2, row = (i - 3) / 2;
        return FlareTextureCell{0.5f + column * 0.25f + hx, 0.5f + (column + 1) * 0.25f - hx,
                                0.5f - (row + 1) * 0.125f + hy, 0.5f - row * 0.125f - hy};
    }
    // Other layouts are n by n grids: layout 4 gives n = 3, where image 5 is column 2, row 1.
    const int n = m_TextureLayout - 1;
    const int column = i % n, row = i / n;
    cell = FlareTextureCell{float(column) / n + hx, float(column + 1) / n - hx, 1.0f - float(row + 1) / n + hy,
                            1.0f - float(row) / n - hy};
    return cell;
}

void RegisterClass_Flare()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Flare::kClassID, NamedObject::kClassID, "Flare", sizeof(Flare), CreateObjectOfClass<Flare>,
                          false);
}
