/*
 * Keeps the two textures as instance IDs instead of pointers, so each getter looks its object up
 * again when called and gives null once that object is gone.
 */
#include "Runtime/Camera/BuiltinLightTextures.h"

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture.h"

namespace {
BuiltinLightTexturesCreator s_Creator = nullptr;
int32_t s_AttenuationID = 0;
int32_t s_HaloFalloffID = 0;

Texture* ResolveTexture(int32_t instanceID)
{
    // The class is checked before the downcast: an ID that resolves to nothing, or to another kind
    // of object, yields null.
    Object* object = PPtr<Object>(instanceID);
    return object != nullptr && object->IsDerivedFrom(kTextureClassID) ? static_cast<Texture*>(object) : nullptr;
}
}

void SetBuiltinLightTexturesCreator(BuiltinLightTexturesCreator creator)
{
    s_Creator = creator;
}

void CreateBuiltinLightTextures()
{
    if (s_Creator != nullptr)
        s_Creator();
}

void SetBuiltinLightTextures(Texture* attenuation, Texture* haloFalloff)
{
    s_AttenuationID = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
    s_HaloFalloffID = haloFalloff != nullptr ? haloFalloff->GetInstanceID() : 0;
}

int32_t GetAttenuationTextureID()
{
    return s_AttenuationID;
}

Texture* GetLightAttenuationTexture()
{
    return ResolveTexture(s_AttenuationID);
}

Texture* GetLightHaloFalloffTexture()
{
    return ResolveTexture(s_HaloFalloffID);
}
