/*
 * Runs a procedural material from loading to release. Awaking resolves the package, textures and
 * images through SetupTextures, completes the alpha sources and asks the ProceduralQueue for
 * linking or generation. New input values pass through SetInputValue to the queue and are stored
 * by ApplyInputValue, while RequestRebuild asks for new output and first gives a clone textures of
 * its own. State shared with the processing thread is guarded by the input mutex. Objects that may
 * need loading are resolved before that mutex is taken, and image pixels are copied on the main
 * thread.
 */
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace {
const char* const kTimeInput = "$time";
const char* const kOutputSizeInput = "$outputsize";
const char* const kRandomSeedInput = "$randomseed";
const int kImageInputType = 5;

/// The object of the ID when it derives from the class: the thread-safe lookup, or the ordinary one.
Object* Resolve(int32_t instanceID, int classID, bool threaded)
{
    Object* object = threaded ? FindOrLoadObjectThreadSafe(instanceID) : static_cast<Object*>(PPtr<Object>(instanceID));
    return object != nullptr && object->IsDerivedFrom(classID) ? object : nullptr;
}
}

bool IsConstantSizeOrSeedInput(const std::string& name)
{
    return name == kOutputSizeInput || name == kRandomSeedInput;
}

// For these behaviours awaking does not ask for generation, and UnshareTextures sets an extra flag
// before it asks for a link.
bool IsManualLoadingBehavior(int behavior)
{
    return behavior == 0 || behavior == 5;
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label) : Material(label)
{
    if (ProceduralQueue* queue = GetProceduralQueue())
        m_LoadStamp = queue->GetLoadCounter();
}

// The queue lets go of the material before the linked package is released, so the processing
// thread cannot still be using the engine handle.
ProceduralMaterial::~ProceduralMaterial()
{
    // The removal may wait for the processing thread, which must be able to take the object lock.
    if (ProceduralQueue* queue = GetProceduralQueue()) {
        UnlockObjectMap();
        queue->RemoveMaterial(*this);
        LockObjectMap();
    }
    ReleaseLinkedPackage();
    // Textures may have gone first: only live ones are told.
    for (ProceduralTexture* texture : LiveTextures())
        if (texture->GetOwnerMaterial() == this)
            texture->SetOwnerMaterial(nullptr);
}

// Looks ids up without loading, so nothing is brought back by the call. Missing textures are left
// out, hence positions here need not match those in m_Textures.
std::vector<ProceduralTexture*> ProceduralMaterial::LiveTextures() const
{
    std::vector<ProceduralTexture*> textures;
    for (const PPtr<ProceduralTexture>& reference : m_Textures) {
        Object* object = InstanceIDMap::Lookup(reference.GetInstanceID());
        if (object != nullptr && object->IsDerivedFrom(ProceduralTexture::kClassID))
            textures.push_back(static_cast<ProceduralTexture*>(object));
    }
    return textures;
}

// PackSubstances uses this name as the key for claims and cached data. A name already set is kept,
// so a clone goes on using the prototype it was copied from.
void ProceduralMaterial::RepairPrototypeName()
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

// ApplyInputValue gets here through ReleaseLinkedPackage with the input lock already held, so the
// mutex must let the same thread in again.
void ProceduralMaterial::SetResendOnEveryInput()
{
    MutexLocker lock(GetProceduralInputMutex());
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputResend;
}

// Returns a pointer into m_Inputs, valid only while that vector is unchanged; the callers here
// hold the input lock while they use it. Null for an unknown name, the first match for a repeated
// one.
SubstanceInput* ProceduralMaterial::FindInput(const char* name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

void ProceduralMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    ProceduralQueue* queue = GetProceduralQueue();
    // After a threaded load AwakeAfterLoadThreaded has already done the setup, so only the
    // registration for animation is left.
    if ((mode & kDidLoadThreadedAwakeFromLoad) == 0) {
        SetupTextures(false);
        ResolveAlphaSources();
        if (!IsManualLoadingBehavior(m_LoadingBehavior) && queue != nullptr)
            queue->RequestGeneration(*this);
    }
    if (queue != nullptr)
        queue->RegisterAnimated(*this);
}

