/*
 * Generates small constant, curve and table textures in code and publishes them in three ways:
 * through the getters, as default textures per dimension, and in the graphics device's built-in
 * slots. The 2D ones are filled texel by texel through the Fill callbacks, while the volume and
 * cube ones are produced as hidden objects and written directly. All pointers live in one static
 * record that initialization fills and cleanup resets. Publishing comes last in initialization,
 * because it reads the IDs of the finished textures. Cleanup withdraws the defaults and slots
 * again, so that no ID of a destroyed texture stays registered.
 */
#include "Runtime/Textures/BuiltinTextures.h"

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/DefaultTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/TextureDimension.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {
const float kAttenuationFadeStart = 0.64000005f;
// Negative, so the fade factor (d - start) / span + 1 falls from 1 at d = 0.64 to 0 at d = 1.
const float kAttenuationFadeSpan = -0.35999995f;
const float kAttenuationSlope = 25.0f;
const uint8_t kDefaultTexel = 128;
/// The 23 low bits of a draw scaled to one turn.
const uint32_t kAngleMask = 0x007FFFFF;
// The masked draw is at most 2^23 - 1, so the scaled value stays below one full turn.
const float kAngleScale = 1.0f / float(1 << 23);
const float kTwoPi = 6.28318530718f;
/// The LOD dither pattern, row by row.
const uint8_t kDitherPattern[kBuiltinDitherSize * kBuiltinDitherSize] = {0, 9, 3, 9, 9, 4, 9, 7,
                                                                         2, 9, 1, 9, 9, 6, 9, 5};

// The flag is kept apart from the pointers because some of them stay null after a complete run,
// such as the volume textures on a device without them.
struct BuiltinTextures {
    bool initialized = false;
    Texture2D* white = nullptr;
    Texture2D* black = nullptr;
    Texture2D* red = nullptr;
    Texture2D* gray = nullptr;
    Texture2D* bump = nullptr;
    Texture2D* ramp = nullptr;
    Texture2D* halo = nullptr;
    Texture2D* attenuation = nullptr;
    Texture2D* randomRotation = nullptr;
    Texture2D* default2D = nullptr;
    Texture3D* default3D = nullptr;
    Texture3D* dither = nullptr;
    Cubemap* defaultCube = nullptr;
};
BuiltinTextures s_Builtins;
Rand s_RotationRandom;

// The colour is a template argument because the fill callback has no parameter to carry it. It
// writes four bytes, so it fits four-byte texel formats only.
template <uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void FillConstant(Texture2D*, uint8_t* texel, int, int, int, int)
{
    texel[0] = R;
    texel[1] = G;
    texel[2] = B;
    texel[3] = A;
}

void FillRamp(Texture2D*, uint8_t* texel, int x, int, int, int)
{
    // The column number is the grey level, which fits a byte because the ramp is 256 texels wide.
    std::memset(texel, x, 4);
}

// Falls off with the squared distance from texel (32, 32) of the 64 x 64 texture: 255 there, 0
// from a radius of 32 on. At (48, 32) dx is 0.5, so 0.75 * 255 = 191.25 is stored as 191. The min
// keeps the corners, whose squared distance exceeds 1, from going negative before the cast to a
// byte.
void FillHalo(Texture2D*, uint8_t* texel, int x, int y, int width, int height)
{
    const float dx = float(x - width / 2) / float(width / 2);
    const float dy = float(y - height / 2) / float(height / 2);
    *texel = uint8_t(std::floor((1.0f - std::min(dx * dx + dy * dy, 1.0f)) * 255.0f + 0.5f));
}

// Samples the curve at x / width, so the last texel stands for 1023/1024 and not for 1. The bytes
// are copied because a byte pointer promises no alignment for a 16-bit store.
void FillAttenuation16(Texture2D*, uint8_t* texel, int x, int, int width, int)
{
    const uint16_t value = uint16_t(std::floor(AttenuationFunction(float(x) / float(width)) * 65535.0f + 0.5f));
    std::memcpy(texel, &value, sizeof(value));
}

// The same curve in one byte per texel: at x = 512, d is 0.5 and 1 / 13.5 * 255 = 18.9 is stored
// as 19.
void FillAttenuation8(Texture2D*, uint8_t* texel, int x, int, int width, int)
{
    *texel = uint8_t(std::floor(AttenuationFunction(float(x) / float(width)) * 255.0f + 0.5f));
}

// Maps -1..1 to 0..255: -1 gives 0, 0 gives 128 and 1 gives 255. The clamp catches inputs slightly
// outside the range.
uint8_t SignedToByte(float value)
{
    const float scaled = std::floor((value * 0.5f + 0.5f) * 255.0f + 0.5f);
    return uint8_t(std::min(255.0f, std::max(0.0f, scaled)));
}

// Stores the 2 x 2 rotation matrix row by row: cos, -sin, sin, cos. Each texel takes one draw and
// ignores its position, so the table depends on the generator's seed and on the order in which
// texels are filled.
void FillRandomRotation(Texture2D*, uint8_t* texel, int, int, int, int)
{
    const float angle = kTwoPi * float(s_RotationRandom.Get() & kAngleMask) * kAngleScale;
    const float c = std::cos(angle), s = std::sin(angle);
    texel[0] = SignedToByte(c);
    texel[1] = SignedToByte(-s);
    texel[2] = SignedToByte(s);
    texel[3] = SignedToByte(c);
}

// Clamping keeps a filtered lookup at one end of a curve from blending in the texel of the
// opposite end.
void ClampAndApply(Texture2D* texture)
{
    if (texture == nullptr)
        return;
    texture->GetWritableSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
}

// Returns an object that has no image yet; the caller has to give it one with InitTexture. The
// cast relies on the class ID passed to Produce being that of T.
template <class T>
T* ProduceHidden()
{
    Object* object = Object::Produce(T::kClassID, 0, kMemTexture, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    T* texture = static_cast<T*>(object);
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->SetHideFlags(kHideAndDontSaveHideFlags);
    return texture;
}

Texture3D* MakeDefault3D()
{
    Texture3D* texture = ProduceHidden<Texture3D>();
    // When InitTexture fails the object is still returned, so that the record holds it and cleanup
    // can destroy it.
    if (texture == nullptr || !texture->InitTexture(1, 1, 1, kTexFormatRGBA32, false))
        return texture;
    std::memset(texture->GetPixels(), kDefaultTexel, 4);
    texture->Apply(false);
    return texture;
}

// Layers are built in complementary pairs, k and 15 - k. Layer k sets the texels whose pattern
// value is below k: layer 0 sets none, layer 3 sets the three with values 0, 1 and 2, and layer 12
// sets the other 13. The pattern's 9s are never below k, which stops at 7, so those texels are set
// only in the upper eight layers.
Texture3D* MakeDitherMask()
{
    Texture3D* texture = ProduceHidden<Texture3D>();
    if (texture == nullptr ||
        !texture->InitTexture(kBuiltinDitherSize, kBuiltinDitherSize, kBuiltinDitherLayers, kTexFormatAlpha8, false))
        return texture;
    const int layerSize = kBuiltinDitherSize * kBuiltinDitherSize;
    uint8_t* pixels = texture->GetPixels();
    for (int k = 0; k < kBuiltinDitherLayers / 2; ++k) {
        uint8_t* low = pixels + k * layerSize;
        uint8_t* high = pixels + (kBuiltinDitherLayers - 1 - k) * layerSize;
        for (int i = 0; i < layerSize; ++i) {
            low[i] = kDitherPattern[i] < k ? 255 : 0;
            high[i] = kDitherPattern[i] >= k ? 255 : 0;
        }
    }
    // Nearest filtering returns the stored 0 or 255 and no blend between neighbouring texels.
    texture->GetWritableSettings().m_FilterMode = kTexFilterNearest;
    texture->GetWritableSettings().m_Aniso = 0;
    texture->ApplySettings();
    texture->Apply(false);
    return texture;
}

Cubemap* MakeDefaultCube()
{
    Cubemap* texture = ProduceHidden<Cubemap>();
    if (texture == nullptr || !texture->InitTexture(1, 1, kTexFormatRGBA32, 0, kCubemapFaceCount, 0))
        return texture;
    // One RGBA32 texel of four bytes for each face.
    std::memset(texture->GetRawImageData(), kDefaultTexel, size_t(4) * kCubemapFaceCount);
    texture->UpdateImageDataDontTouchMipmap();
    texture->GetWritableSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
    return texture;
}

// The device's built-in texture slots are its own plain records, not property-sheet texture entries: the
// graphics device sits below the shader system that owns the entries, so the slot is filled here with
// what binding an entry to the texture object would give it (its ID and dimension, and the texel size,
// GL width and GL height in the slot's "_TexelSize" vector). The entry's registration with the texture
// has nothing to carry for these textures, whose UV scale stays 1 and whose mip bias no slot keeps.
void BindSlot(GfxDevice& device, int slot, Texture* texture)
{
    BuiltinTextureEnv& env = device.GetBuiltinParamValues().GetWritableTextureParam(slot);
    // An empty slot loses its ID and dimension, but its texel size vector keeps the last values.
    if (texture == nullptr) {
        env.textureID = 0;
        env.dimension = kTexDimNone;
        return;
    }
    env.textureID = texture->GetTextureID();
    env.dimension = texture->GetDimension();
    const std::string vectorName = std::string(GetBuiltinTextureName(slot)) + "_TexelSize";
    int vector = -1;
    // A slot whose name has no matching built-in vector gets the texture without the size.
    if (GetBuiltinVectorIndex(vectorName.c_str(), vector))
        device.GetBuiltinParamValues().SetVectorParam(
            vector, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetGLWidth()),
                             float(texture->GetGLHeight())));
}

