// Package linking over the kit stand-in: pushes per prototype, the renames two instances of one
// graph get, channel descriptors (checked by rendering the formatted outputs), constant inputs,
// the linked-data cache of clones, and failures that attach nothing and release the linker.
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/ProceduralMaterials/PackSubstances.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <array>

namespace {

class ProceduralLinkingTest : public ProceduralFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(kSubstanceOK, substanceContextInit(&m_Engine));
        substanceKitResetCounters();
        // Taken once the context exists, so a later comparison shows what packing created and did
        // not release, not what setup created.
        m_Before = substanceKitGetCounters();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, so the switch is turned off here rather than at the
        // end of the test that set it; otherwise selects would go on failing in the tests that
        // follow.
        substanceKitSetSelectFailure(false);
        ProceduralFixture::TearDown();
        // The context goes last, so that whatever the base teardown lets go still has the engine
        // it was linked on.
        substanceContextRelease(m_Engine);
    }
    void Pack(std::vector<ProceduralMaterial*> materials) { PackSubstances(materials, m_Engine); }
    /// A material of the prototype on the package, its outputs of the given package UIDs.
    ProceduralMaterial& MakeOn(SubstanceArchive& package, const char* name, const char* prototype,
                               std::vector<uint32_t> outputs)
    {
        ProceduralMaterial& material = MakeMaterial(name, int(outputs.size()));
        material.SetSubstancePackageReference(PPtr<SubstanceArchive>(&package));
        material.SetPrototypeName(prototype);
        // The package UID fills the upper 32 bits and the lower 32 start as zero; after linking,
        // the lower half is the UID that the engine renders by. The widening cast must come before
        // the shift, since shifting a 32-bit value by 32 is undefined.
        for (size_t i = 0; i < outputs.size(); ++i)
            material.GetTextures()[i]->SetSubstanceTextureUID(uint64_t(outputs[i]) << 32);
        // Runs after the references are set because it checks them: a texture or package that
        // cannot be found marks the material broken, and broken materials are skipped by packing.
        material.SetupTextures(false);
        return material;
    }
    /// A clone of "wood" on the package, of output UID 100.
    ProceduralMaterial& MakeCloneOn(SubstanceArchive& package, const char* name)
    {
        ProceduralMaterial& material = MakeOn(package, name, "wood", {100});
        // The flag has to be set before the pack, which takes the path of the linked-data cache
        // for clones.
        material.SetFlags(kProceduralFlagClone);
        return material;
    }
    static SubstanceInput Identified(const char* name, int internalType, uint32_t identifier)
    {
        SubstanceInput input = Input(name, internalType);
        // With the identifier given up front the pack needs no extra link to find it, which keeps
        // the link counts of the tests at one.
        input.internalIdentifier = identifier;
        return input;
    }
    /// The one pixel of the texture's formatted output, rendered at 1x1.
    static std::array<uint8_t, 4> Pixel(ProceduralMaterial& material, ProceduralTexture& texture)
    {
        // Starts as zeros, so a failed render gives a defined pixel. The check below is an EXPECT
        // because ASSERT cannot be used in a function that returns a value.
        std::array<uint8_t, 4> pixel = {0, 0, 0, 0};
        EXPECT_EQ(kSubstanceOK, substanceHandleRenderOutput(material.GetLinkedPackage()->handle,
                                                            uint32_t(texture.GetSubstanceTextureUID()), 1, 1, 1,
                                                            pixel.data(), 4));
        return pixel;
    }

    SubstanceContext* m_Engine = nullptr;
    SubstanceKitCounters m_Before;
};

