// The kit stand-in's contract: packages are read or refused with an error code, pushes rename
// clashing UIDs through the callback, outputs are reformatted and selected, linked data lists the
// inputs that are not constant, and the engine renders solid colours, gradients and PVRTC blocks
// that the software decoder reads back.
#include "Platform/Substance/SubstanceKit.h"
#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/tests/SubstanceTestPackage.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Runs the kit the way an importer would: a linker handle collects packages, their outputs are
// formatted, selected or fed by constants, the link yields one block of bytes, and an engine
// handle opened on those bytes lists inputs and renders pixels. The fixture sets up the linker and
// engine contexts and a linker handle for each test, while the engine handle exists only once a
// test has linked. Order matters throughout, since formats, selections and constants take effect
// at the link, whereas input values can still change between renders. The callback below notes
// each renamed UID in a vector owned by the fixture.
struct UIDChange {
    uint32_t kind, oldUID, newUID;
};

// The void pointer must be the address of a vector of UIDChange, as registered in SetUp; the cast
// cannot check it. Changes are appended in call order, which the rename test relies on.
void RecordChange(void* userData, uint32_t kind, uint32_t oldUID, uint32_t newUID)
{
    static_cast<std::vector<UIDChange>*>(userData)->push_back({kind, oldUID, newUID});
}

// Holds one linker side and one engine side per test, so UIDs, selections and recorded changes
// never carry over from one test to the next.
class SubstanceKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Package = TestPackage();
        ASSERT_EQ(kSubstanceOK, substanceLinkerContextInit(&m_Context, kSubstanceLinkerAPIVersion, kSubstanceLinkerPlatform));
        ASSERT_EQ(kSubstanceOK, substanceLinkerContextSetCallback(m_Context, kSubstanceLinkerCallbackUIDChanged,
                                                                 RecordChange, &m_Changes));
        ASSERT_EQ(kSubstanceOK, substanceLinkerHandleInit(&m_Handle, m_Context));
        ASSERT_EQ(kSubstanceOK, substanceContextInit(&m_Engine));
    }
    // Releases run from the dependent object to its owner: each handle goes before the context it
    // was created from. The engine handle is checked because tests that never call LinkAndOpen
    // leave it null.
    void TearDown() override
    {
        if (m_EngineHandle != nullptr)
            substanceHandleRelease(m_EngineHandle);
        substanceContextRelease(m_Engine);
        substanceLinkerHandleRelease(m_Handle);
        substanceLinkerContextRelease(m_Context);
    }
    // Pushes the same bytes on each call, so a second push within one test makes every UID clash.
    // The code is returned for the caller to assert.
    int Push() { return substanceLinkerHandlePushAssemblyMemory(m_Handle, m_Package.data(), uint32_t(m_Package.size())); }
    /// Links and opens an engine handle on a 4-byte aligned copy of the data.
    void LinkAndOpen()
    {
        const uint8_t* data = nullptr;
        uint32_t count = 0;
        ASSERT_EQ(kSubstanceOK, substanceLinkerHandleLink(m_Handle, &data, &count));
        // Rounds up to whole words, so 10 bytes take 3 words. A vector of uint32_t gives the
        // alignment that a byte pointer from the linker does not promise, and as a member it
        // outlives the engine handle.
        m_Linked.assign((count + 3) / 4, 0);
        std::memcpy(m_Linked.data(), data, count);
        ASSERT_EQ(kSubstanceOK, substanceHandleInit(&m_EngineHandle, m_Engine, m_Linked.data(), count, nullptr));
    }
    // Walks the indices until the first code other than OK. A UID's position in the result is
    // therefore the index that substanceHandleSetInputValue takes.
    std::vector<uint32_t> InputUIDs()
    {
        std::vector<uint32_t> uids;
        SubstanceInputDesc desc;
        for (uint32_t i = 0; substanceHandleGetInputDesc(m_EngineHandle, i, &desc) == kSubstanceOK; ++i)
            uids.push_back(desc.inputUID);
        return uids;
    }
    // Asks the engine for the size first and allocates exactly that much, so a render that needed
    // more would fail here. A mips value of 1 gives a single level and 0 the full chain down to 1
    // x 1.
    std::vector<uint8_t> Render(uint32_t uid, int width, int height, int mips = 1)
    {
        uint32_t size = 0;
        EXPECT_EQ(kSubstanceOK, substanceHandleGetOutputSize(m_EngineHandle, uid, width, height, mips, &size));
        std::vector<uint8_t> pixels(size);
        EXPECT_EQ(kSubstanceOK, substanceHandleRenderOutput(m_EngineHandle, uid, width, height, mips, pixels.data(), size));
        return pixels;
    }
    // Entry i takes channel i of the given output over the plain range 0 to 1, and remap stays 0,
    // so the formatted output has the same colours as its source.
    static SubstanceChannelDescriptor Identity(uint32_t uid)
    {
        SubstanceChannelDescriptor descriptor = {};
        for (int i = 0; i < 4; ++i)
            descriptor.entries[i] = {uid, i, 0.0f, 1.0f};
        return descriptor;
    }

    std::vector<uint8_t> m_Package;
    // The linker context holds this vector's address from SetUp until its release in TearDown.
    std::vector<UIDChange> m_Changes;
    std::vector<uint32_t> m_Linked;
    SubstanceLinkerContext* m_Context = nullptr;
    SubstanceLinkerHandle* m_Handle = nullptr;
    SubstanceContext* m_Engine = nullptr;
    SubstanceHandle* m_EngineHandle = nullptr;
};

