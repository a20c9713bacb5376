/*
 * Turns a list of procedural materials into one shared engine handle. PackSubstances works in
 * stages: packages are pushed and outputs formatted, outputs are selected, the result is linked or
 * taken from a clone's cache, and the handle goes to the materials whose inputs are found in it. A
 * material that fails alone drops out with the broken flag; a failed shared step breaks all that
 * are still packed. During the pushes the linker reports renamed ids through OnUIDChanged, which
 * finds its material in s_LinkingMaterial. LinkPass has no destructor, so each return must call
 * the release methods it needs.
 */
#include "Runtime/ProceduralMaterials/PackSubstances.h"

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"

#include <algorithm>
#include <cstring>

namespace {
const uint32_t kSelectModeSelect = Substance_Linker_Select_Select;
const uint32_t kSelectModeReset = Substance_Linker_Select_Reset;

/// The material the UID-change callback renames for; set for the duration of one pass.
ProceduralMaterial* s_LinkingMaterial = nullptr;

uint32_t LowHalf(uint64_t uid)
{
    return uint32_t(uid & 0xFFFFFFFFu);
}

uint32_t HighHalf(uint64_t uid)
{
    return uint32_t(uid >> 32);
}

// Texture ids are pairs: the high half is the output's id in its package and stays, the low half
// is its id in the current link. With low = 9, 0x0000000500000005 becomes 0x0000000500000009.
uint64_t WithLowHalf(uint64_t uid, uint32_t low)
{
    return (uid & 0xFFFFFFFF00000000ull) | low;
}

void SetCurrentUID(ProceduralTexture& texture, uint32_t uid)
{
    texture.SetSubstanceTextureUID(WithLowHalf(texture.GetSubstanceTextureUID(), uid));
}

void SetAlphaCurrentUID(ProceduralTexture& texture, uint32_t uid)
{
    texture.SetAlphaSourceUID(WithLowHalf(texture.GetAlphaSourceUID(), uid));
}

void MarkBroken(ProceduralMaterial& material)
{
    material.SetFlags(material.GetFlags() | kProceduralFlagBroken);
}

void MarkAllBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        MarkBroken(*material);
}

// Matches the old id against the package's own ids (high halves, internalIdentifier) and writes
// only the link's ids (low halves, linkedIdentifier), so the next pass can start again from the
// package's ids. If output 5 becomes 9, the texture of output 5 gets the low half 9, and so does
// the alpha source of each texture that takes its alpha from output 5.
void OnUIDChanged(void*, uint32_t kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = s_LinkingMaterial;
    if (material == nullptr)
        return;
    if (kind == kSubstanceUIDChangedOutput) {
        for (ProceduralTexture* texture : material->GetTextures()) {
            if (texture == nullptr)
                continue;
            if (HighHalf(texture->GetSubstanceTextureUID()) == oldUID)
                SetCurrentUID(*texture, newUID);
            if (HighHalf(texture->GetAlphaSourceUID()) == oldUID)
                SetAlphaCurrentUID(*texture, newUID);
        }
    } else if (kind == kSubstanceUIDChangedInput) {
        for (SubstanceInput& input : material->GetInputs()) {
            if (input.internalIdentifier == oldUID) {
                input.linkedIdentifier = newUID;
                break;
            }
        }
    }
}

/// The inputs' identifiers, from a link of the package alone; false when the linker fails.
bool IdentifyInputs(ProceduralMaterial& material, SubstanceArchive& package, SubstanceContext* engineContext)
{
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    bool linked = substanceLinkerContextInit(&context, kSubstanceLinkerAPIVersion, kSubstanceLinkerPlatform) == 0 &&
                  substanceLinkerHandleInit(&handle, context) == 0 &&
                  substanceLinkerHandlePushAssemblyMemory(handle, package.GetPackageBytes(),
                                                          package.GetPackageByteCount()) == 0 &&
                  substanceLinkerHandleLink(handle, &data, &count) == 0;
    if (linked) {
        SubstanceHandle* engine = nullptr;
        // A failed engine handle only skips the identification.
        if (substanceHandleInit(&engine, engineContext, data, count, nullptr) == 0) {
            for (SubstanceInput& input : material.GetInputs()) {
                SubstanceInputDesc desc;
                // Here internalIndex must still be the input's index in the package linked alone.
                // ResolveInputIndices later overwrites it with the index in the shared link.
                if (substanceHandleGetInputDesc(engine, input.internalIndex, &desc) == 0)
                    input.internalIdentifier = desc.inputUID;
            }
            // The engine handle was made from the linker's data, so it is released before the
            // linker handle below.
            substanceHandleRelease(engine);
        }
    } else {
        ErrorStringObject("Failed to initialize substance linker", &material);
        MarkBroken(material);
    }
    if (handle != nullptr)
        substanceLinkerHandleRelease(handle);
    if (context != nullptr)
        substanceLinkerContextRelease(context);
    return linked;
}

