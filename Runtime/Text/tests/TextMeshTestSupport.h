// Fixture of the text mesh tests: the font fixture with the mesh class, and the text mesh cache
// emptied after every test.
#pragma once

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/tests/FontTestSupport.h"

class TextMeshTest : public FontTest {
protected:
    void TearDown() override
    {
        ClearCachedTextMeshes();
        FontTest::TearDown();
    }
    void AddTextureClassHooks() override
    {
        FontTest::AddTextureClassHooks();
        RegisterMeshesClasses();
    }

    static CachedTextMesh* Lookup(Font* font, const char* utf8, int anchor = kTextAnchorUpperLeft,
                                  int alignment = kTextAlignLeft, int fontSize = 0, int fontStyle = 0,
                                  ColorRGBA32 color = ColorRGBA32(0xFF, 0xFF, 0xFF, 0xFF))
    {
        return GetCachedTextMesh(UTF16String(utf8), font, anchor, alignment, 0.0f, 16.0f, 1.0f, false, false, color,
                                 fontSize, fontStyle);
    }
};