void BindBuiltinSlots()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Indexed by slot number, so the order must follow the device's slot numbering. Several slots
    // share a texture, and the dither entry is null without volume textures, which clears its
    // slot.
    Texture* const slots[kShaderTexCount] = {
        s_Builtins.white,  s_Builtins.black, s_Builtins.red,   s_Builtins.gray,   s_Builtins.gray,
        s_Builtins.ramp,   s_Builtins.ramp,  s_Builtins.bump,  s_Builtins.black,  s_Builtins.black,
        s_Builtins.black,  s_Builtins.black, s_Builtins.dither, s_Builtins.randomRotation,
    };
    for (int slot = 0; slot < kShaderTexCount; ++slot)
        BindSlot(*device, slot, slots[slot]);
}

TextureID IDOf(const Texture* texture)
{
    return texture != nullptr ? texture->GetTextureID() : 0;
}
}

// The fade factor is 1 at d = 0.64, so the two branches meet there without a step. At d = 0.82 the
// curve gives 1 / 21.5 = 0.0465, and the factor 0.5 halves it to 0.0233.
float AttenuationFunction(float d)
{
    if (d > 1.0f)
        return 0.0f;
    const float value = 1.0f / (1.0f + kAttenuationSlope * d);
    if (d < kAttenuationFadeStart)
        return value;
    return value * ((d - kAttenuationFadeStart) / kAttenuationFadeSpan + 1.0f);
}

