// The process-wide FreeType library of dynamic fonts: its start and stop on the engine's
// allocator (every FreeType allocation is charged to the default label, 16-byte aligned) and
// the shared bitmap glyph conversions write into. Started by the Font class's initialise
// callback and stopped by its clean-up; main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

/// FreeType's out-of-memory error code, returned when the memory record cannot be allocated.
constexpr int kFreeTypeOutOfMemoryError = 7;

/// The hooks every library is created with: no user pointer, the engine allocator's functions.
extern const FT_MemoryRec_ kFreeTypeMemoryHooks;

/// Creates a library on a copy of the hooks (the copy is the library's until it stops) and adds
/// FreeType's default modules. Returns 0 or FreeType's error code; *library stays null on failure.
int StartFreeTypeLibrary(FT_Library* library, const FT_MemoryRec_* hooks);
/// Destroys the library and then its memory record; null is ignored. Returns 0.
int StopFreeTypeLibrary(FT_Library library);

/// Starts the process's library once; logs "Could not initialize FreeType" on failure.
void StartFontRasterizer();
/// Frees the conversion bitmap and stops the library. Every face must be released before.
void StopFontRasterizer();
/// The process's library; null before the start, after the stop or when the start failed.
FT_Library GetFreeTypeLibrary();
/// The shared conversion target, initialised on first use; null without a library.
FT_Bitmap* GetGlyphConversionBitmap();

/// FreeType's text of an error code ("invalid outline"); "FreeType error N" for a code it has none for.
EngineString FreeTypeErrorText(int error);
