// The text subsystem's registration hooks. The font's initialise and clean-up callbacks start
// and stop the glyph rasteriser, which dynamic fonts bring; bitmap fonts need neither. The text
// mesh listens for components added beside it.
#include "Runtime/Text/TextClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"

void RegisterTextClasses()
{
    AddClassRegistrationHook(Font::kClassID, RegisterClass_Font, Font::InitializeClass, nullptr, Font::CleanupClass);
    AddClassRegistrationHook(TextMesh::kClassID, RegisterClass_TextMesh, TextMesh::InitializeClass, nullptr, nullptr);
}
