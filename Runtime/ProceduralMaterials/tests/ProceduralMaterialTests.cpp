// Procedural materials and textures without a device: their stored forms and type trees, the
// repairs a read makes, input clamping, "$time" updates, constant inputs that relink, instance
// copies that share textures until their first rebuild, and materials that cannot be used.
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/ProceduralMaterials/LinkedPackage.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

#include <cstring>

namespace {

// The tests write and read objects through byte vectors, generate their type trees, and call the
// material's update methods directly, comparing the fields and flags that result. Where a change
// should lead to work elsewhere, a recording queue or a recording pack function takes the place of
// the real one, so the order and the text of the requests can be checked. Both are installed
// globally, and must be in place before the call they are to observe. The helpers at the top turn
// type trees and raw bytes into forms that a single comparison can check.
std::string ChildrenAfter(const TypeTree& node, const std::string& last)
{
    std::string text;
    // An empty name starts with the first child. A name that does not occur gives an empty text,
    // so a missing field shows up as a failed comparison.
    bool after = last.empty();
    for (const TypeTree* child : node.children) {
        if (after)
            text += child->name + ((child->metaFlags & kMetaAlignBytes) ? " align" : "") + "\n";
        // Updated after the append, so the named child itself is left out and the list starts with
        // its successor.
        after = after || child->name == last;
    }
    return text;
}

// Looks at direct children only and returns the first match, or null if there is none.
const TypeTree* Child(const TypeTree& node, const std::string& name)
{
    for (const TypeTree* child : node.children)
        if (child->name == name)
            return child;
    return nullptr;
}

/// Whether the words occur in this order, one after the other, in the bytes.
bool HasWords(const dynamic_array<uint8_t>& bytes, const std::vector<uint32_t>& words)
{
    // Four bytes per word in the byte order of the machine.
    std::vector<uint8_t> pattern(words.size() * 4);
    std::memcpy(pattern.data(), words.data(), pattern.size());
    // The match may start at any byte, not just at a multiple of four, so padding or strings
    // before the words do not matter.
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
}

using ProceduralMaterialTest = ProceduralFixture;

TEST_F(ProceduralMaterialTest, AMaterialRoundTripsWithItsTypeTreeAndIsRepairedOnRead)
{
    ProceduralMaterial& material = MakeMaterial("Bark", 2);
    // An empty name, the flag 0x1 and the input flag 0x4 are stored on purpose: they are what the
    // read has to repair.
    material.SetPrototypeName("");
    material.SetFlags(0x1 | kProceduralFlagKeepBakedData);
    material.SetLoadingBehavior(2);
    // The last byte of the hash, so a hash cut short or shifted in the stored form would be
    // noticed.
    material.GetWritableHash().bytes[15] = 0xAB;
    SubstanceInput choice = Input("pattern", 4, 0x4 | kSubstanceInputClamp);
    choice.type = kSubstanceInputTypeEnumeration;
    choice.enumValues = {{3, "stripes"}, {7, "dots"}};
    // Given out of order; the set sorts them to 9, 100, 101, which is the order expected in the
    // bytes.
    choice.alteredTexturesUID = {101, 9, 100};
    choice.componentLabels = {"a", "bc"};
    material.GetInputs().push_back(choice);
    material.GetInputs().push_back(Input("tint", 3, 0));

    TypeTree tree;
    GenerateTypeTree(material, tree);
    EXPECT_EQ("ProceduralMaterial", tree.type);
    EXPECT_EQ("m_Width\nm_Height\nm_GenerateMipmaps align\nm_Textures\nm_Flags\nm_LoadingBehavior\n"
              "m_SubstancePackage\nm_Inputs\nm_PrototypeName align\nm_AnimationUpdateRate\nm_Hash\n",
              ChildrenAfter(tree, "m_SavedProperties"));
    EXPECT_EQ("PPtr<SubstanceArchive>", Child(tree, "m_SubstancePackage")->type);
    // A vector is stored as an array node whose children are the size and the element, hence
    // children[0] for the array and children[1] for the element type.
    const TypeTree& input = *Child(tree, "m_Inputs")->children[0]->children[1];
    EXPECT_EQ("SubstanceInput", input.type);
    EXPECT_EQ("name align\nlabel align\ngroup align\ntype\nvalue\ninternalType\ninternalIndex\ninternalIdentifier\n"
              "componentLabels\nminimum\nmaximum\nstep\nflags\nalteredTexturesUID\nenumValues\n",
              ChildrenAfter(input, ""));
    EXPECT_EQ("set", Child(input, "alteredTexturesUID")->type);
    EXPECT_EQ("scalar[0]\nscalar[1]\nscalar[2]\nscalar[3]\ntexture\n", ChildrenAfter(*Child(input, "value"), ""));
    const TypeTree& hash = *Child(tree, "m_Hash");
    ASSERT_EQ(16u, hash.children.size());
    EXPECT_EQ("bytes[15]", hash.children[15]->name);
    EXPECT_EQ("UInt8", hash.children[15]->type);

    dynamic_array<uint8_t> bytes;
    // The bytes still hold flag 0x1, so it is the read that clears it and not the write.
    WriteObjectToVector(material, bytes);
    EXPECT_EQ("Bark", material.GetPrototypeName()) << "repaired after the write";
    EXPECT_TRUE(HasWords(bytes, {3, 9, 100, 101})) << "the set is written ascending after its count";
    EXPECT_TRUE(HasWords(bytes, {0x1 | kProceduralFlagKeepBakedData, 2})) << "flags, then the loading behaviour";

    ProceduralMaterial& copy = Make<ProceduralMaterial>("Copy");
    // The copy starts under another name; "Bark" as its prototype name shows that the repair uses
    // the object name that was read.
    ReadObjectFromVector(copy, bytes);
    EXPECT_EQ("Bark", copy.GetPrototypeName()) << "an empty stored name becomes the object name";
    EXPECT_EQ(uint32_t(kProceduralFlagKeepBakedData), copy.GetFlags()) << "0x1 is cleared on read";
    ASSERT_EQ(2u, copy.GetInputs().size());
    const SubstanceInput& read = copy.GetInputs()[0];
    EXPECT_EQ(uint32_t(kSubstanceInputClamp | kSubstanceInputResend), read.flags) << "0x8 set, 0x4 cleared";
    // This input was stored with flags 0, so the resend flag comes from the read: after a load the
    // values have to be sent to the engine again.
    EXPECT_EQ(uint32_t(kSubstanceInputResend), copy.GetInputs()[1].flags);
    EXPECT_EQ((std::set<uint32_t>{9, 100, 101}), read.alteredTexturesUID);
    ASSERT_EQ(2u, read.enumValues.size());
    EXPECT_EQ("dots", read.enumValues[1].text);
    EXPECT_EQ((std::vector<std::string>{"a", "bc"}), read.componentLabels);
    EXPECT_EQ(0xAB, copy.GetHash().bytes[15]);
    EXPECT_EQ(2, copy.GetLoadingBehavior());
    ASSERT_EQ(2u, copy.GetTextureReferences().size());
    // The references are equal by instance ID: the copy points to the same textures and does not
    // duplicate them.
    EXPECT_EQ(material.GetTextureReferences()[1], copy.GetTextureReferences()[1]);
}

TEST_F(ProceduralMaterialTest, ATextureRoundTripsAndRepairsItsFormatAndUsageMode)
{
    ProceduralTexture& texture = Make<ProceduralTexture>("Bark_out");
    // 100 in the upper half is the package's UID, 5 in the lower half the engine's. Both halves
    // have to survive the transfer.
    texture.SetSubstanceTextureUID((uint64_t(100) << 32) | 5);
    texture.SetAlphaSource(2);
    texture.SetAlphaSourceIsGrayscale(false);
    texture.SetMipmaps(3);
    // Formats 0 to 3 are accepted, so 7 is out of range and has to be repaired.
    texture.SetFormat(7);
    texture.SetUsageModeNoApply(3);
    // Two by one pixels with one level at four bytes each make the 8 bytes of data below.
    TextureParameters baked = {2, 1, 1, kTexFormatRGBA32};
    texture.SetBakedData(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}, baked);

