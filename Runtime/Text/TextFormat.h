// The formatting that markup records switch while a text is laid out or its characters are
// requested: one record per recognised tag (TextFormatChange) and the stack of formats they
// push and pop (TextFormat). Main thread; no shared state.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"

/// What a TextFormatChange sets; kFormatPop marks a closing record.
enum TextFormatFlags {
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatImage = 0x20,
    kFormatPop = 0x8000
};

/// The colour of text without a colour tag: opaque white.
constexpr ColorRGBA32 kDefaultTextColor(0xFF, 0xFF, 0xFF, 0xFF);

/// One recognised tag: the characters it occupies and what it changes.
struct TextFormatChange {
    /// Index of the tag's '<'.
    int startPosition = 0;
    /// Characters from '<' through where reading stopped (normally the '>').
    int length = 0;
    ColorRGBA32 color = kDefaultTextColor;
    int size = 0;
    int material = 0;
    /// Texture coordinates of an image quad.
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    /// TextFormatFlags.
    int flags = 0;
};

/// One element of a format stack; the top is the current format.
struct TextFormat {
    /// FontStyle bits.
    int style = 0;
    ColorRGBA32 color = kDefaultTextColor;
    /// The size glyphs are looked up at; 0 is the font's own size.
    int size = 0;
    /// 0 to 7.
    int material = 0;
};

typedef dynamic_array<TextFormatChange> TextFormatChanges;
typedef dynamic_array<TextFormat> TextFormatStack;

/// A closing record removes the top format; any other pushes a copy of the top with the
/// record's style bits, colour, size and material applied as its flags say. The bottom format
/// (the one the user pushed first) is never removed.
void ApplyFormatChange(TextFormatStack& formats, const TextFormatChange& change);
