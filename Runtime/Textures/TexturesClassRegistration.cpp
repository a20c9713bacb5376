#include "Runtime/Textures/TexturesClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/Texture.h"

void RegisterTexturesClasses(ActiveColorSpaceQuery colorSpaceQuery)
{
    SetActiveColorSpaceQuery(colorSpaceQuery);
    AddClassRegistrationHook(Texture::kClassID, RegisterClass_Texture, nullptr, nullptr, nullptr);
}