    TypeTree tree;
    GenerateTypeTree(texture, tree);
    EXPECT_EQ("ProceduralTexture", tree.type);
    EXPECT_EQ("m_SubstanceMaterial\nm_SubstanceTextureUID\nType\nAlphaSource\nm_AlphaSourceUID\n"
              "AlphaSourceIsGrayscale align\nm_Mipmaps\nFormat\nm_TextureSettings\nm_BakedData align\n"
              "m_BakedParameters\nm_LightmapFormat\nm_ColorSpace\n",
              ChildrenAfter(tree, "m_Name"));
    EXPECT_EQ("UInt64", Child(tree, "m_SubstanceTextureUID")->type);
    EXPECT_EQ("GLTextureSettings", Child(tree, "m_TextureSettings")->type);
    EXPECT_EQ("width\nheight\nmipLevels\ntextureFormat\n", ChildrenAfter(*Child(tree, "m_BakedParameters"), ""));

    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(texture, bytes);
    EXPECT_EQ(0, texture.GetFormat()) << "a format above 3 becomes 0 after every transfer";
    ProceduralTexture& copy = Make<ProceduralTexture>("copy");
    ReadObjectFromVector(copy, bytes);
    dynamic_array<uint8_t> again;
    // Written again before the awake call, so that the comparison covers what the read restored
    // and not what awaking changes.
    WriteObjectToVector(copy, again);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::vector<uint8_t>(again.begin(), again.end()));
    copy.AwakeAfterLoadThreaded();
    EXPECT_EQ(0, copy.GetFormat());
    EXPECT_EQ(int(kTexFormatPVRTC_RGBA4), copy.GetTextureFormat());
    EXPECT_EQ(4, copy.GetUsageMode()) << "usage mode 3 ends as 4";
    EXPECT_EQ(texture.GetSubstanceTextureUID(), copy.GetSubstanceTextureUID());
    EXPECT_EQ(100u, copy.GetSubstancePackageUID());
    EXPECT_FALSE(copy.GetAlphaSourceIsGrayscale());
    EXPECT_EQ(3, copy.GetMipmaps());
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), copy.GetBakedData());
    EXPECT_EQ(2, copy.GetBakedParameters().width);
}