// Checks the intact package first, then damages one word at a time, then cuts the package short.
// Each damaged or shortened input must give the same error code, whichever field is hit.
TEST(SubstancePackageTest, APackageReadsBackAndDamagedCountsOrOffsetsAreRefused)
{
    const std::vector<uint8_t> package = TestPackage();
    std::vector<SubstancePackageGraph> graphs;
    ASSERT_EQ(kSubstanceOK, ReadSubstancePackage(package.data(), uint32_t(package.size()), graphs));
    ASSERT_EQ(2u, graphs.size());
    EXPECT_EQ("stone", graphs[1].name);
    ASSERT_EQ(4u, graphs[0].inputs.size());
    EXPECT_EQ("$outputsize", graphs[0].inputs[3].identifier);
    EXPECT_EQ(11u, graphs[0].outputs[1].colorInputB);

    // Word offsets: 8 graph count, 12 and 16 the graph offsets; the first graph at 20 holds its
    // name length, "wood", then the output count at 28 and the input count at 32.
    const struct {
        const char* what;
        size_t offset;
        // Replaces the whole word at the offset. The graph count 0x40000000 is a case for
        // overflow: at 4 bytes per graph offset the table would take 0x100000000 bytes, which
        // wraps to 0 in 32 bits.
        uint32_t value;
    } damages[] = {
        {"magic", 0, 0x50425358},      {"version", 4, 2},          {"graph count", 8, 0x40000000},
        {"offset past the end", 12, 0xFFFFF0}, {"offset into the table", 16, 4}, {"unaligned offset", 12, 21},
        {"name length", 20, 0x7FFFFFFF}, {"output count", 28, 0x1000000}, {"input count", 32, 0xFFFFFFFF},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Starts from a fresh copy, so that only one word is wrong in each round and the trace
        // names the real cause.
        std::vector<uint8_t> bytes = package;
        // Writes the value low byte first, as the format stores it: 21 becomes 21, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            bytes[damage.offset + size_t(i)] = uint8_t(damage.value >> (8 * i));
        // Fills the vector beforehand, since the check for emptiness below proves nothing unless
        // the reader has old graphs to clear.
        graphs.resize(3);
        EXPECT_EQ(kSubstanceErrorBadPackage, ReadSubstancePackage(bytes.data(), uint32_t(bytes.size()), graphs));
        EXPECT_TRUE(graphs.empty());
    }
    // Steps of 7 share no factor with the word size of 4, so the cuts (0, 7, 14, 21 and so on)
    // fall on word boundaries as well as at each place inside a word. The full length is left out,
    // as it is valid.
    for (size_t length = 0; length < package.size(); length += 7) {
        SCOPED_TRACE(length);
        EXPECT_EQ(kSubstanceErrorBadPackage, ReadSubstancePackage(package.data(), uint32_t(length), graphs));
    }
}

