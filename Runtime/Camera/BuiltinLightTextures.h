// The generated textures lights and render settings bind: the attenuation ramp of point lights
// and the halo falloff. The texture code builds them (through the creator installed here, run by
// the render settings' post-start-up hook) and enters them; until then there are none.
// Main thread only.
#pragma once

#include <cstdint>

class Texture;

/// Builds the generated textures and enters them with SetBuiltinLightTextures.
typedef void (*BuiltinLightTexturesCreator)();
void SetBuiltinLightTexturesCreator(BuiltinLightTexturesCreator creator);
/// Runs the creator when one is installed.
void CreateBuiltinLightTextures();

/// Enters the two textures (null for none).
void SetBuiltinLightTextures(Texture* attenuation, Texture* haloFalloff);
/// Instance ID of the attenuation texture; 0 for none.
int32_t GetAttenuationTextureID();
/// The textures while they are alive.
Texture* GetLightAttenuationTexture();
Texture* GetLightHaloFalloffTexture();
