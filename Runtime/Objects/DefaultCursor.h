// The process's cursor record: the default cursor of the player settings and
// the current cursor. Nothing reads it in this program. Main thread only.
#pragma once

#include <cstdint>
#include <map>

class Object;

struct CursorState {
    int32_t mode;
    int32_t textureInstanceID;
    float hotSpotX;
    float hotSpotY;
};

struct CursorRecord {
    CursorState defaultCursor;
    CursorState currentCursor;
    bool changed;
    /// Reserved for per-texture cursor data; empty in this program.
    std::map<int32_t, int32_t> textureCursors;
};

/// Makes sure the record exists; with a texture, sets the default and the
/// current cursor to (mode 0, the texture, the hot spot) and marks the record
/// changed. Null changes nothing.
void SetDefaultCursor(Object* texture, float hotSpotX, float hotSpotY);
/// The record, created on first use.
CursorRecord& GetCursorRecord();
/// Frees the record at shut-down (creating it first when it does not exist).
void DestroyCursorRecord();
