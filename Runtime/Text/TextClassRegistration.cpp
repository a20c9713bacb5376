// The text subsystem's registration hooks. The font's initialise and clean-up callbacks start
// and stop the glyph rasteriser, which dynamic fonts bring; bitmap fonts need neither.
#include "Runtime/Text/TextClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"

void RegisterTextClasses()
{
    AddClassRegistrationHook(Font::kClassID, RegisterClass_Font, Font::InitializeClass, nullptr, Font::CleanupClass);
}
