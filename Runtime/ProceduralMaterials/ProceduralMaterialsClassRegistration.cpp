/*
 * Registers the three classes with the class registry. The material's entry also carries a pair of
 * functions that install two callbacks in Material and Texture and later set both back to null, so
 * those base classes reach procedural code only through function pointers.
 */
#include "Runtime/ProceduralMaterials/ProceduralMaterialsClassRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/Textures/Texture.h"

namespace {
Material* CloneProceduralMaterial(Material& source)
{
    // The cast is unchecked: the source must really be a ProceduralMaterial, or the call is
    // undefined behaviour.
    return static_cast<ProceduralMaterial&>(source).CloneForInstance();
}

void InitializeProceduralMaterials()
{
    Material::SetProceduralMaterialCloneFunction(CloneProceduralMaterial);
    Texture::SetProceduralTextureReloadCallback(ProceduralMaterial::ReloadAllProcedural);
}

void CleanupProceduralMaterials()
{
    Material::SetProceduralMaterialCloneFunction(nullptr);
    Texture::SetProceduralTextureReloadCallback(nullptr);
}
}

void RegisterProceduralMaterialsClasses()
{
    AddClassRegistrationHook(SubstanceArchive::kClassID, RegisterClass_SubstanceArchive, nullptr, nullptr, nullptr);
    // One pair of callbacks serves the whole group, so the other two registrations pass null.
    AddClassRegistrationHook(ProceduralMaterial::kClassID, RegisterClass_ProceduralMaterial,
                             InitializeProceduralMaterials, nullptr, CleanupProceduralMaterials);
    AddClassRegistrationHook(ProceduralTexture::kClassID, RegisterClass_ProceduralTexture, nullptr, nullptr, nullptr);
}