/// The engine input index of each input; false when one is missing that must be there.
bool ResolveInputIndices(ProceduralMaterial& material, SubstanceHandle* engine)
{
    bool missing = false;
    for (SubstanceInput& input : material.GetInputs()) {
        input.internalIndex = uint32_t(-1);
        SubstanceInputDesc desc;
        for (uint32_t index = 0; substanceHandleGetInputDesc(engine, index, &desc) == 0; ++index) {
            if (desc.inputUID == input.linkedIdentifier) {
                input.internalIndex = index;
                break;
            }
        }
        // PackSubstances turns these inputs into constants for such materials, so they may be
        // absent from the linked data. A missing "$randomseed" is then accepted, while any other
        // missing input fails the material.
        const bool allowed =
            (material.GetFlags() & kProceduralFlagConstantSizeAndSeed) != 0 && IsConstantSizeOrSeedInput(input.name);
        if (input.internalIndex == uint32_t(-1) && !allowed)
            missing = true;
    }
    return !missing;
}

/// The state one pass holds, released on every way out.
struct LinkPass {
    std::vector<ProceduralMaterial*>& listed;
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    LinkedPackage* record = nullptr;
    // True when the data belongs to a package's cache; FreeRecord must then leave it alone.
    bool dataIsCached = false;

    explicit LinkPass(std::vector<ProceduralMaterial*>& materials) : listed(materials) {}

    // The pushed mark and the prototype claims describe this pass's linker only, so they are
    // cleared for each listed material, including those that dropped out.
    void ResetPackages()
    {
        for (ProceduralMaterial* material : listed)
            if (SubstanceArchive* package = material->GetSubstancePackage())
                package->ResetPassState();
    }
    // The handle goes before the context it was created in. Both are nulled, so a second call does
    // nothing.
    void ReleaseLinker()
    {
        if (handle != nullptr)
            substanceLinkerHandleRelease(handle);
        if (context != nullptr)
            substanceLinkerContextRelease(context);
        handle = nullptr;
        context = nullptr;
    }
    // Does not release the engine handle in the record; a caller that has created one must release
    // it first.
    void FreeRecord()
    {
        if (record == nullptr)
            return;
        if (!dataIsCached)
            ORVEL_FREE(kMemSubstance, record->linkedData);
        DeleteLinkedPackage(record);
        record = nullptr;
    }
    void EarlyExit()
    {
        ResetPackages();
        ReleaseLinker();
        FreeRecord();
    }
};
}

int32_t GetSubstanceFormatCode(int textureFormat)
{
    switch (textureFormat) {
        case kTexFormatDXT1:
            return kSubstanceFormatBC1;
        case kTexFormatDXT5:
            return kSubstanceFormatBC3;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return kSubstanceFormatPVRTC4;
        case kTexFormatETC1_RGB:
            return kSubstanceFormatETC1;
        // Formats without a case of their own are generated as RGBA8. ARGB32 is among them, and
        // ShuffleOutputs gives it its channel order.
        default:
            return kSubstanceFormatRGBA8;
    }
}

