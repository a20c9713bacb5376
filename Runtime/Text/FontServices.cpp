// The installed font services.
#include "Runtime/Text/FontServices.h"

namespace {
FontServices g_FontServices;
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
