// The font style values of glyph requests, table entries, fonts and GUI styles: bit 0 bold,
// bit 1 italic.
#pragma once

enum FontStyle {
    kStyleDefault = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleBoldAndItalic = 3
};