// Rounding adds a half and then cuts towards zero: 3.7 gives 4.2 and so 4, but -1.7 gives -1.2 and
// so -1, not -2. Integers are rounded whether or not the clamp flag is set; the range applies only
// with the flag. An enumeration ignores the range and keeps a listed value, while the unlisted 5
// becomes 3, the first item. An image input is left as it is, even with the flag.
TEST_F(ProceduralMaterialTest, ValuesAreClampedByTypeRangeAndEnumeration)
{
    struct Case {
        const char* what;
        int internalType;
        int type;
        uint32_t flags;
        float minimum, maximum;
        float value, expected;
    } cases[] = {
        {"integer rounds up", 4, 1, 0, 0, 0, 3.7f, 4.0f},
        {"negative integer", 4, 1, 0, 0, 0, -1.7f, -1.0f},
        {"float left alone", 0, 1, 0, 0, 1, 1.5f, 1.5f},
        {"float above its range", 0, 1, kSubstanceInputClamp, 0, 1, 1.5f, 1.0f},
        {"float below its range", 0, 1, kSubstanceInputClamp, 0, 1, -0.5f, 0.0f},
        {"integer above its range", 4, 1, kSubstanceInputClamp, 2, 5, 9.2f, 5.0f},
        {"integer below its range", 8, 1, kSubstanceInputClamp, 2, 5, -9.2f, 2.0f},
        {"enumeration item kept", 4, kSubstanceInputTypeEnumeration, 0, 0, 0, 7.0f, 7.0f},
        {"unknown enumeration value", 4, kSubstanceInputTypeEnumeration, 0, 0, 0, 5.0f, 3.0f},
        {"image input", 5, 1, kSubstanceInputClamp, 0, 1, 9.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubstanceInput input = Input("x", c.internalType, c.flags);
        input.type = c.type;
        input.minimum = c.minimum;
        input.maximum = c.maximum;
        if (c.type == kSubstanceInputTypeEnumeration)
            input.enumValues = {{3, "three"}, {7, "seven"}};
        // The same value in each component, as only the first is compared here; the pair below
        // checks how many components are touched.
        float value[4] = {c.value, c.value, c.value, c.value};
        input.ClampValue(value);
        EXPECT_EQ(c.expected, value[0]);
    }
    // Only the input type's components change; an integer range of the float limits saturates.
    SubstanceInput pair = Input("size", 8, kSubstanceInputClamp);
    float value[4] = {2.6f, -3.6f, 9.9f, 9.9f};
    pair.ClampValue(value);
    EXPECT_EQ(3.0f, value[0]);
    EXPECT_EQ(-3.0f, value[1]);
    EXPECT_EQ(9.9f, value[2]);
}

TEST_F(ProceduralMaterialTest, ApplyingStoresTheClampedValueAndMarksTheInput)
{
    ProceduralMaterial& material = MakeMaterial("Bark");
    material.GetInputs().push_back(Input("size", 8, 0));
    material.GetInputs().push_back(Input("picture", 5, 0));
    // The type decides that the texture member of the value is stored instead of the scalars.
    material.GetInputs().back().type = kSubstanceInputTypeTexture;
    SubstanceInputValue value;
    value.scalar[0] = 2.6f;
    value.scalar[1] = 4.2f;
    value.scalar[2] = 8.0f;
    material.ApplyInputValue("size", value);
    const SubstanceInput& size = material.GetInputs()[0];
    EXPECT_EQ(3.0f, size.value.scalar[0]);
    EXPECT_EQ(4.0f, size.value.scalar[1]);
    EXPECT_EQ(0.0f, size.value.scalar[2]) << "a two-component input stores two";
    // Equality, not a bit test: applying an ordinary value sets this flag and no other, so no
    // resend is asked for.
    EXPECT_EQ(uint32_t(kSubstanceInputValueApplied), size.flags);
    value.texture = 1234;
    material.ApplyInputValue("picture", value);
    EXPECT_EQ(1234, material.GetInputs()[1].value.texture.GetInstanceID());
    // An unknown name has to be ignored; the test only needs the call to return.
    material.ApplyInputValue("missing", value);
}

// The pack function is a plain function pointer without user data, so what it was called with has
// to be kept in a global.
std::vector<ProceduralMaterial*> s_Packed;
void RecordPack(std::vector<ProceduralMaterial*>& materials)
{
    s_Packed = materials;
}

TEST_F(ProceduralMaterialTest, AConstantSeedRelinksTheMaterialAloneAsAnOrdinaryInput)
{
    ProceduralMaterial& material = MakeMaterial("Bark");
    material.GetInputs().push_back(Input("$randomseed", 4, 0));
    // The recorder links nothing, so after the call the material is left without a linked package
    // and the release can be seen on its own.
    SetPackSubstancesFunction(RecordPack);
    // Shared with another material: the release only drops this material's share.
    LinkedPackage* linked = NewLinkedPackage();
    // The second share belongs to the test. It keeps the object alive when the material lets go,
    // so that the count can be read afterwards and the test can delete it at the end.
    linked->shareCount = 2;
    material.SetLinkedPackage(linked);
    material.SetFlags(kProceduralFlagConstantSizeAndSeed);
    SubstanceInputValue seed;
    seed.scalar[0] = 41.6f;
    s_Packed.clear();
    material.ApplyInputValue("$randomseed", seed);
    // The constant flag is dropped first of all because a constant seed is no engine input; linked
    // without the flag, it becomes one that can be set.
    EXPECT_EQ(0u, material.GetFlags());
    EXPECT_EQ(nullptr, material.GetLinkedPackage());
    EXPECT_EQ(1, linked->shareCount);
    EXPECT_EQ(std::vector<ProceduralMaterial*>{&material}, s_Packed);
    EXPECT_EQ(42.0f, material.GetInputs()[0].value.scalar[0]);
    // Resend is added because the new link knows nothing of values sent to the old one. The seed
    // 41.6 was rounded to 42.
    EXPECT_EQ(uint32_t(kSubstanceInputValueApplied | kSubstanceInputResend), material.GetInputs()[0].flags);

    // Without the flag only the value changes.
    s_Packed.clear();
    // The first call cleared the flag, so the seed is now an ordinary input and needs no new link.
    seed.scalar[0] = 5.0f;
    material.ApplyInputValue("$randomseed", seed);
    EXPECT_TRUE(s_Packed.empty());
    EXPECT_EQ(5.0f, material.GetInputs()[0].value.scalar[0]);
    // The material gave up its share above, so this one is the last.
    DeleteLinkedPackage(linked);
}

// The rate is in milliseconds: with 42, a step from 1.0 to 1.05 is 50 ms and is sent, a step to
// 1.04 is 40 ms and is not. Time that went back is sent whatever the distance, while an unchanged
// time is not. A rate of 0 or below turns updates off, even for time going back.
TEST_F(ProceduralMaterialTest, TimeIsSentAfterTheUpdateRateOrWhenItWentBack)
{
    RecordingProceduralQueue queue;
    SetProceduralQueue(&queue);
    ProceduralMaterial& material = MakeMaterial("Bark");
    material.GetInputs().push_back(Input("$time", 0, 0));
    struct Case {
        int rate;
        float last, time;
        bool updated;
    } cases[] = {
        {42, 1.0f, 1.05f, true}, {42, 1.0f, 1.04f, false}, {42, 1.0f, 0.5f, true},
        {42, 1.0f, 1.0f, false}, {0, 1.0f, 5.0f, false},   {-3, 1.0f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.time));
        // One queue serves all cases, so the calls of the previous case have to go first.
        queue.calls.clear();
        material.SetAnimationUpdateRate(c.rate);
        material.SetLastAnimationTime(c.last);
        material.UpdateAnimationTime(c.time);
        EXPECT_EQ(c.updated ? c.time : c.last, material.GetLastAnimationTime());
        // The value is queued before the generation is requested, so that the generation sees the
        // new time. Without an update there must be no call at all.
        const std::vector<std::string> expected =
            c.updated ? std::vector<std::string>{"QueueInputValue $time " + std::to_string(c.time) + " Bark",
                                                 "RequestGeneration Bark"}
                      : std::vector<std::string>{};
        EXPECT_EQ(expected, queue.calls);
    }
}