TEST_F(SubstanceKitTest, ABadPackageIsRefusedWithoutAPush)
{
    // The counters are shared by all tests in the process, so the push count has to start from
    // zero here.
    substanceKitResetCounters();
    // The cut at 30 leaves the header and both graph offsets whole but ends inside the first
    // graph's output count, which starts at 28.
    std::vector<uint8_t> truncated(m_Package.begin(), m_Package.begin() + 30);
    EXPECT_EQ(kSubstanceErrorBadPackage,
              substanceLinkerHandlePushAssemblyMemory(m_Handle, truncated.data(), uint32_t(truncated.size())));
    EXPECT_EQ(kSubstanceErrorBadPackage, substanceLinkerHandlePushAssemblyMemory(m_Handle, nullptr, 0));
    EXPECT_EQ(0, substanceKitGetCounters().pushes);
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    // A refused package adds no outputs, so the link fails for want of a selection and not because
    // of the bad bytes.
    EXPECT_EQ(kSubstanceErrorNothingSelected, substanceLinkerHandleLink(m_Handle, &data, &count));
}

TEST_F(SubstanceKitTest, ASecondPushRenamesEveryClashingUIDThroughTheCallback)
{
    ASSERT_EQ(kSubstanceOK, Push());
    EXPECT_TRUE(m_Changes.empty()) << "the first instance keeps the package's UIDs";
    ASSERT_EQ(kSubstanceOK, Push());
    // Inputs of a graph are renamed before its outputs.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {kSubstanceUIDChangedInput, 10}, {kSubstanceUIDChangedInput, 11}, {kSubstanceUIDChangedInput, 12},
        {kSubstanceUIDChangedInput, 13}, {kSubstanceUIDChangedOutput, 100}, {kSubstanceUIDChangedOutput, 101},
        {kSubstanceUIDChangedInput, 20}, {kSubstanceUIDChangedOutput, 200}};
    // Must be an ASSERT: the loop below indexes m_Changes by the expected size.
    ASSERT_EQ(expected.size(), m_Changes.size());
    // A set keeps equal values once, so its size reaches 8 only if no two renames share a new UID.
    std::set<uint32_t> newUIDs;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, m_Changes[i].kind) << i;
        EXPECT_EQ(expected[i].second, m_Changes[i].oldUID) << i;
        newUIDs.insert(m_Changes[i].newUID);
    }
    EXPECT_EQ(expected.size(), newUIDs.size()) << "every rename is a UID of its own";

    // The renamed outputs render from the renamed inputs: both instances link and list 10 inputs.
    LinkAndOpen();
    EXPECT_EQ(10u, InputUIDs().size());
    SubstanceOutputDesc output;
    // Each instance brings 3 outputs, two of "wood" and one of "stone", so two pushes make 6 and
    // index 5 is the last.
    EXPECT_EQ(kSubstanceOK, substanceHandleGetOutputDesc(m_EngineHandle, 5, &output));
    EXPECT_EQ(kSubstanceErrorIndexOutOfRange, substanceHandleGetOutputDesc(m_EngineHandle, 6, &output));
}