void ProceduralMaterial::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    SetupTextures(true);
    // Must follow SetupTextures, which fills the m_ResolvedTextures this walks.
    ResolveAlphaSources();
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (ProceduralQueue* queue = GetProceduralQueue())
            queue->RequestLink(*this);
}

// Sets the broken flag when there are no textures, when the package is missing, or when a texture
// does not resolve. A missing package is accepted for loading behaviour 3.
void ProceduralMaterial::SetupTextures(bool threaded)
{
    if (m_Textures.empty()) {
        SetFlags(GetFlags() | kProceduralFlagBroken);
        return;
    }
    // Everything is resolved first (a resolution may load), then stored under the input lock:
    // the processing thread reads the package, the textures and the image entries under it while
    // it links and generates, and the loading thread takes the lock while it holds its file's.
    SubstanceArchive* package = static_cast<SubstanceArchive*>(
        Resolve(m_SubstancePackage.GetInstanceID(), SubstanceArchive::kClassID, threaded));
    if (package == nullptr)
        m_SubstancePackage = PPtr<SubstanceArchive>();
    const bool usable = package != nullptr || m_LoadingBehavior == 3;
    std::vector<int32_t> imageIDs;
    std::vector<Texture2D*> images;
    // Every slot is resolved again: a texture of an earlier setup may have gone since.
    std::vector<ProceduralTexture*> textures(m_Textures.size(), nullptr);
    bool missingTexture = false;
    if (usable) {
        {
            MutexLocker lock(GetProceduralInputMutex());
            for (const SubstanceInput& input : m_Inputs)
                if (input.internalType == kImageInputType)
                    imageIDs.push_back(input.value.texture.GetInstanceID());
        }
        // Stays parallel to imageIDs: an image that does not resolve keeps its place as null, so
        // that later images are not paired with the wrong input.
        for (int32_t id : imageIDs)
            images.push_back(static_cast<Texture2D*>(Resolve(id, Texture2D::kClassID, threaded)));
        for (size_t i = 0; i < m_Textures.size(); ++i) {
            textures[i] = static_cast<ProceduralTexture*>(
                Resolve(m_Textures[i].GetInstanceID(), ProceduralTexture::kClassID, threaded));
            if (textures[i] == nullptr) {
                m_Textures[i] = PPtr<ProceduralTexture>();
                missingTexture = true;
                // One missing texture breaks the material, so the rest are not resolved and their
                // slots stay null.
                break;
            }
        }
    }
    {
        MutexLocker lock(GetProceduralInputMutex());
        m_Package = package;
        if (!usable) {
            SetFlags(GetFlags() | kProceduralFlagBroken);
            return;
        }
        // Only ever grows here; entry n belongs to the nth image input, an order
        // PrepareImageInputs and FindImageInput rely on as well.
        if (m_ImageInputs.size() < images.size())
            m_ImageInputs.resize(images.size());
        size_t image = 0;
        for (SubstanceInput& input : m_Inputs) {
            if (input.internalType != kImageInputType || image >= images.size())
                continue;
            // A reference that does not resolve is cleared, unless a new value came meanwhile.
            if (images[image] == nullptr && input.value.texture.GetInstanceID() == imageIDs[image])
                input.value.texture = PPtr<Texture2D>();
            m_ImageInputs[image].texture = images[image];
            ++image;
        }
        m_ResolvedTextures.swap(textures);
        for (ProceduralTexture* texture : m_ResolvedTextures)
            if (texture != nullptr && texture->GetOwnerMaterial() == nullptr)
                texture->SetOwnerMaterial(this);
        if (missingTexture) {
            SetFlags(GetFlags() | kProceduralFlagBroken);
            return;
        }
    }
    if (!threaded)
        PrepareImageInputs();
}