TEST_F(ProceduralMaterialTest, AnInstanceCopySharesTexturesUntilItsFirstRebuild)
{
    RecordingProceduralQueue queue;
    SetProceduralQueue(&queue);
    ProceduralMaterial& source = MakeMaterial("Bark", 2);
    source.GetInputs().push_back(Input("tint", 3, 0));
    // One flag to be lost and one to be kept: the copy is linked as a clone, with size and seed no
    // longer constant, but still keeps its baked data.
    source.SetFlags(kProceduralFlagConstantSizeAndSeed | kProceduralFlagKeepBakedData);
    source.SetAnimationUpdateRate(17);
    Material* instance = Material::GetInstantiatedMaterial(&source, 55, true);
    ASSERT_NE(nullptr, instance);
    Adopt(instance);
    // The cast below is valid only if the instance has the procedural class and is not a plain
    // material.
    ASSERT_EQ(ProceduralMaterial::kClassID, instance->GetClassID());
    ProceduralMaterial& clone = static_cast<ProceduralMaterial&>(*instance);
    EXPECT_STREQ("Bark (Instance)", clone.GetName());
    EXPECT_EQ(55, clone.GetOwnerRenderer());
    EXPECT_EQ(uint32_t(kProceduralFlagSharedTextures | kProceduralFlagClone | kProceduralFlagKeepBakedData),
              clone.GetFlags());
    EXPECT_EQ("wood", clone.GetPrototypeName());
    EXPECT_EQ(17, clone.GetAnimationUpdateRate());
    EXPECT_EQ(source.GetTextures(), clone.GetTextures()) << "shared until the first rebuild";
    EXPECT_EQ(source.GetSubstancePackage(), clone.GetSubstancePackage());

    // Requests made while the source and the instance were created are not part of what is checked
    // next.
    queue.calls.clear();
    clone.RequestRebuild();
    EXPECT_EQ(uint32_t(kProceduralFlagClone | kProceduralFlagKeepBakedData), clone.GetFlags());
    // The first rebuild asks for a link, not a generation, since the new textures have no linked
    // outputs of their own yet.
    EXPECT_EQ(std::vector<std::string>{"RequestLink Bark (Instance)"}, queue.calls);
    ASSERT_EQ(2u, clone.GetTextures().size());
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ProceduralTexture* own = clone.GetTextures()[i];
        ProceduralTexture* shared = source.GetTextures()[i];
        ASSERT_NE(nullptr, own);
        Adopt(own);
        EXPECT_NE(shared, own);
        EXPECT_EQ(&clone, own->GetOwnerMaterial());
        EXPECT_EQ(clone.GetInstanceID(), own->GetSubstanceMaterialReference().GetInstanceID());
        EXPECT_EQ(uint32_t(ProceduralTexture::kFlagBindIntoMaterial), own->GetTextureFlags());
        // The new texture has nothing rendered so far; it refers to the shared texture's ID as its
        // source, so there is something to show until its own result arrives.
        EXPECT_EQ(shared->GetTextureID(), own->GetSourceTextureID());
        EXPECT_EQ(shared->GetSubstanceTextureUID(), own->GetSubstanceTextureUID());
        EXPECT_EQ(shared->GetTextureFormat(), own->GetTextureFormat());
        EXPECT_STREQ(shared->GetName(), own->GetName());
        EXPECT_EQ(&source, shared->GetOwnerMaterial()) << "the source keeps its own";
    }
    EXPECT_EQ(uint32_t(kSubstanceInputResend), clone.GetInputs()[0].flags);
    queue.calls.clear();
    // The shared flag is gone, so a second rebuild makes no new textures and only asks for
    // generation.
    clone.RequestRebuild();
    EXPECT_EQ(std::vector<std::string>{"RequestGeneration Bark (Instance)"}, queue.calls);
}