// Follows one formatted output through selection and linking, and checks at each step that a wrong
// UID or argument is refused without disturbing the calls after it.
TEST_F(SubstanceKitTest, OnlySelectedOutputsAreLinkedAndConstantInputsAreNotListed)
{
    ASSERT_EQ(kSubstanceOK, Push());
    uint32_t formatted = 0;
    const SubstanceChannelDescriptor identity = Identity(100);
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleSetOutputFormat(m_Handle, &formatted, kSubstanceFormatRGBA8, 1, 2, &identity));
    // Formatting adds an output under a UID of its own and leaves output 100 in place; later calls
    // must use the UID written here.
    EXPECT_NE(100u, formatted);
    const SubstanceChannelDescriptor unknown = Identity(999);
    uint32_t none = 0;
    EXPECT_EQ(kSubstanceErrorUnknownUID, substanceLinkerHandleSetOutputFormat(m_Handle, &none, 0, 1, 2, &unknown));
    // The descriptor is valid this time, so the refusal comes from the last argument, 3, where the
    // accepted calls pass 2.
    EXPECT_EQ(kSubstanceErrorInvalidArgument, substanceLinkerHandleSetOutputFormat(m_Handle, &none, 0, 1, 3, &identity));

    // Outputs count as selected from the push on, which is why other tests link without selecting.
    // The reset clears that, and the link must then fail until one output is selected again.
    EXPECT_EQ(kSubstanceOK, substanceLinkerHandleSelectOutputs(m_Handle, Substance_Linker_Select_Reset, 0));
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(kSubstanceErrorNothingSelected, substanceLinkerHandleLink(m_Handle, &data, &count));
    EXPECT_EQ(kSubstanceErrorUnknownUID, substanceLinkerHandleSelectOutputs(m_Handle, Substance_Linker_Select_Select, 999));
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleSelectOutputs(m_Handle, Substance_Linker_Select_Select, formatted));
    const int32_t seed[4] = {7, 0, 0, 0};
    // Input 12 holds a single integer, so 7 is the value that counts. The constant has to be set
    // before the link, which then drops the input from the list.
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleMakeInputConstant(m_Handle, 12, seed));
    EXPECT_EQ(kSubstanceErrorUnknownUID, substanceLinkerHandleMakeInputConstant(m_Handle, 999, seed));
    LinkAndOpen();

    // Only 12 is missing. Inputs 11, 13 and 20 stay listed although the one selected output draws
    // on 10 alone: selection filters outputs, not inputs.
    EXPECT_EQ((std::vector<uint32_t>{10, 11, 13, 20}), InputUIDs());
    SubstanceOutputDesc output;
    ASSERT_EQ(kSubstanceOK, substanceHandleGetOutputDesc(m_EngineHandle, 0, &output));
    EXPECT_EQ(formatted, output.outputUID);
    // The single level comes from the mipmap argument 1 given to
    // substanceLinkerHandleSetOutputFormat.
    EXPECT_EQ(1, output.mipmaps);
    EXPECT_EQ(kSubstanceErrorIndexOutOfRange, substanceHandleGetOutputDesc(m_EngineHandle, 1, &output));
}

// Uses the package's default colours first, red for "tint" and blue for "edge", then changes
// "tint" on the open handle without linking again.
TEST_F(SubstanceKitTest, OutputsRenderSolidColoursGradientsAndRemappedChannelsFromTheirInputs)
{
    ASSERT_EQ(kSubstanceOK, Push());
    // Alpha first (the byte order of 32-bit ARGB), and green inverted through a remap.
    SubstanceChannelDescriptor argb = {};
    // An entry names the source output, the source channel and the levels that 0 and 1 map to.
    // Byte 0 of the result is thus channel 3, the alpha.
    argb.entries[0] = {100, 3, 0.0f, 1.0f};
    argb.entries[1] = {100, 0, 0.0f, 1.0f};
    // The levels are swapped, so a green of 0 comes out as 255.
    argb.entries[2] = {100, 1, 1.0f, 0.0f};
    argb.entries[3] = {100, 2, 0.0f, 1.0f};
    argb.remap = 1;
    uint32_t formatted = 0;
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleSetOutputFormat(m_Handle, &formatted, 0, 1, 2, &argb));
    LinkAndOpen();

    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255}), Render(100, 2, 1));
    // Traced from red (255, 0, 0, 255): alpha 255, red 255, green 0 inverted to 255, blue 0.
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 0}), Render(formatted, 1, 1));
    // The gradient runs from "tint" at the left texel to "edge" at the right one. The middle of 3
    // texels lies at one half, and 127.5 rounds to 128.
    const std::vector<uint8_t> gradient = Render(101, 3, 2);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255, 128, 0, 128, 255, 0, 0, 255, 255}),
              std::vector<uint8_t>(gradient.begin(), gradient.begin() + 12));
    // A row is 3 texels of 4 bytes, so byte 12 starts the second row; it equals the first because
    // the colour changes only along x.
    EXPECT_EQ(std::vector<uint8_t>(gradient.begin(), gradient.begin() + 12),
              std::vector<uint8_t>(gradient.begin() + 12, gradient.end()));

    // A new value reaches the next render; the mip chain of 4 x 2 has 3 levels.
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // Index 0 is "tint", the first input listed, not its UID 10.
    ASSERT_EQ(kSubstanceOK, substanceHandleSetInputValue(m_EngineHandle, 0, green));
    const std::vector<uint8_t> chain = Render(100, 4, 2, 0);
    // The levels 4 x 2, 2 x 1 and 1 x 1 hold 8 + 2 + 1 = 11 texels, or 44 bytes.
    ASSERT_EQ(size_t(4 * 2 + 2 * 1 + 1) * 4, chain.size());
    // The last 4 bytes are the 1 x 1 level, so the new colour is seen to reach the end of the
    // chain.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), std::vector<uint8_t>(chain.end() - 4, chain.end()));
    uint8_t small[4];
    EXPECT_EQ(kSubstanceErrorBufferTooSmall, substanceHandleRenderOutput(m_EngineHandle, 100, 4, 2, 0, small, 4));
    // Four bytes are enough for one RGBA texel, so the unknown UID is the sole reason for this
    // refusal.
    EXPECT_EQ(kSubstanceErrorUnknownUID, substanceHandleRenderOutput(m_EngineHandle, 999, 1, 1, 1, small, 4));
}

