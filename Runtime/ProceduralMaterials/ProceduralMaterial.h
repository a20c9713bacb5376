// ProceduralMaterial (class 185): a material whose textures are generated from a graph of a
// procedural-texture package. It names the package and the graph (the prototype name), keeps the
// graph's inputs with their values, owns one ProceduralTexture per output, and carries the flags
// and loading behaviour that decide when its textures are linked, generated and uploaded. The
// queue (ProceduralQueue.h) does the linking and generation; every request is skipped while no
// queue is installed.
#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/ProceduralMaterials/SubstanceInput.h"
#include "Runtime/Shaders/Material.h"

#include <cstdint>
#include <string>
#include <vector>

class ProceduralTexture;
class SubstanceArchive;
class Texture2D;
struct LinkedPackage;

/// The 16 bytes of a content hash.
struct Hash128 {
    uint8_t bytes[16] = {};

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]",
                                                "bytes[4]", "bytes[5]", "bytes[6]", "bytes[7]",
                                                "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]",
                                                "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

/// `m_Flags` bits.
enum {
    kProceduralFlagClearedOnRead = 0x1,
    kProceduralFlagAnimated = 0x4,
    /// The output textures are still the ones of the material this one was cloned from.
    kProceduralFlagSharedTextures = 0x8,
    /// "$outputsize" and "$randomseed" are linked as constants.
    kProceduralFlagConstantSizeAndSeed = 0x20,
    kProceduralFlagGenerateWithoutLink = 0x40,
    /// A clone: its linked data may be the package's cached copy.
    kProceduralFlagClone = 0x80,
    /// No textures, a missing texture or package, or a failed link: the queue ignores it.
    kProceduralFlagBroken = 0x800,
    /// Keep a copy of generated 32-bit outputs as the textures' baked data.
    kProceduralFlagKeepBakedData = 0x1000,
    kProceduralFlagRemoved = 0x4000
};

/// "$outputsize" and "$randomseed": the inputs kProceduralFlagConstantSizeAndSeed links as constants.
bool IsConstantSizeOrSeedInput(const std::string& name);
/// Loading behaviours that neither link nor generate at load.
bool IsManualLoadingBehavior(int behavior);

class ProceduralMaterial : public Material {
public:
    typedef Material Super;
    enum { kClassID = kProceduralMaterialClassID };

    /// One input of internal type 5: its texture and the image the processing thread hands to the
    /// kit. The texels are copied on the main thread (PrepareImageInputs), where the texture's
    /// pixels may be resized or freed; the processing thread only reads them, under the input
    /// lock. One buffer serves: the kit copies the image it is given.
    struct ImageInput {
        Texture2D* texture = nullptr;
        /// Zeroed with the entry; the size and layout of `pixels` once they are copied.
        SubstanceImageDesc description = {};
        std::vector<uint8_t> pixels;
    };

    explicit ProceduralMaterial(MemoryLabel label);
    ~ProceduralMaterial() override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// SetupTextures(true), ResolveAlphaSources, then the link request of loading behaviours 1 and 4.
    void AwakeAfterLoadThreaded() override;

    /// Resolves the package, the image inputs and the output textures; flag 0x800 when one is
    /// missing. With `threaded` only the thread-safe lookups are used.
    void SetupTextures(bool threaded);
    /// Main thread, under the input lock: copies level 0 of every image input's texture as 32-bit
    /// RGBA into its entry; an entry without texture, or whose texture has no pixels, is emptied
    /// (the latter with a warning).
    void PrepareImageInputs();
    void ResolveAlphaSources();
    /// Through the queue, under the input-value lock; an unknown name is ignored.
    void SetInputValue(const char* name, const SubstanceInputValue& value);
    /// Into the input at once, clamped; a constant "$outputsize" or "$randomseed" relinks the
    /// material alone as an ordinary input.
    void ApplyInputValue(const char* name, const SubstanceInputValue& value);
    /// "$time" every m_AnimationUpdateRate milliseconds, and whenever time went back.
    void UpdateAnimationTime(float time);
    void RequestRebuild();
    void UnshareTextures();
    void ReleaseLinkedPackage();
    /// The copy a renderer gets in place of this material; it shares the textures until its first
    /// rebuild request.
    ProceduralMaterial* CloneForInstance();
    /// After the engine's textures were unloaded or reloaded.
    static void ReloadAllProcedural(bool unload, bool load);

    // The flags and the linked package are read and written by the main, loading and processing
    // threads: atomically, with acquire and release.
    uint32_t GetFlags() const { return __atomic_load_n(&m_Flags, __ATOMIC_ACQUIRE); }
    void SetFlags(uint32_t flags) { __atomic_store_n(&m_Flags, flags, __ATOMIC_RELEASE); }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    PPtr<SubstanceArchive> GetSubstancePackageReference() const { return m_SubstancePackage; }
    void SetSubstancePackageReference(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    SubstanceArchive* GetSubstancePackage() const { return m_Package; }
    LinkedPackage* GetLinkedPackage() const { return __atomic_load_n(&m_LinkedPackage, __ATOMIC_ACQUIRE); }
    void SetLinkedPackage(LinkedPackage* package) { __atomic_store_n(&m_LinkedPackage, package, __ATOMIC_RELEASE); }
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    /// The textures SetupTextures resolved.
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_ResolvedTextures; }
    /// The output textures that are alive now (looked up, never loaded).
    std::vector<ProceduralTexture*> LiveTextures() const;
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const char* name);
    const std::vector<ImageInput>& GetImageInputs() const { return m_ImageInputs; }
    /// The image-input entry of an input of internal type 5, or null.
    const ImageInput* FindImageInput(const SubstanceInput& input) const;
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    void SetLastAnimationTime(float time) { m_LastAnimationTime = time; }
    int32_t GetLoadStamp() const { return m_LoadStamp; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    const Hash128& GetHash() const { return m_Hash; }
    Hash128& GetWritableHash() { return m_Hash; }

    DECLARE_OBJECT_SERIALIZE()

private:
    /// An empty prototype name becomes the object name.
    void RepairPrototypeName();
    void SetResendOnEveryInput();
    /// On the main thread: the image input's entry takes the texture and its texels are copied.
    void RefreshImageInput(const SubstanceInput& input, Texture2D* texture);

    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Package = nullptr;
    LinkedPackage* m_LinkedPackage = nullptr;
    std::string m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<ImageInput> m_ImageInputs;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
    int32_t m_LoadStamp = 0;
};

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    transfer.Transfer(m_Flags, "m_Flags");
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    if (transfer.IsReading()) {
        m_Flags &= ~uint32_t(kProceduralFlagClearedOnRead);
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags | kSubstanceInputResend) & ~uint32_t(kSubstanceInputFlag4);
    }
    // A write stores the name as it was; every transfer then repairs it.
    RepairPrototypeName();
}

void RegisterClass_ProceduralMaterial();