// Copies the pixels of all image inputs, so that generation can use them without touching the
// textures. Each entry is emptied first; a missing or unreadable texture therefore leaves no stale
// pixels or size behind.
void ProceduralMaterial::PrepareImageInputs()
{
    MutexLocker lock(GetProceduralInputMutex());
    size_t image = 0;
    for (const SubstanceInput& input : m_Inputs) {
        if (input.internalType != kImageInputType || image >= m_ImageInputs.size())
            continue;
        ImageInput& entry = m_ImageInputs[image++];
        entry.description = SubstanceImageDesc();
        entry.pixels.clear();
        Texture2D* texture = entry.texture;
        if (texture == nullptr)
            continue;
        // Compressed formats have a smallest mip size, and the buffer must hold at least that.
        // With a minimum of 4, an 8x2 texture is read as 8x4 and needs 8 * 4 * 4 = 128 bytes.
        const int minimum = IsCompressedTextureFormat(texture->GetTextureFormat())
                                ? GetMinimumMipSize(texture->GetTextureFormat())
                                : 1;
        const int width = std::max(texture->GetDataWidth(), minimum);
        const int height = std::max(texture->GetDataHeight(), minimum);
        entry.pixels.resize(size_t(width) * size_t(height) * 4);
        if (!texture->ReadMipLevelRGBA32(0, entry.pixels.data())) {
            entry.pixels.clear();
            ReportLogMessage(FormatString("The procedural material '%s' renders its image input '%s' white: the "
                                          "texture '%s' has no pixels to read (is it readable?)",
                                          GetName(), input.name.c_str(), texture->GetName())
                                 .c_str(),
                             0, "", __LINE__, kLogModeScriptWarning, this);
            continue;
        }
        entry.description.width = uint32_t(width);
        entry.description.height = uint32_t(height);
        entry.description.format = kSubstanceImageRGBA8;
    }
}

// Compares addresses, so the argument must be an element of m_Inputs; a copy gives null. For the
// inputs float, image, float, image, the last one maps to entry 1.
const ProceduralMaterial::ImageInput* ProceduralMaterial::FindImageInput(const SubstanceInput& input) const
{
    size_t image = 0;
    for (const SubstanceInput& other : m_Inputs) {
        if (other.internalType != kImageInputType)
            continue;
        if (&other == &input)
            return image < m_ImageInputs.size() ? &m_ImageInputs[image] : nullptr;
        ++image;
    }
    return nullptr;
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* texture : m_ResolvedTextures) {
        // A high half that is already set is kept, so running this again changes nothing for that
        // texture.
        if (texture == nullptr || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_ResolvedTextures) {
            if (source != nullptr && source->GetType() == texture->GetAlphaSource()) {
                // Only the high half is filled in here; PackSubstances derives the low half from
                // it. A source with 0x0000000700000007 turns an alpha id of 0 into
                // 0x0000000700000000.
                const uint64_t packageUID = source->GetSubstanceTextureUID() >> 32;
                texture->SetAlphaSourceUID((packageUID << 32) | (texture->GetAlphaSourceUID() & 0xFFFFFFFFu));
                break;
            }
        }
    }
}

// Does nothing off the main thread or for an input without an image entry.
void ProceduralMaterial::RefreshImageInput(const SubstanceInput& input, Texture2D* texture)
{
    const ImageInput* found = FindImageInput(input);
    if (found == nullptr || !CurrentThread::IsMainThread())
        return;
    m_ImageInputs[size_t(found - m_ImageInputs.data())].texture = texture;
    PrepareImageInputs();
}

