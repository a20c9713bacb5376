// The part of a property-sheet texture entry that its texture sees: the back pointer to the
// texture, the entry's slot in the texture's entry list, and the two changes the texture pushes
// to every entry that shows it. The property-sheet entry (in the shader subsystem) derives from it.
#pragma once

class Texture;

class SheetTextureEntryBase {
public:
    /// The texture the entry is registered with, or null.
    Texture* GetRegisteredTexture() const { return m_RegisteredTexture; }
    /// The entry's slot in that texture's list; -1 when unregistered.
    int GetRegisteredIndex() const { return m_RegisteredIndex; }

    virtual void SetMipBias(float bias) = 0;
    virtual void SetUVScale(float x, float y) = 0;

protected:
    SheetTextureEntryBase() = default;
    /// A copy starts unregistered; it registers itself when it wants to.
    SheetTextureEntryBase(const SheetTextureEntryBase&) {}
    SheetTextureEntryBase& operator=(const SheetTextureEntryBase&) = delete;
    ~SheetTextureEntryBase() = default;

private:
    friend class Texture;
    Texture* m_RegisteredTexture = nullptr;
    int m_RegisteredIndex = -1;
};