// Sets a colour other than the default green, so the decoded texels show that the value reached
// the encoder.
TEST_F(SubstanceKitTest, APVRTCOutputDecodesToItsColour)
{
    ASSERT_EQ(kSubstanceOK, Push());
    const SubstanceChannelDescriptor identity = Identity(200);
    uint32_t pvrtc = 0;
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleSetOutputFormat(m_Handle, &pvrtc, kSubstanceFormatPVRTC4, 1, 2, &identity));
    LinkAndOpen();
    const float cyan[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    SubstanceInputDesc desc;
    uint32_t index = 0;
    // Looks the input up by UID, as its index depends on which inputs the link listed. If UID 20
    // were absent, the loop would end with an index past the last input.
    while (substanceHandleGetInputDesc(m_EngineHandle, index, &desc) == kSubstanceOK && desc.inputUID != 20)
        ++index;
    ASSERT_EQ(kSubstanceOK, substanceHandleSetInputValue(m_EngineHandle, index, cyan));
    const std::vector<uint8_t> blocks = Render(pvrtc, 16, 8);
    ASSERT_EQ(size_t(ComputeTextureSize(16, 8, kTexFormatPVRTC_RGBA4)), blocks.size());
    std::vector<uint8_t> decoded(16 * 8 * 4);
    ASSERT_TRUE(DecodeCompressedImage(kTexFormatPVRTC_RGBA4, 16, 8, blocks.data(), 16, 8, decoded.data()));
    // Samples the first texel, one inside (37 is row 2, column 5) and the last one, at row 7,
    // column 15.
    for (int texel : {0, 37, 127})
        EXPECT_EQ((std::vector<uint8_t>{0, 255, 255, 255}),
                  std::vector<uint8_t>(decoded.begin() + texel * 4, decoded.begin() + texel * 4 + 4))
            << texel;
}

