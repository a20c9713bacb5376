/*
 * Wraps one process-wide map of texture pointers; erasing or clearing entries does not delete the
 * textures.
 */
#include "Runtime/Textures/TextureIdRegistry.h"

#include <map>

namespace {
std::map<TextureID, Texture*>& Entries()
{
    // Allocated on first use and never freed, so calls during static destruction still find a live
    // map.
    static std::map<TextureID, Texture*>* s_Entries = new std::map<TextureID, Texture*>();
    return *s_Entries;
}
}

void TextureIdRegistry::Insert(TextureID id, Texture* texture)
{
    Entries().emplace(id, texture);
}

void TextureIdRegistry::Erase(TextureID id)
{
    Entries().erase(id);
}

Texture* TextureIdRegistry::Find(TextureID id)
{
    auto found = Entries().find(id);
    return found == Entries().end() ? nullptr : found->second;
}

int TextureIdRegistry::Count()
{
    return static_cast<int>(Entries().size());
}

void TextureIdRegistry::Clear()
{
    Entries().clear();
}
