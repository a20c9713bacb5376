/*
 * Decides what one procedural output shows on the device: a placeholder texel, baked pixels or a
 * generated result. Loading uploads the baked pixels if there are some and the placeholder
 * otherwise, and the queue's Update later passes rendered buffers to UploadGeneratedOutput, which
 * takes over from either. m_UploadState and kFlagUploaded record what the device holds, while
 * m_LastUpload keeps the size and format the next generated result is compared with. A clone
 * starts on the placeholder and takes its source's place in the owner's properties at its first
 * generated upload. Destruction takes the owner out of the queue first, because queue records
 * point at textures.
 */
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/ProceduralMaterials/GeneratedOutput.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/SheetTextureEntry.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Textures/TextureIdRegistry.h"

#include <algorithm>
#include <cstring>

namespace {
/// Usage modes the texture format depends on.
const int kUsageMode3 = 3;
const int kUsageMode4 = 4;
/// The placeholder: one opaque blue texel of 32-bit ARGB.
const uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};

int TextureFormatForOutputFormat(int format)
{
    // Indexed by the output format: 0 and 2 give the PVRTC formats, 1 and 3 both give RGBA32. A
    // value outside 0 to 3 falls back to the same format as 0.
    static const int kFormats[4] = {kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, kTexFormatPVRTC_RGB4, kTexFormatRGBA32};
    return format >= 0 && format <= 3 ? kFormats[format] : kTexFormatPVRTC_RGBA4;
}

int FullMipChain(int width, int height)
{
    return ComputeMipLevelCount(width, height, 1);
}

/// The bytes of a mip chain; -1 for sizes, formats or counts no texture has.
int64_t MipChainBytes(int width, int height, int format, int mipCount)
{
    // The size checks stand before FullMipChain so that it is not called with a zero, negative or
    // oversized dimension. An 8x8 texture has the levels 8, 4, 2 and 1, so a count of 5 is
    // refused.
    if (width <= 0 || height <= 0 || width > kMaxTextureDimension || height > kMaxTextureDimension ||
        !IsValidTextureFormat(format) || mipCount <= 0 || mipCount > FullMipChain(width, height))
        return -1;
    // The offset at which level mipCount would start equals the size of all the levels before it.
    // For 4x4 RGBA32 with two levels that is 64 + 16 = 80 bytes.
    return ComputeMipLevelOffset(width, height, format, mipCount);
}
}

ProceduralTexture::ProceduralTexture(MemoryLabel label) : Texture(label) {}

ProceduralTexture::~ProceduralTexture()
{
    // No loading here: only a live owner is told.
    ProceduralMaterial* owner = nullptr;
    // The lookup goes by instance ID, since m_Material may point at a material that is already
    // destroyed. Without a set owner the ID comes from the serialized reference, which is not
    // dereferenced because that could load the material.
    Object* object =
        InstanceIDMap::Lookup(m_Material != nullptr ? m_MaterialID : m_SubstanceMaterial.GetInstanceID());
    if (object != nullptr && object->IsDerivedFrom(ProceduralMaterial::kClassID))
        owner = static_cast<ProceduralMaterial*>(object);
    if (owner != nullptr) {
        if (ProceduralQueue* queue = GetProceduralQueue()) {
            // RemoveMaterial can sleep until the worker has finished a job, so the object map lock
            // is given up for the call and taken again afterwards. This destructor therefore
            // expects to be entered with that lock held.
            UnlockObjectMap();
            queue->RemoveMaterial(*owner);
            LockObjectMap();
        }
    }
    UnloadFromGfxDevice(true);
}

void ProceduralTexture::SetOwnerMaterial(ProceduralMaterial* material)
{
    // The ID is stored together with the pointer because the destructor looks the owner up by it;
    // setting one without the other would make it find the wrong object.
    m_Material = material;
    m_MaterialID = material != nullptr ? material->GetInstanceID() : 0;
}

void ProceduralTexture::ChooseTextureFormat()
{
    m_TextureFormat = TextureFormatForOutputFormat(m_Format);
    if (GetUsageMode() == kUsageMode3)
        SetUsageModeNoApply(kUsageMode4);
    if (GetUsageMode() == kUsageMode4 && m_TextureFormat == kTexFormatDXT1)
        m_TextureFormat = kTexFormatDXT5;
}

void ProceduralTexture::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    ChooseTextureFormat();
}

void ProceduralTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The owner is fetched here when the threaded awake did not run for this load.
    if ((mode & kDidLoadThreadedAwakeFromLoad) == 0) {
        // The owner is loaded when it is not yet; the result is not kept.
        ProceduralMaterial* owner = m_SubstanceMaterial;
        (void)owner;
    }
    // Baked pixels replace nothing or the placeholder, but not a generated result that is already
    // showing. After a baked upload m_BakedData is empty and the state is kUploadBaked, so a
    // second awake uploads neither baked pixels nor the placeholder.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty()) {
        if (m_UploadState == kUploadNothing || m_UploadState == kUploadPlaceholder)
            UploadBakedData();
    } else if (m_UploadState == kUploadNothing) {
        UploadPlaceholder();
    }
    ChooseTextureFormat();
}

