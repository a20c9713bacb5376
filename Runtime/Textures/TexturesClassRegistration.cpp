/*
 * Installs the colour-space query, then passes each texture class's ID and register function to
 * AddClassRegistrationHook. Two entries also carry the start-up and clean-up of a helper that is
 * not itself a listed class: the screen manager goes with Texture and the temporary pool with
 * RenderTexture.
 */
#include "Runtime/Textures/TexturesClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

void RegisterTexturesClasses(ActiveColorSpaceQuery colorSpaceQuery)
{
    SetActiveColorSpaceQuery(colorSpaceQuery);
    // The screen manager lives from the engine's start-up to its shut-down.
    AddClassRegistrationHook(Texture::kClassID, RegisterClass_Texture, ScreenManager::InitializeClass, nullptr,
                             ScreenManager::CleanupClass);
    // The null arguments stand where the Texture entry passes its initialise and clean-up
    // functions; this class has neither.
    AddClassRegistrationHook(Texture2D::kClassID, RegisterClass_Texture2D, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(Cubemap::kClassID, RegisterClass_Cubemap, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(Texture3D::kClassID, RegisterClass_Texture3D, nullptr, nullptr, nullptr);
    // The pool's InitializeClass and CleanupClass must stay paired in this entry.
    AddClassRegistrationHook(RenderTexture::kClassID, RegisterClass_RenderTexture,
                             RenderTexturePool::InitializeClass, nullptr, RenderTexturePool::CleanupClass);
    AddClassRegistrationHook(LightmapSettings::kClassID, RegisterClass_LightmapSettings, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(Sprite::kClassID, RegisterClass_Sprite, nullptr, nullptr, nullptr);
}