TEST_F(ProceduralLinkingTest, OnePrototypePushesOncePerMaterialAndTheSecondInstanceIsRenamed)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& a = MakeOn(package, "A", "wood", {100});
    ProceduralMaterial& b = MakeOn(package, "B", "wood", {100});
    a.GetInputs().push_back(Identified("tint", kSubstanceInputFloat4, 10));
    b.GetInputs().push_back(Identified("tint", kSubstanceInputFloat4, 10));
    Pack({&a, &b});

    // Both materials use the same graph, so it has to be in the linker twice, yet a single link
    // serves both.
    EXPECT_EQ(2, substanceKitGetCounters().pushes);
    EXPECT_EQ(1, substanceKitGetCounters().links);
    ASSERT_NE(nullptr, a.GetLinkedPackage());
    EXPECT_EQ(a.GetLinkedPackage(), b.GetLinkedPackage());
    EXPECT_EQ(2, a.GetLinkedPackage()->shareCount);
    // The pushed state and the claim on the prototype last only for the pass; left set, they would
    // mislead the next one.
    EXPECT_FALSE(package.IsPushed());
    EXPECT_FALSE(package.IsPrototypeClaimed("wood"));
    // The second instance renders from its own renamed input.
    EXPECT_NE(a.GetInputs()[0].linkedIdentifier, b.GetInputs()[0].linkedIdentifier);
    EXPECT_NE(a.GetInputs()[0].internalIndex, b.GetInputs()[0].internalIndex);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Only b's input is set. If both instances still shared one input, a would turn blue as well,
    // but it keeps the default red.
    ASSERT_EQ(kSubstanceOK, substanceHandleSetInputValue(b.GetLinkedPackage()->handle, b.GetInputs()[0].internalIndex, blue));
    EXPECT_EQ((std::array<uint8_t, 4>{255, 0, 0, 255}), Pixel(a, *a.GetTextures()[0]));
    // Alpha is the grey of channel 0.
    EXPECT_EQ((std::array<uint8_t, 4>{0, 0, 255, 0}), Pixel(b, *b.GetTextures()[0]));
    // The rename changes what the engine calls the output; the upper half of the texture UID still
    // names the package's output.
    EXPECT_EQ(100u, b.GetTextures()[0]->GetSubstancePackageUID());
}

TEST_F(ProceduralLinkingTest, TwoPrototypesOfOnePackagePushItOnce)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& wood = MakeOn(package, "Wood", "wood", {100});
    ProceduralMaterial& stone = MakeOn(package, "Stone", "stone", {200});
    Pack({&wood, &stone});

    // Different graphs do not collide, so both are taken from the same push. Compare the two
    // pushes for two materials of one prototype.
    EXPECT_EQ(1, substanceKitGetCounters().pushes);
    ASSERT_NE(nullptr, stone.GetLinkedPackage());
    EXPECT_EQ((std::array<uint8_t, 4>{0, 255, 0, 0}), Pixel(stone, *stone.GetTextures()[0]));
}

TEST_F(ProceduralLinkingTest, TheFirstInputWithoutIdentifierIdentifiesTheInputsByALinkOfTheirOwn)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& material = MakeOn(package, "Wood", "wood", {100});
    SubstanceInput edge = Input("edge", kSubstanceInputFloat4);
    // The index is what the identifier is found by: index 1 of the package is "edge", with
    // identifier 11, while "tint" at index 0 has 10.
    edge.internalIndex = 1;
    material.GetInputs().push_back(edge);
    Pack({&material});
    // One link to identify the inputs and one for the pack itself.
    EXPECT_EQ(2, substanceKitGetCounters().links);
    EXPECT_EQ(11u, material.GetInputs()[0].internalIdentifier);
    EXPECT_EQ(1u, material.GetInputs()[0].internalIndex);

    ProceduralMaterial& again = MakeOn(package, "Again", "wood", {100});
    again.GetInputs().push_back(Identified("edge", kSubstanceInputFloat4, 11));
    // Cleared so that the count below covers the second pack alone, where the identifier is
    // already known.
    substanceKitResetCounters();
    Pack({&again});
    EXPECT_EQ(1, substanceKitGetCounters().links);
}

