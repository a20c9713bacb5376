// One entry of a font's character table: where a glyph lies in the font texture, where its quad
// goes relative to the pen, its advance and the size and style it was rendered at.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

/// The index of a default entry (no character).
constexpr uint32_t kNoCharacterIndex = 0xFFFFFFFFu;

struct CharacterInfo {
    /// The character code minus the font's ASCII start offset.
    uint32_t index = kNoCharacterIndex;
    /// The glyph's rectangle in the texture, in texture coordinates.
    Rectf uv;
    /// The glyph's quad relative to the pen, in pixels (y up; a negative height extends downwards).
    Rectf vert;
    /// The advance width in pixels.
    float width = 0.0f;
    /// The point size the entry was rendered at; 0 is the font's own size.
    int32_t size = 0;
    /// FontStyle bits the entry was rendered with.
    int32_t style = 0;
    /// The frame counter when the entry was last asked for.
    int32_t lastUsedInFrame = 0;
    /// Stored reflected across the anti-diagonal of its rectangle.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }

    /// "index", "uv", "vert", "width", "flipped" (aligned); version 2. Size, style and the last
    /// used frame are not stored.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};

/// The scripting layer's "OrvelEngine.CharacterInfo": the entry without its last used frame,
/// laid out as the managed value type.
struct ScriptingCharacterInfo {
    int32_t index = -1;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    int32_t size = 0;
    int32_t style = 0;
    bool flipped = false;
};

static_assert(sizeof(ScriptingCharacterInfo) == 52, "OrvelEngine.CharacterInfo is 52 bytes long");