void InitializeBuiltinTextures()
{
    if (s_Builtins.initialized)
        return;
    // Set before anything is made, so a texture that could not be created is not tried again until
    // after a cleanup.
    s_Builtins.initialized = true;
    const int flat = kBuiltinFlatTextureSize;
    s_Builtins.bump = CreateFilledTexture2D(flat, flat, kTexFormatRGBA32, FillConstant<127, 127, 255, 127>, false);
    s_Builtins.white = CreateFilledTexture2D(flat, flat, kTexFormatRGBA32, FillConstant<255, 255, 255, 255>, false);
    s_Builtins.black = CreateFilledTexture2D(flat, flat, kTexFormatRGBA32, FillConstant<0, 0, 0, 0>, false);
    // Seeded right before the table is filled, so every initialization draws the same sequence.
    s_RotationRandom = Rand(0);
    s_Builtins.randomRotation = CreateFilledTexture2D(kBuiltinRandomRotationSize, kBuiltinRandomRotationSize,
                                                      kTexFormatRGBA32, FillRandomRotation, false);
    s_Builtins.red = CreateFilledTexture2D(flat, flat, kTexFormatRGBA32, FillConstant<255, 0, 0, 0>, true);
    s_Builtins.gray = CreateFilledTexture2D(flat, flat, kTexFormatRGBA32, FillConstant<127, 127, 127, 127>, false);
    s_Builtins.ramp = CreateFilledTexture2D(kBuiltinRampWidth, kBuiltinRampHeight, kTexFormatRGBA32, FillRamp, false);
    ClampAndApply(s_Builtins.ramp);
    s_Builtins.halo = CreateFilledTexture2D(kBuiltinHaloSize, kBuiltinHaloSize, kTexFormatAlpha8, FillHalo, false);
    ClampAndApply(s_Builtins.halo);
    // The format and the fill callback must be picked by the same flag: one callback writes two
    // bytes per texel, the other a single byte.
    const bool wideAttenuation = GetGraphicsCaps().supportsTextureFormat[kTexFormatFormat9];
    s_Builtins.attenuation =
        CreateFilledTexture2D(kBuiltinAttenuationWidth, 1, wideAttenuation ? kTexFormatFormat9 : kTexFormatAlpha8,
                              wideAttenuation ? FillAttenuation16 : FillAttenuation8, false);
    ClampAndApply(s_Builtins.attenuation);
    s_Builtins.default2D = CreateFilledTexture2D(kBuiltinDefaultTextureSize, kBuiltinDefaultTextureSize,
                                                 kTexFormatRGBA32, FillConstant<128, 128, 128, 128>, false);
    // Without volume textures both pointers stay null, and the 3D default is registered as ID 0.
    const bool volumes = GetGraphicsCaps().has3DTextures;
    if (volumes)
        s_Builtins.default3D = MakeDefault3D();
    s_Builtins.defaultCube = MakeDefaultCube();
    if (volumes)
        s_Builtins.dither = MakeDitherMask();

    SetDefaultTextureForDimension(kTexDim2D, IDOf(s_Builtins.default2D));
    SetDefaultTextureForDimension(kTexDim3D, IDOf(s_Builtins.default3D));
    SetDefaultTextureForDimension(kTexDimCube, IDOf(s_Builtins.defaultCube));
    SetDefaultTextureForDimension(kTexDimAny, IDOf(s_Builtins.default2D));
    BindBuiltinSlots();
}