TEST_F(ProceduralMaterialTest, AMissingTextureOrPackageMakesTheMaterialUnusable)
{
    ProceduralMaterial& fine = MakeMaterial("Fine");
    EXPECT_EQ(0u, fine.GetFlags());
    EXPECT_EQ(&fine, fine.GetTextures()[0]->GetOwnerMaterial());

    ProceduralMaterial& noTextures = Make<ProceduralMaterial>("Empty");
    noTextures.SetupTextures(false);
    EXPECT_EQ(uint32_t(kProceduralFlagBroken), noTextures.GetFlags());

    ProceduralMaterial& lost = MakeMaterial("Lost", 2);
    // An ID that no object has, so the reference cannot be resolved.
    lost.GetTextureReferences()[1] = PPtr<ProceduralTexture>(987654);
    // Cleared after MakeMaterial so that the flags below come from this one SetupTextures call.
    lost.SetFlags(0);
    lost.SetupTextures(false);
    EXPECT_EQ(uint32_t(kProceduralFlagBroken), lost.GetFlags());
    EXPECT_TRUE(lost.GetTextureReferences()[1].IsNull()) << "the failed reference is cleared";

    // A missing package breaks the material with loading behaviour 1 but not with 3, which can do
    // without it. The reference that cannot be resolved is cleared in both cases.
    for (int behavior : {1, 3}) {
        SCOPED_TRACE(behavior);
        ProceduralMaterial& orphan = MakeMaterial("Orphan");
        orphan.SetSubstancePackageReference(PPtr<SubstanceArchive>(987656));
        orphan.SetLoadingBehavior(behavior);
        orphan.SetFlags(0);
        orphan.SetupTextures(false);
        EXPECT_EQ(behavior == 3 ? 0u : uint32_t(kProceduralFlagBroken), orphan.GetFlags());
        EXPECT_TRUE(orphan.GetSubstancePackageReference().IsNull());
    }
}