// Links three formats of one output together, then renders each at a size below a block, one that
// is no multiple of 4, and one of whole blocks.
TEST_F(SubstanceKitTest, BlockFormatOutputsCoverEveryLevelOfTheirChainAndDecodeToTheirColour)
{
    ASSERT_EQ(kSubstanceOK, Push());
    const SubstanceChannelDescriptor identity = Identity(200);
    const struct {
        int code, textureFormat;
    } formats[] = {{kSubstanceFormatBC1, kTexFormatDXT1}, {kSubstanceFormatBC3, kTexFormatDXT5},
                   {kSubstanceFormatETC1, kTexFormatETC1_RGB}};
    uint32_t uids[3] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(kSubstanceOK,
                  substanceLinkerHandleSetOutputFormat(m_Handle, &uids[i], formats[i].code, 0, 2, &identity));
    LinkAndOpen();
    const int kSizes[][2] = {{1, 1}, {5, 3}, {8, 8}};
    for (int i = 0; i < 3; ++i)
        for (const int* size : kSizes) {
            SCOPED_TRACE(testing::Message() << "format " << formats[i].textureFormat << " at " << size[0] << "x"
                                            << size[1]);
            // "base" is opaque green: exact in every format (ETC1 adds its smallest modifier).
            const std::vector<uint8_t> chain = Render(uids[i], size[0], size[1], 0);
            size_t expected = 0;
            // Stops once both sides have shifted to 0, while a single side at 0 counts as 1. For 5
            // x 3 the levels are 5 x 3, 2 x 1 and 1 x 1; 8 x 8 needs all four rounds, so a larger
            // test size would need a higher limit.
            for (int level = 0; level < 4 && (size[0] >> level | size[1] >> level) != 0; ++level)
                expected += size_t(ComputeTextureSize(std::max(1, size[0] >> level), std::max(1, size[1] >> level),
                                                      formats[i].textureFormat));
            ASSERT_EQ(expected, chain.size());
            std::vector<uint8_t> decoded(16 * 4);
            // Decodes only the first block of the top level, whose width and height are capped at
            // 4, into a 4 x 4 image.
            ASSERT_TRUE(DecodeCompressedImage(formats[i].textureFormat, std::min(size[0], 4), std::min(size[1], 4),
                                              chain.data(), 4, 4, decoded.data()));
            // Compares the first texel alone: green and alpha are full, red and blue empty. ETC1
            // stores no alpha, and the decoder is expected to fill in 255.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(c == 1 || c == 3 ? 255 : 0, decoded[size_t(c)], 2) << "channel " << c;
        }
}

TEST_F(SubstanceKitTest, DamagedOrMisalignedLinkedDataIsRefusedAndEveryObjectIsCounted)
{
    // Taken without a reset, so the counts of 1 below hold only if each earlier test in the
    // process released its objects.
    const SubstanceKitCounters before = substanceKitGetCounters();
    EXPECT_EQ(1, before.linkerContexts);
    EXPECT_EQ(1, before.linkerHandles);
    EXPECT_EQ(1, before.engineContexts);
    ASSERT_EQ(kSubstanceOK, Push());
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(kSubstanceOK, substanceLinkerHandleLink(m_Handle, &data, &count));
    // One word more than rounding up needs, so that reading count bytes from bytes + 1 still stays
    // inside the buffer: 10 bytes get 4 words, and 11 are in reach.
    std::vector<uint32_t> aligned((count + 7) / 4, 0);
    std::memcpy(aligned.data(), data, count);
    SubstanceHandle* handle = nullptr;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(aligned.data());
    EXPECT_EQ(kSubstanceErrorMisaligned, substanceHandleInit(&handle, m_Engine, bytes + 1, count, nullptr));
    // Steps of 5 also cut inside words. The start stays aligned, so the length alone is at fault.
    for (uint32_t length = 0; length < count; length += 5)
        EXPECT_EQ(kSubstanceErrorBadLinkedData, substanceHandleInit(&handle, m_Engine, bytes, length, nullptr)) << length;
    std::vector<uint32_t> damaged = aligned;
    // Overwrites the third word with a huge value while the length stays right, so the refusal
    // must come from checking the content.
    damaged[2] = 0x7FFFFFFF;
    EXPECT_EQ(kSubstanceErrorBadLinkedData, substanceHandleInit(&handle, m_Engine, damaged.data(), count, nullptr));
    // None of the failed calls may leave a handle counted.
    EXPECT_EQ(before.engineHandles, substanceKitGetCounters().engineHandles);
    // The undamaged bytes open, which shows that the refusals above were due to the damage and not
    // to the data itself.
    ASSERT_EQ(kSubstanceOK, substanceHandleInit(&handle, m_Engine, bytes, count, nullptr));
    EXPECT_EQ(before.engineHandles + 1, substanceKitGetCounters().engineHandles);
    substanceHandleRelease(handle);
    EXPECT_EQ(before.engineHandles, substanceKitGetCounters().engineHandles);
    EXPECT_EQ(kSubstanceErrorInvalidArgument, substanceLinkerContextInit(&m_Context, 0x10002, kSubstanceLinkerPlatform));
}

} // namespace