TEST_F(ProceduralLinkingTest, TheDescriptorFollowsTheUsageModeAndTheFormatsByteOrder)
{
    struct Case {
        const char* name;
        const char* prototype;
        uint32_t output;
        int usage;
        int textureFormat;
        std::array<uint8_t, 4> pixel;
    };
    // "wood" renders red (1, 0, 0, 1), "stone" green (0, 1, 0, 1).
    const Case cases[] = {
        {"plain", "stone", 200, 0, kTexFormatRGBA32, {0, 255, 0, 255}},
        {"alpha first", "stone", 200, 0, kTexFormatARGB32, {255, 0, 255, 0}},
        // Green is remapped from (1.0, 0.0), the other bytes from (0.0, 1.0).
        {"usage 4", "wood", 100, 4, kTexFormatRGBA32, {255, 255, 0, 255}},
        {"usage 4 on green", "stone", 200, 4, kTexFormatRGBA32, {0, 0, 0, 255}},
        // Red, green and blue from channel 1 remapped from (1.0, 0.0); alpha channel 0 as it is.
        {"usage 3", "wood", 100, 3, kTexFormatRGBA32, {255, 255, 255, 255}},
    };
    // A new package for each case keeps one case's linking from affecting the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubstanceArchive& package = MakePackage();
        ProceduralMaterial& material = MakeOn(package, c.name, c.prototype, {c.output});
        ProceduralTexture& texture = *material.GetTextures()[0];
        texture.SetUsageModeNoApply(c.usage);
        texture.SetTextureFormat(c.textureFormat);
        // Otherwise alpha would be the grey of channel 0, and green in the plain case would give 0
        // instead of 255.
        texture.SetAlphaSourceIsGrayscale(false);
        Pack({&material});
        ASSERT_NE(nullptr, material.GetLinkedPackage());
        // The formatted output is created on top of the selected one and has a UID of its own: the
        // package's UID is kept for selecting, the new one is what gets rendered.
        EXPECT_EQ(c.output, texture.GetSelectUID());
        EXPECT_NE(c.output, uint32_t(texture.GetSubstanceTextureUID()));
        EXPECT_EQ(c.pixel, Pixel(material, texture));
    }
}

TEST_F(ProceduralLinkingTest, ConstantSizeAndSeedMayBeMissingFromTheEngineOnlyWithFlag0x20)
{
    struct Case {
        uint32_t flags;
        uint32_t seedIdentifier;
        bool attached;
    };
    const Case cases[] = {
        {kProceduralFlagConstantSizeAndSeed, 12, true},   // made constant, so not an engine input
        {kProceduralFlagConstantSizeAndSeed, 999, true},  // not in the package at all
        {0, 999, false},
        {0, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " seed " << c.seedIdentifier);
        SubstanceArchive& package = MakePackage();
        ProceduralMaterial& material = MakeOn(package, "Seeded", "wood", {100});
        material.SetFlags(c.flags);
        material.GetInputs().push_back(Identified("tint", kSubstanceInputFloat4, 10));
        material.GetInputs().push_back(Identified("$randomseed", kSubstanceInputInteger1, c.seedIdentifier));
        LogCapture log;
        Pack({&material});
        EXPECT_EQ(c.attached, material.GetLinkedPackage() != nullptr);
        // Broken and attached exclude each other: a material that failed to link is marked, so
        // that later passes leave it out.
        EXPECT_EQ(!c.attached, (material.GetFlags() & kProceduralFlagBroken) != 0);
        EXPECT_EQ(c.attached ? 0u : 1u, log.Count());
        if (!c.attached)
        {
            EXPECT_EQ("Failed to pack substances (SubstanceInputDesc)", log.GetMessages().at(0));
        }
        // "tint" is at index 0 in all four cases, also where the seed is made constant and is no
        // engine input.
        EXPECT_EQ(0u, material.GetInputs()[0].internalIndex);
    }
}