int ProceduralTexture::GetDimension() const
{
    return kTexDim2D;
}

void ProceduralTexture::ApplySettingsWith(bool mipmapped, int colorSpace)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureParams(GetTextureID(), kTexDim2D, GetSettings().m_FilterMode, GetSettings().m_WrapMode,
                                 GetEffectiveAnisoLevel(), mipmapped, colorSpace);
}

void ProceduralTexture::UploadBakedData()
{
    const TextureParameters& baked = m_BakedParameters;
    // Baked data that does not cover its parameters' mip chain would be read past its end.
    const int64_t needed = MipChainBytes(baked.width, baked.height, baked.textureFormat, baked.mipLevels);
    // A negative size means the parameters themselves are invalid; otherwise the vector must hold
    // at least the whole chain. An 80-byte chain with 64 bytes of data ends up at the placeholder.
    if (needed < 0 || int64_t(m_BakedData.size()) < needed) {
        ErrorStringObject(FormatString("Procedural texture baked data of %zu bytes does not cover %d mip levels of "
                                       "%dx%d (format %d); showing the placeholder",
                                       m_BakedData.size(), baked.mipLevels, baked.width, baked.height,
                                       baked.textureFormat)
                              .c_str(),
                          this);
        UploadPlaceholder();
        return;
    }
    // Unloading also resets the state to kUploadNothing. If there is no device, the function
    // leaves with that state and with the baked pixels still in memory, so a later call can upload
    // them.
    UnloadFromGfxDevice(true);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->UploadTexture2D(GetTextureID(), kTexDim2D, m_BakedData.data(), int(m_BakedData.size()), baked.width,
                            baked.height, baked.textureFormat, baked.mipLevels, kTextureUploadReplace, 0,
                            GetUsageMode(), GetColorSpaceForDevice());
    TextureIdRegistry::Insert(GetTextureID(), this);
    m_TextureFlags |= kFlagUploaded;
    m_UploadState = kUploadBaked;
    ApplySettingsWith(baked.mipLevels != 1, GetColorSpaceForDevice());
    // Remembering the baked parameters makes the size getters report them, and lets a generated
    // output of the same size, mip count and format update the device texture in place.
    m_LastUpload = baked;
    // The device has the pixels now, so the memory copy is dropped; shrink_to_fit asks for the
    // capacity back, which clear alone keeps. m_BakedParameters stays, and its non-zero width
    // tells UploadToGfxDevice that baked data exists to be read again.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromGfxDevice(true);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // One level of one texel. m_LastUpload is not written, so on a new texture its width is still
    // 0 and the first generated output counts as different and replaces this texel.
    device->UploadTexture2D(GetTextureID(), kTexDim2D, kPlaceholderPixel, sizeof(kPlaceholderPixel), 1, 1,
                            kTexFormatARGB32, 1, kTextureUploadReplace, 0, GetUsageMode(), 0);
    TextureIdRegistry::Insert(GetTextureID(), this);
    m_TextureFlags |= kFlagUploaded;
    m_UploadState = kUploadPlaceholder;
    ApplySettingsWith(false, 0);
}

