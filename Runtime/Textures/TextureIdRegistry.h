// The uploaded textures by texture ID: an upload enters (ID, texture), releasing the texture's
// device data erases the ID. A second texture under an ID already present is not entered.
// Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;

class TextureIdRegistry {
public:
    /// Keeps the existing entry when the ID is present.
    static void Insert(TextureID id, Texture* texture);
    static void Erase(TextureID id);
    /// The texture entered under the ID, or null.
    static Texture* Find(TextureID id);
    static int Count();
    /// Empties the registry (at exit).
    static void Clear();
};