TEST_F(ProceduralMaterialTest, WithoutAQueueAMaterialLoadsAndChangesWithoutRequests)
{
    ASSERT_EQ(nullptr, GetProceduralQueue());
    ProceduralMaterial& material = MakeMaterial("Alone");
    material.GetInputs().push_back(Input("$time", 0, 0));
    material.SetFlags(kProceduralFlagAnimated);
    material.AwakeAfterLoadThreaded();
    material.AwakeAfterLoad(kDidLoadFromDisk);
    material.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    material.UpdateAnimationTime(3.0f);
    // The time is recorded even though there is no queue to send it to.
    EXPECT_EQ(3.0f, material.GetLastAnimationTime());
    material.RequestRebuild();
    EXPECT_EQ(0, material.GetLoadStamp());

    // With a queue the same steps are requests; the load stamp is the queue's counter.
    RecordingProceduralQueue queue;
    SetProceduralQueue(&queue);
    // Made after the queue is installed, because the load stamp is taken while the material is
    // being set up; the recording queue's counter stands at 7.
    ProceduralMaterial& queued = MakeMaterial("Queued");
    EXPECT_EQ(7, queued.GetLoadStamp());
    queued.SetFlags(kProceduralFlagAnimated);
    queued.AwakeAfterLoadThreaded();
    queued.AwakeAfterLoad(kDidLoadFromDisk);
    queued.SetLoadingBehavior(0);
    queued.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    // The link request comes first and only once, although several awake calls are made; the
    // animated material is registered twice.
    EXPECT_EQ((std::vector<std::string>{"RequestLink Queued", "RegisterAnimated Queued", "RegisterAnimated Queued"}),
              queue.calls);
}

} // namespace
