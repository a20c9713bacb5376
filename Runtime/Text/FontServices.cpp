// The installed font services.
#include "Runtime/Text/FontServices.h"

#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Text/Font.h"

namespace {
// Keeps one program-wide set of callbacks and answers the font code's queries through it, with a
// default where the frame counter, version query or built-in font function is null.
FontServices g_FontServices;
const char* const kBuiltinFontName = "Arial.ttf";
}

void SetFontServices(const FontServices& services)
{
    g_FontServices = services;
}

const FontServices& GetFontServices()
{
    return g_FontServices;
}

int GetFontFrameCount()
{
    return g_FontServices.frameCounter != nullptr ? g_FontServices.frameCounter() : 0;
}

unsigned GetFontSystemVersionFlags()
{
    return g_FontServices.systemVersionFlags != nullptr ? g_FontServices.systemVersionFlags() : 0;
}

Font* GetBuiltinFont()
{
    // An installed function decides alone: if it returns null, the built-in resource is not tried.
    if (g_FontServices.builtinFont != nullptr)
        return g_FontServices.builtinFont();
    if (!AreBuiltinResourcesInitialized())
        return nullptr;
    return static_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, kBuiltinFontName));
}