// Does not store the value itself: the input changes when ApplyInputValue runs. An unknown name is
// dropped before it reaches the queue.
void ProceduralMaterial::SetInputValue(const char* name, const SubstanceInputValue& value)
{
    // Resolved before the input lock is taken: a resolution may load, and the loading thread
    // takes the lock while it holds the file's.
    Texture2D* image = CurrentThread::IsMainThread() && value.texture != 0
                           ? static_cast<Texture2D*>(Resolve(value.texture, Texture2D::kClassID, false))
                           : nullptr;
    MutexLocker lock(GetProceduralInputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    // The processing thread may apply the value later; the image is copied here, on the main thread.
    if (input->type == kSubstanceInputTypeTexture)
        RefreshImageInput(*input, image);
    if (ProceduralQueue* queue = GetProceduralQueue())
        queue->QueueInputValue(*this, name, value);
}

// Clamps a copy of the scalars, then writes only as many as the input has components: a
// two-component input changes scalar[0] and scalar[1] and leaves the others.
void ProceduralMaterial::ApplyInputValue(const char* name, const SubstanceInputValue& value)
{
    MutexLocker lock(GetProceduralInputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    float scalars[4];
    std::copy(value.scalar, value.scalar + 4, scalars);
    input->ClampValue(scalars);
    if (input->type == kSubstanceInputTypeTexture) {
        input->value.texture = PPtr<Texture2D>(value.texture);
        // Looked up without loading: the input lock is held.
        Object* object = InstanceIDMap::Lookup(value.texture);
        RefreshImageInput(*input, object != nullptr && object->IsDerivedFrom(Texture2D::kClassID)
                                      ? static_cast<Texture2D*>(object)
                                      : nullptr);
    } else {
        const int n = GetSubstanceInputComponentCount(input->internalType);
        std::copy(scalars, scalars + n, input->value.scalar);
    }
    input->flags |= kSubstanceInputValueApplied;
    // The linked data holds these two inputs as constants, so a new value needs a new link. The
    // flag goes first, or PackSubstances would make them constant again, and the input lock held
    // here is the one a pass requires.
    if ((GetFlags() & kProceduralFlagConstantSizeAndSeed) != 0 && IsConstantSizeOrSeedInput(input->name)) {
        // The two inputs become ordinary inputs: the material is linked again on its own.
        SetFlags(GetFlags() & ~uint32_t(kProceduralFlagConstantSizeAndSeed));
        ReleaseLinkedPackage();
        if (PackSubstancesFunction pack = GetPackSubstancesFunction()) {
            std::vector<ProceduralMaterial*> alone(1, this);
            pack(alone);
        }
    }
}

void ProceduralMaterial::UpdateAnimationTime(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    // Lets a step through when time ran backwards or more than the interval has passed. With a
    // rate of 100 and a last time of 2.0, 2.05 is skipped, while 2.15 and 0.5 both update.
    if (!(m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time))
        return;
    m_LastAnimationTime = time;
    SubstanceInputValue value;
    value.scalar[0] = time;
    SetInputValue(kTimeInput, value);
    RequestRebuild();
}

void ProceduralMaterial::RequestRebuild()
{
    // A clone must not generate into textures it shares. UnshareTextures queues a link itself, so
    // no generation is requested here.
    if (GetFlags() & kProceduralFlagSharedTextures) {
        UnshareTextures();
        return;
    }
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    if (ProceduralQueue* queue = GetProceduralQueue())
        queue->RequestGeneration(*this);
}

void ProceduralMaterial::UnshareTextures()
{
    SetFlags(GetFlags() & ~uint32_t(kProceduralFlagSharedTextures));
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i) {
        ProceduralTexture* source = m_Textures[i];
        ProceduralTexture* copy = source != nullptr ? source->CloneForMaterial(this) : nullptr;
        // A missing source or failed copy leaves an empty reference, which makes SetupTextures
        // below mark the material broken.
        m_Textures[i] = PPtr<ProceduralTexture>(copy);
    }
    SetResendOnEveryInput();
    // Publishes the copies to m_ResolvedTextures, and must come before the link request that works
    // on them.
    SetupTextures(false);
    if (IsManualLoadingBehavior(m_LoadingBehavior))
        SetFlags(GetFlags() | kProceduralFlagGenerateWithoutLink);
    if (ProceduralQueue* queue = GetProceduralQueue())
        queue->RequestLink(*this);
}

// Each sharing material calls this once for its share. With three of them, the first two calls
// lower the count to 1 and the third frees the engine handle, then the data it was made from, then
// the record.
void ProceduralMaterial::ReleaseLinkedPackage()
{
    if (m_LinkedPackage != nullptr) {
        if (m_LinkedPackage->shareCount == 1) {
            if (m_LinkedPackage->handle != nullptr)
                substanceHandleRelease(m_LinkedPackage->handle);
            // A clone linked with other materials, or whose prototype the package could not
            // cache, has a copy of its own.
            if (m_LinkedPackage->ownsLinkedData)
                ORVEL_FREE(kMemSubstance, m_LinkedPackage->linkedData);
            DeleteLinkedPackage(m_LinkedPackage);
        } else {
            --m_LinkedPackage->shareCount;
        }
        SetLinkedPackage(nullptr);
    }
    // Runs even when no package was attached, so each input is marked for resending whenever this
    // returns.
    SetResendOnEveryInput();
}

ProceduralMaterial* ProceduralMaterial::CloneForInstance()
{
    Object* object = Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    ProceduralMaterial* copy = static_cast<ProceduralMaterial*>(object);
    copy->Reset();
    // Awakes while still without the source's data; the fields are copied afterwards and
    // SetupTextures then runs on them.
    copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_PrototypeName = m_PrototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    copy->m_Inputs = m_Inputs;
    copy->m_LoadingBehavior = m_LoadingBehavior;
    // Assigned, not merged, so flags set while the copy awoke are replaced by the source's.
    // Dropping the constant-inputs flag lets size and seed change on the clone without another
    // link.
    copy->m_Flags = (GetFlags() & ~uint32_t(kProceduralFlagSharedTextures | kProceduralFlagConstantSizeAndSeed |
                                          kProceduralFlagClone)) |
                    kProceduralFlagSharedTextures | kProceduralFlagClone;
    copy->SetupTextures(false);
    return copy;
}

// Behaviour 3 uploads its stored textures again, while other materials generate theirs anew. With
// unload true and load false, the textures only leave the device and nothing is rebuilt.
void ProceduralMaterial::ReloadAllProcedural(bool unload, bool load)
{
    dynamic_array<Object*> materials(kMemShader);
    Object::FindObjectsOfClass(kClassID, &materials, true);
    if (materials.empty())
        return;
    ProceduralQueue* queue = GetProceduralQueue();
    // Waits before upload states are read, since pending work could still change them; the wait at
    // the end covers the rebuilds requested in the loop.
    if (queue != nullptr)
        queue->WaitForLoadedMaterials(nullptr);
    for (Object* object : materials) {
        ProceduralMaterial& material = static_cast<ProceduralMaterial&>(*object);
        bool reset = false;
        const std::vector<ProceduralTexture*> textures = material.LiveTextures();
        for (ProceduralTexture* texture : textures) {
            // A texture the reload of every texture has just taken off the device counts too:
            // nothing else brings its generated output back.
            const int state = texture->GetUploadState();
            if (state == ProceduralTexture::kUploadBaked || state == ProceduralTexture::kUploadGenerated ||
                (unload && state == ProceduralTexture::kUploadNothing)) {
                texture->ResetLastUpload();
                reset = true;
            }
        }
        if (material.m_LoadingBehavior == 3 || (unload && !load)) {
            for (ProceduralTexture* texture : textures) {
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (load)
                    texture->UploadToGfxDevice();
            }
        } else if (reset) {
            // Asked once per material, however many of its textures were reset.
            material.RequestRebuild();
        }
    }
    if (queue != nullptr)
        queue->WaitForLoadedMaterials(nullptr);
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

void RegisterClass_ProceduralMaterial()
{
    // The base class has to be registered before a class that names it as its parent, and the
    // check avoids registering it twice.
    if (!Object::IsClassIDRegistered(Material::kClassID))
        RegisterClass_Material();
    Object::RegisterClass(ProceduralMaterial::kClassID, Material::kClassID, "ProceduralMaterial",
                          sizeof(ProceduralMaterial), CreateObjectOfClass<ProceduralMaterial>, false);
}