// Stops at the first linker error, leaving the textures after it unformatted; the caller then
// drops the whole material. Each channel entry names an output, a channel of it and two numbers,
// and by default the four channels are taken unchanged from the texture's own output.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs)
{
    for (ProceduralTexture* texture : textures) {
        const uint32_t current = LowHalf(texture->GetSubstanceTextureUID());
        // Saved before the formatted id replaces the low half further down; PackSubstances selects
        // the outputs by this saved id.
        texture->SetSelectUID(current);
        SubstanceChannelEntry red = {current, 0, 0.0f, 1.0f};
        SubstanceChannelEntry green = {current, 1, 0.0f, 1.0f};
        SubstanceChannelEntry blue = {current, 2, 0.0f, 1.0f};
        SubstanceChannelEntry alpha = {current, 3, 0.0f, 1.0f};
        uint32_t remap = 0;
        const int usage = texture->GetUsageMode();
        // Mode 3 fills red, green and blue from channel 1 with the last two numbers swapped, and
        // alpha from channel 0. Mode 4 changes green alone. Neither mode looks at the alpha
        // source.
        if (usage == 3) {
            remap = 1;
            red = green = blue = {current, 1, 1.0f, 0.0f};
            alpha = {current, 0, 0.0f, 1.0f};
        } else if (usage == 4) {
            remap = 1;
            green = {current, 1, 1.0f, 0.0f};
        } else {
            const uint32_t alphaCurrent = LowHalf(texture->GetAlphaSourceUID());
            // Alpha comes from another output only if a source is set and its low half is known;
            // otherwise it stays with the texture's own output.
            alpha.outputUID = texture->GetAlphaSource() != 0 && alphaCurrent != 0 ? alphaCurrent : current;
            alpha.channel = texture->GetAlphaSourceIsGrayscale() ? 0 : 3;
        }
        SubstanceChannelDescriptor descriptor;
        std::memset(&descriptor, 0, sizeof(descriptor));
        // The entries follow the byte order of the texture, so ARGB32 puts alpha first and moves
        // the colours up by one.
        if (texture->GetTextureFormat() == kTexFormatARGB32) {
            descriptor.entries[0] = alpha;
            descriptor.entries[1] = red;
            descriptor.entries[2] = green;
            descriptor.entries[3] = blue;
        } else {
            descriptor.entries[0] = red;
            descriptor.entries[1] = green;
            descriptor.entries[2] = blue;
            descriptor.entries[3] = alpha;
        }
        descriptor.remap = remap;
        uint32_t formatted = 0;
        const int result =
            substanceLinkerHandleSetOutputFormat(handle, &formatted, GetSubstanceFormatCode(texture->GetTextureFormat()),
                                                 texture->GetMipmaps(), 2, &descriptor);
        if (result != 0)
            return result;
        SetCurrentUID(*texture, formatted);
        // The texture now also depends on its alpha source, so an input that alters the source
        // must count as altering this texture too. If an input lists output 7 and this texture
        // takes its alpha from 7, this texture's package id joins the list.
        if (texture->GetAlphaSource() != 0) {
            const uint32_t alphaPackageUID = HighHalf(texture->GetAlphaSourceUID());
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaPackageUID) != 0)
                    input.alteredTexturesUID.insert(texture->GetSubstancePackageUID());
        }
    }
    return 0;
}