void ProceduralTexture::UploadGeneratedOutput(GeneratedOutput& output)
{
    // Generate leaves the count at 0 when the material wants mipmaps, which stands for the full
    // chain: 256x256 becomes 9 levels.
    if (output.mipCount == 0)
        output.mipCount = uint8_t(FullMipChain(output.width, output.height));
    const TextureParameters upload = {output.width, output.height, output.mipCount, m_TextureFormat};
    const int64_t bytes = MipChainBytes(upload.width, upload.height, upload.textureFormat, upload.mipLevels);
    GfxDevice* device = GetGfxDevice();
    // On failure nothing has been touched yet, so the texture goes on showing what it showed
    // before.
    if (bytes < 0 || output.buffer == nullptr || device == nullptr) {
        ErrorStringObject(FormatString("Generated procedural output of %dx%d with %d mip levels (format %d) cannot "
                                       "be uploaded",
                                       upload.width, upload.height, upload.mipLevels, upload.textureFormat)
                              .c_str(),
                          this);
        return;
    }
    uint32_t flags = 0;
    // A changed size, mip count or format needs a new device texture, so the old one is deleted
    // first. With equal parameters, as when only an input value changed, the flags stay 0.
    if (upload.width != m_LastUpload.width || upload.height != m_LastUpload.height ||
        upload.mipLevels != m_LastUpload.mipLevels || upload.textureFormat != m_LastUpload.textureFormat) {
        UnloadFromGfxDevice(true);
        flags = kTextureUploadReplace;
    }
    // The limit says how many of the largest levels to leave out, capped so that at least one
    // remains. A limit of 2 skips 2 of 10 levels, but 0 when there is a single level.
    const int skip = std::max(0, std::min(GetMasterTextureLimit(), upload.mipLevels - 1));
    device->UploadTexture2D(GetTextureID(), kTexDim2D, output.buffer, int(bytes), upload.width, upload.height,
                            upload.textureFormat, upload.mipLevels, flags, skip, GetUsageMode(),
                            GetColorSpaceForDevice());
    TextureIdRegistry::Insert(GetTextureID(), this);
    m_TextureFlags |= kFlagUploaded;
    m_LastUpload = upload;
    if (m_Material != nullptr && (m_Material->GetFlags() & kProceduralFlagKeepBakedData) != 0 &&
        (upload.textureFormat == kTexFormatRGBA32 || upload.textureFormat == kTexFormatARGB32)) {
        // The pixels are copied because Update frees the output's buffer once the record is
        // uploaded. Four bytes per texel hold for the two formats tested above.
        m_BakedData.assign(output.buffer, output.buffer + size_t(upload.width) * upload.height * 4);
        m_BakedParameters = upload;
    }
    // Binding waits for this point so that the owner's properties keep the source texture until
    // the clone has a result of its own.
    if (m_TextureFlags & kFlagBindIntoMaterial)
        BindIntoMaterial();
    ApplySettingsWith(upload.mipLevels != 1, GetColorSpaceForDevice());
    m_UploadState = kUploadGenerated;
}

void ProceduralTexture::BindIntoMaterial()
{
    if (m_Material != nullptr) {
        if (const Quelmar::PropertySheet* sheet = m_Material->GetProperties()) {
            std::vector<FastPropertyName> names;
            // Matching names are gathered first, so that SetTexture is not called while the
            // sheet's texture map is being walked. One source texture may be bound under several
            // names.
            for (const auto& entry : sheet->GetTextures())
                if (entry.second.entry != nullptr && entry.second.entry->GetTextureID() == m_SourceTextureID)
                    names.push_back(entry.first);
            for (FastPropertyName name : names)
                m_Material->SetTexture(name, this);
        }
    }
    // Cleared even when no name matched or there is no owner, so later uploads do not search
    // again.
    m_TextureFlags &= ~uint32_t(kFlagBindIntoMaterial);
}

void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    // The flag makes repeated calls harmless: the upload functions and the destructor call this
    // without checking whether anything was uploaded.
    if ((m_TextureFlags & kFlagUploaded) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(GetTextureID());
    m_TextureFlags &= ~uint32_t(kFlagUploaded);
    m_UploadState = kUploadNothing;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // A width of 0 means the texture has no baked data to restore.
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty()) {
        UploadBakedData();
        return;
    }
    // UploadBakedData drops the pixels after a successful upload, so the file is the remaining
    // source for them.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(this);
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(ProceduralMaterial* material)
{
    Object* object = Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    ProceduralTexture* copy = static_cast<ProceduralTexture*>(object);
    copy->Reset();
    // The awake runs before any field is copied: with no baked data the clone uploads the
    // placeholder, and its owner reference is not set yet.
    copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    copy->m_SubstanceMaterial = PPtr<ProceduralMaterial>(material);
    copy->SetOwnerMaterial(material);
    copy->m_SubstanceTextureUID = m_SubstanceTextureUID;
    copy->m_Type = m_Type;
    copy->m_AlphaSource = m_AlphaSource;
    copy->m_AlphaSourceUID = m_AlphaSourceUID;
    copy->m_Mipmaps = m_Mipmaps;
    copy->m_Format = m_Format;
    // The awake chose a format before m_Format was copied, so the source's chosen format is taken
    // over here.
    copy->m_TextureFormat = m_TextureFormat;
    // BindIntoMaterial searches the owner's properties for this ID to find the entries the clone
    // is to replace.
    copy->m_SourceTextureID = GetTextureID();
    copy->SetName(GetName());
    copy->m_TextureFlags |= kFlagBindIntoMaterial;
    copy->SetUsageMode(GetUsageMode());
    copy->SetStoredColorSpace(GetStoredColorSpace());
    return copy;
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

void RegisterClass_ProceduralTexture()
{
    // The base class has to be registered before a class that names it as its parent.
    if (!Object::IsClassIDRegistered(Texture::kClassID))
        RegisterClass_Texture();
    Object::RegisterClass(ProceduralTexture::kClassID, Texture::kClassID, "ProceduralTexture",
                          sizeof(ProceduralTexture), CreateObjectOfClass<ProceduralTexture>, false);
}