void CleanupBuiltinTextures()
{
    if (!s_Builtins.initialized)
        return;
    for (Texture* texture : std::initializer_list<Texture*>{
             s_Builtins.white, s_Builtins.black, s_Builtins.red, s_Builtins.gray, s_Builtins.bump, s_Builtins.ramp,
             s_Builtins.halo, s_Builtins.attenuation, s_Builtins.randomRotation, s_Builtins.default2D,
             s_Builtins.default3D, s_Builtins.dither, s_Builtins.defaultCube})
        DestroySingleObject(texture);
    for (int dimension = 0; dimension < kTexDimCount; ++dimension)
        SetDefaultTextureForDimension(dimension, 0);
    // Also resets the flag, which lets a later initialization make everything again.
    s_Builtins = BuiltinTextures();
    if (GfxDevice* device = GetGfxDevice())
        for (int slot = 0; slot < kShaderTexCount; ++slot)
            BindSlot(*device, slot, nullptr);
}

// The getters only read the record and never create a texture, so they return null again after a
// cleanup.
Texture2D* GetWhiteTexture() { return s_Builtins.white; }
Texture2D* GetBlackTexture() { return s_Builtins.black; }
Texture2D* GetAttenuationTexture() { return s_Builtins.attenuation; }
Texture2D* GetHaloFalloffTexture() { return s_Builtins.halo; }
Texture2D* GetRedTexture() { return s_Builtins.red; }
Texture2D* GetGrayTexture() { return s_Builtins.gray; }
Texture2D* GetBumpTexture() { return s_Builtins.bump; }
Texture2D* GetGrayscaleRampTexture() { return s_Builtins.ramp; }
Texture2D* GetRandomRotationTexture() { return s_Builtins.randomRotation; }
Texture2D* GetDefault2DTexture() { return s_Builtins.default2D; }
Texture3D* GetDefault3DTexture() { return s_Builtins.default3D; }
Texture3D* GetDitherMaskTexture() { return s_Builtins.dither; }
Cubemap* GetDefaultCubeTexture() { return s_Builtins.defaultCube; }

// Reads the registered defaults rather than the record, so it follows later changes to that
// registration.
TextureID GetBuiltinTextureIDForDimension(int dimension)
{
    return GetDefaultTextureForDimension(dimension);
}

TextureID GetBlackTextureID()
{
    return IDOf(s_Builtins.black);
}