void PackSubstances(std::vector<ProceduralMaterial*>& materials, SubstanceContext* engineContext)
{
    if (materials.empty())
        return;
    LinkPass pass(materials);
    if (substanceLinkerContextInit(&pass.context, kSubstanceLinkerAPIVersion, kSubstanceLinkerPlatform) != 0 ||
        substanceLinkerContextSetCallback(pass.context, kSubstanceLinkerCallbackUIDChanged, OnUIDChanged, nullptr) !=
            0 ||
        substanceLinkerHandleInit(&pass.handle, pass.context) != 0) {
        ErrorString("Failed to initialize substance linker");
        MarkAllBroken(materials);
        // No package has been touched and no record exists yet, so releasing the linker is enough.
        pass.ReleaseLinker();
        return;
    }

    std::vector<ProceduralMaterial*> packed;
    for (ProceduralMaterial* material : materials) {
        if (material->GetFlags() & kProceduralFlagBroken)
            continue;
        SubstanceArchive* package = material->GetSubstancePackage();
        if (package == nullptr) {
            // SetupTextures marks a material without its package broken; this one was never set up.
            MarkBroken(*material);
            continue;
        }
        // Set before the push, because the linker may report renamed ids while the package is
        // being pushed.
        s_LinkingMaterial = material;
        // Low halves go back to the package's ids, dropping those of an earlier link; the callback
        // then changes only the ones that are renamed.
        for (ProceduralTexture* texture : material->GetTextures())
            SetCurrentUID(*texture, texture->GetSubstancePackageUID());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // A zero id on the first input stands for inputs that were never identified, so the extra
        // link is done once per material and not on each pass.
        if (!inputs.empty() && inputs[0].internalIdentifier == 0 &&
            !IdentifyInputs(*material, *package, engineContext))
            continue;
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetTextures())
            SetAlphaCurrentUID(*texture, HighHalf(texture->GetAlphaSourceUID()));
        // One push serves materials of different prototypes. For A, B and A again from one
        // package, the first A pushes, B reuses that push, and the second A pushes again because
        // its prototype is already claimed and it needs a graph of its own.
        if (!package->IsPushed() || package->IsPrototypeClaimed(material->GetPrototypeName())) {
            if (substanceLinkerHandlePushAssemblyMemory(pass.handle, package->GetPackageBytes(),
                                                        package->GetPackageByteCount()) != 0) {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", material);
                MarkBroken(*material);
                continue;
            }
            package->SetPushed(true);
        }
        package->ClaimPrototype(material->GetPrototypeName());
        if (const int result = ShuffleOutputs(pass.handle, material->GetTextures(), inputs)) {
            ErrorString(FormatString("Failed to pack substance (ShuffleOutputs, %d)", result).c_str());
            MarkBroken(*material);
            continue;
        }
        if (material->GetFlags() & kProceduralFlagConstantSizeAndSeed) {
            for (SubstanceInput& input : inputs) {
                if (!IsConstantSizeOrSeedInput(input.name))
                    continue;
                // The stored floats are cut to integers, so 10.0 is passed as 10.
                const int32_t values[4] = {int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                                           int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])};
                if (substanceLinkerHandleMakeInputConstant(pass.handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        }
        packed.push_back(material);
    }
    // From here on OnUIDChanged finds no material and returns at once, so ids reported while
    // selecting or linking change nothing.
    s_LinkingMaterial = nullptr;

    if (packed.empty()) {
        pass.EarlyExit();
        return;
    }
    // Clears the selection first, so that the outputs selected below are the ones linked.
    if (substanceLinkerHandleSelectOutputs(pass.handle, kSelectModeReset, 0) != 0) {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkAllBroken(packed);
        pass.EarlyExit();
        return;
    }
    // Runs backwards so that an erase moves only entries already visited: removing index 1 of
    // three leaves index 0 still to come.
    for (size_t i = packed.size(); i-- > 0;) {
        ProceduralMaterial* material = packed[i];
        for (ProceduralTexture* texture : material->GetTextures()) {
            if (const int result =
                    substanceLinkerHandleSelectOutputs(pass.handle, kSelectModeSelect, texture->GetSelectUID())) {
                ErrorString(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", result).c_str());
                MarkBroken(*material);
                packed.erase(packed.begin() + i);
                break;
            }
        }
    }
    if (packed.empty()) {
        pass.EarlyExit();
        return;
    }
    pass.record = NewLinkedPackage();
    if (pass.record == nullptr) {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkAllBroken(packed);
        pass.EarlyExit();
        return;
    }

    ProceduralMaterial& first = *packed[0];
    SubstanceArchive& firstPackage = *first.GetSubstancePackage();
    // Counted after the drop-outs, so a clone that is the only one left of a longer list also uses
    // the cache. Data linked for several materials is never cached under one prototype's name.
    const bool singleClone = packed.size() == 1 && (first.GetFlags() & kProceduralFlagClone) != 0;
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    if (singleClone && firstPackage.HasLinkedData(first.GetPrototypeName())) {
        data = firstPackage.GetLinkedData(first.GetPrototypeName(), &count);
        pass.dataIsCached = true;
    } else {
        if (substanceLinkerHandleLink(pass.handle, &data, &count) != 0) {
            ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", &first);
            MarkAllBroken(packed);
            pass.EarlyExit();
            return;
        }
        if (singleClone) {
            if (firstPackage.SaveLinkedData(first.GetPrototypeName(), data, count)) {
                // Switches to the package's copy, since the linker is released before the engine
                // handle reads the data. If saving fails, the private copy below takes its place.
                data = firstPackage.GetLinkedData(first.GetPrototypeName(), &count);
                pass.dataIsCached = true;
            } else {
                WarningString(
                    FormatString("Failed to save SBSBIN data for material %s", first.GetName()).c_str());
            }
        }
        if (!pass.dataIsCached) {
            void* copy = AllocateMemory(count, kLinkedDataAlignment, kMemSubstance,
                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
            if (copy == nullptr) {
                ErrorString("Could not allocate memory for Substance linked data");
                MarkAllBroken(packed);
                pass.EarlyExit();
                return;
            }
            std::memcpy(copy, data, count);
            data = static_cast<const uint8_t*>(copy);
        }
    }
    pass.record->linkedData = const_cast<uint8_t*>(data);
    // Tells ReleaseLinkedPackage whether the last material must free the data; a cached copy stays
    // with its package.
    pass.record->ownsLinkedData = !pass.dataIsCached;

    // The data no longer depends on the linker, so both are cleaned up here, and the failures
    // below need only FreeRecord.
    pass.ResetPackages();
    pass.ReleaseLinker();
    if (substanceHandleInit(&pass.record->handle, engineContext, data, count, nullptr) != 0) {
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", &first);
        MarkAllBroken(packed);
        pass.record->handle = nullptr;
        pass.FreeRecord();
        return;
    }
    for (ProceduralMaterial* material : packed) {
        if (!material->GetInputs().empty() && !ResolveInputIndices(*material, pass.record->handle)) {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material);
            MarkBroken(*material);
            continue;
        }
        material->SetLinkedPackage(pass.record);
        // Counts only materials that were really attached: of three packed with one failing its
        // inputs, the count is 2, and the second release frees the record.
        ++pass.record->shareCount;
    }
    // With no material attached, nobody would release the record later, so the handle, the data
    // and the record go now.
    if (pass.record->shareCount == 0) {
        substanceHandleRelease(pass.record->handle);
        pass.FreeRecord();
    }
}
