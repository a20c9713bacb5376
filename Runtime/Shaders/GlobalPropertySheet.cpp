/*
 * Holds the pointer to the shared property sheet and binds textures in it with a neutral
 * placement.
 */
#include "Runtime/Shaders/GlobalPropertySheet.h"

#include "Runtime/Shaders/PropertySheet.h"

namespace {
Quelmar::PropertySheet* s_GlobalProperties = nullptr;
}

Quelmar::PropertySheet* GetGlobalProperties()
{
    return s_GlobalProperties;
}

void SetGlobalProperties(Quelmar::PropertySheet* sheet)
{
    s_GlobalProperties = sheet;
}

void SetGlobalTextureWithScaleOffset(FastPropertyName name, Texture* texture)
{
    if (s_GlobalProperties == nullptr)
        return;
    s_GlobalProperties->SetTextureWithPlacement(name, texture, 1.0f, 1.0f, 0.0f, 0.0f);
    // Looked up after the binding; this clears a matrix that GrabPassCapture may have set on the
    // entry.
    if (SheetTextureEntry* entry = s_GlobalProperties->GetTextureEntry(name))
        entry->SetIdentityMatrix();
}
