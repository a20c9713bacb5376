// Texture2D bindings. Every pixel-level call first needs the texture to be readable; reading the
// screen also needs the screen-read permission.
#include "Runtime/ScriptBindings/Texture2DBindings.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/BindingArrays.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/ScreenReadPermission.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// False, after raising the engine exception that names the texture, when its pixels are gone.
bool CheckTextureReadable(Texture2D& texture)
{
    // A texture can lose its script access while it stays alive, for example when Apply is asked
    // to make it no longer readable, so the state is asked for on each call.
    if (texture.IsReadable())
        return true;
    RaiseOrvelException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                        "make the texture readable in the Texture Import Settings.",
                        texture.GetName());
    return false;
}

// Joins the two checks shared by Apply, ReadPixels and EncodeToPNG. The conversion comes first
// because the readability check dereferences the texture. On nullptr the caller just returns and
// raises nothing more.
Texture2D* ReadableSelf(MonoObject* self)
{
    Texture2D* texture = ScriptingObjectToObjectRef<Texture2D>(self);
    return texture != nullptr && CheckTextureReadable(*texture) ? texture : nullptr;
}

// Builds the native half of a managed Texture2D that already exists. The wrapper is attached only
// once InitTexture has succeeded, so a failed creation never ties the managed object to a texture
// about to be destroyed.
void Texture2D_Internal_Create(MonoObject* mono, int width, int height, int format, MonoBoolean mipmap,
                               MonoBoolean linear, void* nativeTexture)
{
    Object* object = Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault);
    if (object == nullptr)
        return;
    Texture2D* texture = static_cast<Texture2D*>(object);
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap ? kTextureCreateMipMaps : 0, 1,
                              uint32_t(reinterpret_cast<uintptr_t>(nativeTexture)))) {
        // The new texture has no wrapper yet, so nothing else here would free it; it is destroyed
        // before the error is raised.
        DestroySingleObject(texture);
        RaiseOrvelException("Failed to create texture because of invalid parameters.");
        return;
    }
    // The colour space is stored before AwakeAfterLoad, so the awake step already sees the final
    // value.
    texture->SetStoredColorSpace(linear ? kTexStoredColorSpaceLinear : kTexStoredColorSpaceGamma);
    AttachScriptingWrapper(mono, texture);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void Texture2D_Apply(MonoObject* self, MonoBoolean updateMipmaps, MonoBoolean makeNoLongerReadable)
{
    if (Texture2D* texture = ReadableSelf(self))
        texture->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

void Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int destX, int destY,
                                        MonoBoolean recalculateMipMaps)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return;
    // The permission is asked for after the readability check, so an unreadable texture reports
    // that error first. Nothing has been written to the texture at this point.
    if (!IsScreenReadAllowed()) {
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture "
                               "without proper crossdomain.xml authorization");
        return;
    }
    // The casts drop the fraction of each rectangle value on its own: x 10.9 with width 20.5 reads
    // from column 10 with width 20.
    texture->ReadPixels(0, int(source->x), int(source->y), int(source->width), int(source->height), destX, destY,
                        GetInvertProjectionMatrix(), recalculateMipMaps != 0);
}

MonoBoolean Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    Texture2D* texture = ScriptingObjectToObjectRef<Texture2D>(self);
    // A null data array gives false without an exception from this function.
    if (texture == nullptr || data == nullptr)
        return false;
    return LoadImageIntoTexture(*texture, PlainArrayElements<uint8_t>(data), PlainArrayLength(data), false);
}

MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D* texture = ReadableSelf(self);
    if (texture == nullptr)
        return nullptr;
    // The encoded bytes live in a local buffer that is gone on return, so the script gets a
    // managed array built from them. A failed encoding gives null instead of an empty array.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!texture->EncodeToPNG(bytes))
        return nullptr;
    return NewPlainArray(mono_get_byte_class(), bytes.data(), bytes.size());
}

}  // namespace

// The casts erase the function types, so the compiler cannot notice a parameter list that differs
// from the managed declaration; change both sides together.
void RegisterTexture2DBindings()
{
    Add("OrvelEngine.Texture2D::Internal_Create", reinterpret_cast<const void*>(&Texture2D_Internal_Create));
    Add("OrvelEngine.Texture2D::Apply", reinterpret_cast<const void*>(&Texture2D_Apply));
    Add("OrvelEngine.Texture2D::INTERNAL_CALL_ReadPixels",
        reinterpret_cast<const void*>(&Texture2D_INTERNAL_CALL_ReadPixels));
    Add("OrvelEngine.Texture2D::LoadImage", reinterpret_cast<const void*>(&Texture2D_LoadImage));
    Add("OrvelEngine.Texture2D::EncodeToPNG", reinterpret_cast<const void*>(&Texture2D_EncodeToPNG));
}