TEST_F(ProceduralLinkingTest, ASecondCloneOfACachedPrototypeAttachesWithoutALink)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& first = MakeCloneOn(package, "First");
    ProceduralMaterial& second = MakeCloneOn(package, "Second");
    Pack({&first});
    EXPECT_EQ(1, substanceKitGetCounters().links);
    uint32_t count = 0;
    const uint8_t* cached = package.GetLinkedData("wood", &count);
    ASSERT_NE(nullptr, cached);
    EXPECT_GT(count, 16u);
    // The same pointer, not equal bytes: the clone uses the package's cached block directly.
    EXPECT_EQ(cached, first.GetLinkedPackage()->linkedData);

    substanceKitResetCounters();
    Pack({&second});
    EXPECT_EQ(0, substanceKitGetCounters().links);
    ASSERT_NE(nullptr, second.GetLinkedPackage());
    // Each clone has a linked package of its own, made from the one cached block, so their input
    // values stay apart.
    EXPECT_NE(first.GetLinkedPackage(), second.GetLinkedPackage());
    EXPECT_EQ(cached, second.GetLinkedPackage()->linkedData);
    EXPECT_EQ((std::array<uint8_t, 4>{255, 0, 0, 255}), Pixel(second, *second.GetTextures()[0]));
    // Releasing a clone leaves the cache to the package.
    first.ReleaseLinkedPackage();
    second.ReleaseLinkedPackage();
    EXPECT_EQ(cached, package.GetLinkedData("wood", &count));
}

// Clones linked in one pass share a copy of the linked data of their own (not the package's
// cache), which the last of them to let go frees.
TEST_F(ProceduralLinkingTest, ClonesLinkedTogetherFreeTheirSharedCopy)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& first = MakeCloneOn(package, "First");
    ProceduralMaterial& second = MakeCloneOn(package, "Second");
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemSubstance);
    ASSERT_NE(nullptr, allocator);
    // Read after the materials exist, so the difference measures the pack alone.
    const size_t before = allocator->GetUsedBytes();
    Pack({&first, &second});
    ASSERT_NE(nullptr, first.GetLinkedPackage());
    EXPECT_EQ(first.GetLinkedPackage(), second.GetLinkedPackage());
    // Two clones in one pass are renamed against each other, so their data is not what a single
    // clone of "wood" could reuse.
    EXPECT_FALSE(package.HasLinkedData("wood"));
    EXPECT_GT(allocator->GetUsedBytes(), before);
    first.ReleaseLinkedPackage();
    second.ReleaseLinkedPackage();
    EXPECT_EQ(before, allocator->GetUsedBytes());
}

TEST_F(ProceduralLinkingTest, FailedSelectsAttachNothingAndReleaseEveryLinkerObject)
{
    SubstanceArchive& package = MakePackage();
    ProceduralMaterial& a = MakeOn(package, "A", "wood", {100, 101});
    ProceduralMaterial& b = MakeOn(package, "B", "stone", {200});
    substanceKitSetSelectFailure(true);
    LogCapture log;
    Pack({&a, &b});
    EXPECT_EQ(nullptr, a.GetLinkedPackage());
    EXPECT_EQ(nullptr, b.GetLinkedPackage());
    EXPECT_NE(0u, a.GetFlags() & kProceduralFlagBroken);
    EXPECT_NE(0u, b.GetFlags() & kProceduralFlagBroken);
    // Three outputs were to be selected but two messages come, one per material and not one per
    // output.
    ASSERT_EQ(2u, log.Count());
    EXPECT_EQ("Failed to pack substance (Substance_Linker_Select_Select, 3)", log.GetMessages()[0]);
    const SubstanceKitCounters after = substanceKitGetCounters();
    // The failure path has to release as much as the successful one; equal counts mean that no
    // linker context, linker handle or engine handle stayed behind.
    EXPECT_EQ(m_Before.linkerContexts, after.linkerContexts);
    EXPECT_EQ(m_Before.linkerHandles, after.linkerHandles);
    EXPECT_EQ(m_Before.engineHandles, after.engineHandles);
    EXPECT_EQ(0, after.links);
    EXPECT_FALSE(package.IsPushed());

    // Broken materials are skipped by the next pass; an empty list does nothing.
    substanceKitSetSelectFailure(false);
    substanceKitResetCounters();
    Pack({&a});
    Pack({});
    EXPECT_EQ(0, substanceKitGetCounters().pushes);
    EXPECT_EQ(m_Before.linkerHandles, substanceKitGetCounters().linkerHandles);
}

}  // namespace
