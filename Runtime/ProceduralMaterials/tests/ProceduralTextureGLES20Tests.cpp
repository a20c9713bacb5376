// Procedural textures on the OpenGL ES 2.0 device over Mesa, read back from the device: baked data
// uploads once and is read again from its file, the placeholder is one opaque blue texel,
// generated outputs of the kit update the device texture in place or re-create it, a PVRTC output
// shows its colour through the device's software decoding, and short baked data shows the
// placeholder instead of being read past its end.
#include "Runtime/GfxDevice/tests/GLES20DeviceFixture.h"
#include "Runtime/ProceduralMaterials/GeneratedOutput.h"
#include "Runtime/ProceduralMaterials/ThreadedProceduralQueue.h"
#include "Runtime/ProceduralMaterials/tests/ProceduralTestSupport.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

/// The device that also keeps the arguments of every 2D upload.
class UploadRecordingGLES20 : public GfxDeviceGLES20 {
public:
    // Holds its own copy of the pixels, since the caller's buffer may be gone by the time a test
    // looks at it.
    struct Upload {
        TextureID texture;
        int width, height, format, mipCount;
        uint32_t flags;
        int skip;
        /// The bytes of level 0.
        std::vector<uint8_t> level0;
    };
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override
    {
        // Limited by the bytes handed in as well as by the size of the level: a 4x4 RGBA32 level
        // is 64 bytes, but a shorter buffer is copied only to its end.
        const int level0 = std::min(dataSize, int(ComputeTextureSize(width, height, format)));
        uploads.push_back({texture, width, height, format, mipCount, uploadFlags, skipMipLevels,
                           std::vector<uint8_t>(data, data + std::max(0, level0))});
        GfxDeviceGLES20::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                         uploadFlags, skipMipLevels, usage, colorSpace);
    }
    void DeleteTexture(TextureID texture) override
    {
        // Counted because a replacing upload deletes the old device texture and an in-place one
        // does not.
        ++deletes;
        GfxDeviceGLES20::DeleteTexture(texture);
    }
    std::vector<Upload> uploads;
    int deletes = 0;
};

/// The kit's test package linked with output 100 as 32-bit RGBA and as PVRTC, on an engine handle.
class KitOutputs {
public:
    // Runs the whole kit path in its required order: the package is pushed to the linker, both
    // output formats are declared, and only then is it linked and opened on an engine handle.
    KitOutputs()
    {
        package = TestPackage();
        substanceLinkerContextInit(&context, kSubstanceLinkerAPIVersion, kSubstanceLinkerPlatform);
        substanceLinkerHandleInit(&linker, context);
        substanceLinkerHandlePushAssemblyMemory(linker, package.data(), uint32_t(package.size()));
        SubstanceChannelDescriptor identity = {};
        // Each channel takes the same channel of output 100 over the range 0 to 1, so colours pass
        // through unchanged.
        for (int i = 0; i < 4; ++i)
            identity.entries[i] = {100, i, 0.0f, 1.0f};
        substanceLinkerHandleSetOutputFormat(linker, &rgba, kSubstanceFormatRGBA8, 0, 2, &identity);
        substanceLinkerHandleSetOutputFormat(linker, &pvrtc, kSubstanceFormatPVRTC4, 1, 2, &identity);
        const uint8_t* data = nullptr;
        uint32_t count = 0;
        substanceLinkerHandleLink(linker, &data, &count);
        // Rounded up to whole 32-bit words: 10 bytes would take (10 + 3) / 4 = 3 words. Word
        // storage also gives the linked data its alignment, and as a member it lives as long as
        // the handle opened on it.
        linked.assign((count + 3) / 4, 0);
        std::memcpy(linked.data(), data, count);
        substanceContextInit(&engine);
        substanceHandleInit(&handle, engine, linked.data(), count, nullptr);
    }
    // Handles are released before the contexts they were made from. The rendered buffers go too,
    // so no GeneratedOutput may be used after its KitOutputs.
    ~KitOutputs()
    {
        for (uint8_t* buffer : buffers)
            delete[] buffer;
        substanceHandleRelease(handle);
        substanceContextRelease(engine);
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(context);
    }
    /// Output `uid` rendered with the colour input "tint" (index 0) at the size.
    GeneratedOutput Render(uint32_t uid, int width, int height, int mipCount, float r, float g, float b)
    {
        const float tint[4] = {r, g, b, 1.0f};
        EXPECT_EQ(kSubstanceOK, substanceHandleSetInputValue(handle, 0, tint));
        uint32_t size = 0;
        // The engine tells the byte size first, so the buffer fits the format and mip chain
        // exactly. A mip count of 0 asks for the full chain.
        EXPECT_EQ(kSubstanceOK, substanceHandleGetOutputSize(handle, uid, width, height, mipCount, &size));
        // Kept in the list because GeneratedOutput only points at the pixels. Several outputs can
        // be alive at once.
        buffers.push_back(new uint8_t[size]);
        EXPECT_EQ(kSubstanceOK, substanceHandleRenderOutput(handle, uid, width, height, mipCount, buffers.back(), size));
        GeneratedOutput output;
        output.buffer = buffers.back();
        output.width = uint16_t(width);
        output.height = uint16_t(height);
        output.mipCount = uint8_t(mipCount);
        return output;
    }

    std::vector<uint8_t> package;
    std::vector<uint32_t> linked;
    std::vector<uint8_t*> buffers;
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    SubstanceContext* engine = nullptr;
    SubstanceHandle* handle = nullptr;
    // The UIDs the linker hands out for the two formats of output 100, used as the first argument
    // of Render.
    uint32_t rgba = 0, pvrtc = 0;
};

class ProceduralTextureGLES20Test : public GLES20DeviceTest {
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // A fatal assertion in the base only leaves the base's own SetUp, so this has to stop here
        // by itself.
        if (HasFatalFailure())
            return;
        EnsureProceduralTestClasses();
        // The base fixture's device is given up in favour of the recording one. The target is then
        // bound again and the view set for the new device, as it starts without them.
        m_Device.reset();
        m_Target.Bind();
        m_Recording = new UploadRecordingGLES20();
        ResetDeviceView(*m_Recording, kWidth, kHeight);
        SetGfxDevice(m_Recording);
    }
    void TearDown() override
    {
        // Tests install queues that are locals of their bodies, so the slot is emptied before any
        // destroyed object could report to one.
        SetProceduralQueue(nullptr);
        // Goes backwards, so materials made after their textures are destroyed first. Looking up
        // by ID skips objects a test destroyed itself and makes a repeated ID harmless: the second
        // lookup finds nothing.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            if (Object* live = InstanceIDMap::Lookup(*object))
                DestroySingleObject(live);
        m_Objects.clear();
        m_Manager.reset();
        if (!m_Folder.empty()) {
            // Leaves the folder before deleting it. The name is empty, and the step skipped, when
            // a test never called StartPersistence.
            ClearCurrentDirectory();
            DeleteFileOrDirectory(m_Folder);
        }
        // Comes after the objects, whose textures still need the device to delete their device
        // copies.
        SetGfxDevice(nullptr);
        GLES20DeviceTest::TearDown();
    }
    template <class T>
    T& Make(const char* name, int32_t instanceID = 0)
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, instanceID, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        object->SetName(name);
        // Keeps the ID and not the pointer, because a test may destroy the object and read it
        // again from a file under the same ID.
        m_Objects.push_back(object->GetInstanceID());
        return *object;
    }
    ProceduralTexture& MakeTexture(int format)
    {
        ProceduralTexture& texture = Make<ProceduralTexture>("output");
        texture.SetFormat(format);
        // Derives the texture format from the procedural one. With format 0 it picks PVRTC, as the
        // PVRTC test asserts, and with 1 it gives the 32-bit outputs.
        texture.ChooseTextureFormat();
        return texture;
    }
    /// An output of package UID `uid`, taking its alpha from its fourth channel.
    ProceduralTexture& MakeOutput(uint32_t uid)
    {
        ProceduralTexture& texture = MakeTexture(1);
        texture.SetSubstanceTextureUID(uint64_t(uid) << 32);
        texture.SetAlphaSourceIsGrayscale(false);
        return texture;
    }
    /// A material of the package's prototype with the one output, of loading behaviour 1 (linked
    /// and generated at load), its size exponents as given.
    ProceduralMaterial& MakeLinkedAtLoad(const char* name, SubstanceArchive& package, const char* prototype,
                                         ProceduralTexture& output, int width, int height)
    {
        ProceduralMaterial& material = Make<ProceduralMaterial>(name);
        material.SetSubstancePackageReference(PPtr<SubstanceArchive>(&package));
        material.SetPrototypeName(prototype);
        // Exponents of two again: 3 and 2 give 8x4 texels.
        material.SetSize(width, height);
        material.SetLoadingBehavior(1);
        material.GetTextureReferences().push_back(PPtr<ProceduralTexture>(&output));
        return material;
    }
    /// Level 0 of the texture as RGBA bytes, read through a framebuffer.
    std::vector<uint8_t> ReadTexels(const Texture& texture, int width, int height)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               m_Recording->GetNativeTextureName(texture.GetTextureID()), 0);
        // Reading from an incomplete framebuffer yields an error and no pixels, so this failure
        // would explain a wrong colour that follows.
        EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        std::vector<uint8_t> texels(size_t(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glDeleteFramebuffers(1, &framebuffer);
        m_Target.Bind();
        // The GL calls above went past the device, whose cached state no longer matches. Without
        // this it could skip a binding it believes to be in place.
        m_Recording->InvalidateState();
        return texels;
    }
    static std::vector<uint8_t> Solid(int texels, std::vector<uint8_t> rgba)
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < texels; ++i)
            bytes.insert(bytes.end(), rgba.begin(), rgba.end());
        return bytes;
    }
    /// A data folder of the test's own with a persistent manager of its own.
    void StartPersistence()
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/orvel-procedural-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        // Stored only after the folder exists, so the tear-down deletes nothing that was not
        // created here.
        m_Folder = pattern;
        SetCurrentDirectory(m_Folder);
        m_Manager.reset(new PathNamePersistentManager(2));
    }

    UploadRecordingGLES20* m_Recording = nullptr;
    std::vector<int32_t> m_Objects;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    std::string m_Folder;
};

const std::vector<uint8_t> kBlue = {0, 0, 255, 255};

TEST_P(ProceduralTextureGLES20Test, BakedDataUploadsOnceAndIsReadAgainFromItsFile)
{
    StartPersistence();
    // The object is created under the ID that belongs to local ID 1 of this file, so writing and
    // reading back refer to the same entry.
    const int32_t id = m_Manager->InstanceIDForPathAndLocalID("procedural.assets", 1);
    ProceduralTexture& written = Make<ProceduralTexture>("baked", id);
    written.SetIsPersistent(true);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // Gives 3, 10, 17 and so on. As 7 is odd, the 64 bytes all differ even after wrapping at 256,
    // so a shifted row or swapped channel shows up.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + 3);
    written.SetBakedData(pixels, TextureParameters{4, 4, 1, kTexFormatRGBA32});
    dynamic_array<Object*> objects;
    objects.push_back(&written);
    ASSERT_TRUE(m_Manager->WriteFile("procedural.assets", objects));
    // As a new process would: the written object goes with its manager.
    m_Manager.reset();
    DestroySingleObject(&written);
    // Forgets uploads made so far, so that the counts below start with the read from the file.
    m_Recording->uploads.clear();
    m_Manager.reset(new PathNamePersistentManager(2));
    const int32_t loadedID = m_Manager->InstanceIDForPathAndLocalID("procedural.assets", 1);
    m_Objects.push_back(loadedID);

    // Reading also wakes the object, which uploads the baked data without any further call.
    ProceduralTexture* texture = dynamic_cast<ProceduralTexture*>(m_Manager->ReadObject(loadedID));
    ASSERT_NE(nullptr, texture);
    ASSERT_EQ(1u, m_Recording->uploads.size());
    EXPECT_EQ(uint32_t(kTextureUploadReplace), m_Recording->uploads[0].flags);
    EXPECT_EQ(pixels, ReadTexels(*texture, 4, 4));
    // The pixels are dropped from memory after the upload, since the file can supply them again.
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(int(ProceduralTexture::kUploadBaked), texture->GetUploadState());
    EXPECT_EQ(4, texture->GetDataWidth());
    EXPECT_FALSE(texture->HasMipMap());

    texture->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_EQ(1u, m_Recording->uploads.size()) << "uploaded once";

    // Takes the texture off the device and resets the state. With no pixels in memory, the next
    // upload has to go back to the file.
    texture->UnloadFromGfxDevice(false);
    EXPECT_EQ(int(ProceduralTexture::kUploadNothing), texture->GetUploadState());
    texture->UploadToGfxDevice();
    ASSERT_EQ(2u, m_Recording->uploads.size()) << "read again from the file";
    EXPECT_EQ(pixels, ReadTexels(*texture, 4, 4));
    EXPECT_TRUE(texture->GetBakedData().empty());
}

TEST_P(ProceduralTextureGLES20Test, WithoutBakedDataOrWithShortBakedDataTheOpaqueBluePlaceholderShows)
{
    ProceduralTexture& plain = MakeTexture(1);
    plain.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(int(ProceduralTexture::kUploadPlaceholder), plain.GetUploadState());
    EXPECT_EQ(kBlue, ReadTexels(plain, 1, 1));

    struct Case {
        const char* what;
        // A 4x4 RGBA32 level takes 64 bytes and three levels 64 + 16 + 4 = 84, so 64 bytes are too
        // few for the first case and 63 miss a single level by one byte. The third case has bytes
        // to spare, but a 4x4 texture has only three levels (4, 2, 1), not nine.
        size_t bytes;
        TextureParameters parameters;
    } cases[] = {
        {"a mip chain longer than the data", 64, {4, 4, 3, kTexFormatRGBA32}},
        {"a level larger than the data", 63, {4, 4, 1, kTexFormatRGBA32}},
        {"more levels than the size has", 4096, {4, 4, 9, kTexFormatRGBA32}},
        {"an unknown format", 64, {4, 4, 1, 999}},
        {"a negative height", 64, {4, -4, 1, kTexFormatRGBA32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProceduralTexture& texture = MakeTexture(1);
        texture.SetBakedData(std::vector<uint8_t>(c.bytes, 0x77), c.parameters);
        LogCapture errors;
        texture.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        // Each bad case is reported exactly once.
        EXPECT_EQ(1u, errors.Count());
        EXPECT_EQ(int(ProceduralTexture::kUploadPlaceholder), texture.GetUploadState());
        EXPECT_EQ(kBlue, ReadTexels(texture, 1, 1));
        EXPECT_EQ(c.bytes, texture.GetBakedData().size()) << "nothing stored is lost";
    }
}

TEST_P(ProceduralTextureGLES20Test, GeneratedOutputsUpdateInPlaceUntilTheirSizeChanges)
{
    KitOutputs kit;
    ProceduralMaterial& material = Make<ProceduralMaterial>("owner");
    // With this flag the owner has each 32-bit output copied into the texture's baked data, which
    // the end of the loop checks.
    material.SetFlags(kProceduralFlagKeepBakedData);
    ProceduralTexture& texture = MakeTexture(1);
    texture.SetOwnerMaterial(&material);
    // Puts the placeholder on the device first, so even the first output has a texture to replace
    // and the count of deletions rises by one.
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    m_Recording->uploads.clear();

    // Flags of 0 mean an update in place, expected when the size and levels equal the previous
    // step. A mip count of 0 asks for the full chain: 256 halves down to 1 in 9 levels, whatever
    // the shorter side of 64.
    const struct {
        int width, height, mipCount;
        float r, g, b;
        uint32_t flags;
        int levels;
    } steps[] = {
        {4, 4, 1, 1, 0, 0, kTextureUploadReplace, 1},
        {4, 4, 1, 0, 1, 0, 0, 1},
        {8, 4, 1, 0, 0, 1, kTextureUploadReplace, 1},
        {256, 64, 0, 1, 1, 0, kTextureUploadReplace, 9},
        {256, 64, 0, 1, 0, 1, 0, 9},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height) + " " + std::to_string(step.g));
        const int deletes = m_Recording->deletes;
        m_Recording->uploads.clear();
        CountCalls();
        GeneratedOutput output = kit.Render(kit.rgba, step.width, step.height, step.mipCount, step.r, step.g, step.b);
        texture.UploadGeneratedOutput(output);
        ASSERT_EQ(1u, m_Recording->uploads.size());
        EXPECT_EQ(step.flags, m_Recording->uploads[0].flags);
        EXPECT_EQ(step.levels, m_Recording->uploads[0].mipCount);
        EXPECT_EQ(step.flags != 0 ? deletes + 1 : deletes, m_Recording->deletes);
        EXPECT_EQ(size_t(step.levels), GetGLESCallCounts().textureUploads.size()) << "levels given to GL";
        // Puts the plain GL functions back before ReadTexels issues calls of its own.
        GetGLESStateFunctions() = m_SavedFunctions;
        const std::vector<uint8_t> color = {uint8_t(step.r * 255), uint8_t(step.g * 255), uint8_t(step.b * 255), 255};
        EXPECT_EQ(Solid(step.width * step.height, color), ReadTexels(texture, step.width, step.height));
        EXPECT_EQ(int(ProceduralTexture::kUploadGenerated), texture.GetUploadState());
        EXPECT_EQ(step.levels, texture.GetLastUpload().mipLevels);
        // The owner keeps the first level of 32-bit outputs.
        EXPECT_EQ(Solid(step.width * step.height, color), texture.GetBakedData());
        EXPECT_EQ(step.levels, texture.GetBakedParameters().mipLevels);
    }
}

TEST_P(ProceduralTextureGLES20Test, APVRTCOutputReadsBackItsColour)
{
    KitOutputs kit;
    ProceduralTexture& texture = MakeTexture(0);
    ASSERT_EQ(int(kTexFormatPVRTC_RGBA4), texture.GetTextureFormat());
    LogCapture decompressing;
    GeneratedOutput output = kit.Render(kit.pvrtc, 16, 16, 1, 1, 0, 1);
    texture.UploadGeneratedOutput(output);
    ASSERT_EQ(1u, m_Recording->uploads.size());
    EXPECT_EQ(int(kTexFormatPVRTC_RGBA4), m_Recording->uploads[0].format);
    EXPECT_EQ(Solid(16 * 16, {255, 0, 255, 255}), ReadTexels(texture, 16, 16));
}

TEST_P(ProceduralTextureGLES20Test, ReloadingAllTexturesResetsGeneratedOnesAndRebuildsTheirMaterials)
{
    KitOutputs kit;
    // A recording queue turns rebuild requests into text and generates nothing, so each new output
    // has to be uploaded by hand below.
    RecordingProceduralQueue queue;
    SetProceduralQueue(&queue);
    ProceduralTexture& texture = MakeTexture(1);
    ProceduralMaterial& material = Make<ProceduralMaterial>("Bark");
    material.GetTextureReferences().push_back(PPtr<ProceduralTexture>(&texture));
    material.SetLoadingBehavior(3);
    material.SetupTextures(false);
    GeneratedOutput output = kit.Render(kit.rgba, 4, 4, 1, 1, 0, 0);
    texture.UploadGeneratedOutput(output);
    queue.calls.clear();

    Texture::ReloadAll(false, true, false);
    // A width of 0 matches no real output, so the next upload cannot pass for an update in place.
    EXPECT_EQ(0, texture.GetLastUpload().width) << "reset, so that the next output re-creates it";
    EXPECT_EQ(60, texture.GetLastUpload().textureFormat);
    EXPECT_EQ((std::vector<std::string>{"WaitForLoadedMaterials", "WaitForLoadedMaterials"}), queue.calls)
        << "loading behaviour 3 uploads again instead of rebuilding";

    // Brings the texture back to the generated state, so that the second reload has something to
    // reset.
    texture.UploadGeneratedOutput(output);
    material.SetLoadingBehavior(1);
    queue.calls.clear();
    // With behaviour 1 the material is asked to generate again, and the request falls between the
    // two waits.
    Texture::ReloadAll(false, true, false);
    EXPECT_EQ((std::vector<std::string>{"WaitForLoadedMaterials", "RequestGeneration Bark", "WaitForLoadedMaterials"}),
              queue.calls);

    // Unloading and uploading every texture (a device reset) takes the generated texture off the
    // device: its material rebuilds it, and the new output is uploaded afresh.
    texture.UploadGeneratedOutput(output);
    queue.calls.clear();
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ((std::vector<std::string>{"WaitForLoadedMaterials", "RequestGeneration Bark", "WaitForLoadedMaterials"}),
              queue.calls);
    EXPECT_EQ(0, texture.GetLastUpload().width);
    // The device copy is gone and the recorded width is 0, so this output creates the texture
    // anew.
    texture.UploadGeneratedOutput(output);
    EXPECT_EQ(Solid(4 * 4, {255, 0, 0, 255}), ReadTexels(texture, 4, 4));
}

/// Within a few steps of each channel: the block formats quantize.
::testing::AssertionResult NearColor(const std::vector<uint8_t>& texels, size_t texel, std::vector<uint8_t> rgba,
                                     int tolerance)
{
    // The tolerance is inclusive: for an expected 255 with 24, a channel of 231 passes and 230
    // fails. A texel past the end of the data makes at() throw instead of reading stray memory.
    for (int c = 0; c < 4; ++c)
        if (std::abs(int(texels.at(texel * 4 + size_t(c))) - int(rgba[size_t(c)])) > tolerance)
            return ::testing::AssertionFailure()
                   << "texel " << texel << " is " << int(texels[texel * 4]) << "," << int(texels[texel * 4 + 1]) << ","
                   << int(texels[texel * 4 + 2]) << "," << int(texels[texel * 4 + 3]);
    return ::testing::AssertionSuccess();
}

TEST_P(ProceduralTextureGLES20Test, EveryTextureFormatOfTheKitShowsItsGeneratedGradient)
{
    // Output 101 of "wood" runs from "tint" (red) at the left edge to "edge" (blue) at the right.
    const int kFormats[] = {kTexFormatRGBA32, kTexFormatDXT1, kTexFormatDXT5, kTexFormatETC1_RGB};
    for (int format : kFormats) {
        SCOPED_TRACE(testing::Message() << "texture format " << format);
        // A new queue for each format, so nothing pending or finished carries over to the next.
        ThreadedProceduralQueue queue;
        ASSERT_TRUE(queue.IsValid());
        SetProceduralQueue(&queue);
        SubstanceArchive& package = Make<SubstanceArchive>("package");
        package.SetPackageBytes(TestPackage());
        ProceduralTexture& texture = MakeOutput(101);
        // Overrides the format MakeOutput chose, before the load below links the output for it.
        texture.SetTextureFormat(format);
        ProceduralMaterial& material = MakeLinkedAtLoad("Gradient", package, "wood", texture, 3, 2);
        // Behaviour 1 makes this call queue the link and the generation, so no request is made by
        // hand.
        material.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        LogCapture log;
        queue.ProcessWork();
        queue.Update(false);
        // Nothing may be logged on the way, and the first message is printed if something was.
        EXPECT_EQ(0u, log.Count()) << (log.Count() != 0 ? log.GetMessages()[0] : "");
        EXPECT_TRUE(queue.IsIdle());
        ASSERT_EQ(int(ProceduralTexture::kUploadGenerated), texture.GetUploadState());
        const UploadRecordingGLES20::Upload& upload = m_Recording->uploads.back();
        EXPECT_EQ(format, upload.format);
        EXPECT_EQ(8, texture.GetDataWidth());
        // Compressed levels the device samples natively cannot be read through a framebuffer:
        // the uploaded bytes are decoded instead.
        std::vector<uint8_t> texels = upload.level0;
        if (format != kTexFormatRGBA32) {
            // Room for 8 * 4 texels of 4 bytes, 128 in all, in the layout the colour checks
            // expect.
            texels.assign(8 * 4 * 4, 0);
            ASSERT_TRUE(DecodeCompressedImage(format, 8, 4, upload.level0.data(), 8, 4, texels.data()));
        }
        for (int y = 0; y < 4; ++y) {
            // Rows are 8 texels long, so y * 8 is the left edge and y * 8 + 7 the right one.
            EXPECT_TRUE(NearColor(texels, size_t(y * 8), {255, 0, 0, 255}, 24));
            EXPECT_TRUE(NearColor(texels, size_t(y * 8 + 7), {0, 0, 255, 255}, 24));
        }
        // The middle of the gradient: the block formats carry more than one colour per block (ETC1
        // one per half block, lightened or darkened).
        EXPECT_TRUE(NearColor(texels, 3, {146, 0, 109, 255}, 40));
        // The queue ends with this round of the loop, so the slot must not keep pointing at it.
        SetProceduralQueue(nullptr);
    }
}

TEST_P(ProceduralTextureGLES20Test, AnImageInputReachesTheKitAndShowsInTheGeneratedOutput)
{
    // Graph "photo" (TestImagePackage): output 300 shows the image of input "photo".
    SubstanceArchive& package = Make<SubstanceArchive>("package");
    package.SetPackageBytes(TestImagePackage());

    Texture2D& picture = Make<Texture2D>("picture");
    ASSERT_TRUE(picture.InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    // Red and green in the first row, blue and half-transparent white in the second, so position,
    // channel order and alpha can all be told apart.
    const uint8_t quarters[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::memcpy(picture.GetRawImageData(), quarters, sizeof(quarters));

    ThreadedProceduralQueue queue;
    SetProceduralQueue(&queue);
    ProceduralTexture& texture = MakeOutput(300);
    // Exponents 2 and 2 give a 4x4 output, twice the picture's size, so each source texel covers a
    // 2x2 corner.
    ProceduralMaterial& material = MakeLinkedAtLoad("Photo", package, "photo", texture, 2, 2);
    SubstanceInput input;
    input.name = "photo";
    input.type = kSubstanceInputTypeTexture;
    input.internalType = kSubstanceInputImage;
    input.internalIdentifier = 30;
    input.value.texture = PPtr<Texture2D>(&picture);
    material.GetInputs().push_back(input);
    material.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    ASSERT_EQ(1u, material.GetImageInputs().size());
    EXPECT_EQ(2u, material.GetImageInputs()[0].description.width) << "copied on the main thread";

    queue.ProcessWork();
    queue.Update(false);
    ASSERT_EQ(int(ProceduralTexture::kUploadGenerated), texture.GetUploadState());
    const std::vector<uint8_t> texels = ReadTexels(texture, 4, 4);
    // Texels 0, 3, 12 and 15 are the four corners of the 4x4 output. The tolerance is 0, because
    // RGBA32 loses nothing.
    EXPECT_TRUE(NearColor(texels, 0, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(NearColor(texels, 3, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(NearColor(texels, 12, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(NearColor(texels, 15, {255, 255, 255, 128}, 0));

    // A new image for the input: copied at once, and shown by the next generation.
    Texture2D& dark = Make<Texture2D>("dark");
    ASSERT_TRUE(dark.InitTexture(1, 1, kTexFormatRGBA32, 0, 1, 0));
    const uint8_t grey[4] = {40, 40, 40, 255};
    std::memcpy(dark.GetRawImageData(), grey, 4);
    SubstanceInputValue value;
    value.texture = dark.GetInstanceID();
    material.SetInputValue("photo", value);
    // SetInputValue alone does not ask for a new output, so the rebuild is requested separately.
    material.RequestRebuild();
    queue.ProcessWork();
    queue.Update(false);
    // The source is a single grey texel, so any position will do; 10 lies inside the output.
    EXPECT_TRUE(NearColor(ReadTexels(texture, 4, 4), 10, {40, 40, 40, 255}, 0));

    // A texture without pixels renders the input white, with a warning naming it.
    dark.SetIsReadable(false);
    // Never given a size or pixels, which makes it the unusable image of this step.
    Texture2D& empty = Make<Texture2D>("empty");
    value.texture = empty.GetInstanceID();
    LogCapture log;
    material.SetInputValue("photo", value);
    // The warning comes from SetInputValue itself, when the image is copied, not from the later
    // generation.
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("'empty'"));
    material.RequestRebuild();
    queue.ProcessWork();
    queue.Update(false);
    EXPECT_TRUE(NearColor(ReadTexels(texture, 4, 4), 5, {255, 255, 255, 255}, 0));
    // The queue is a local of this test and is destroyed before the tear-down runs, so the slot is
    // emptied here.
    SetProceduralQueue(nullptr);
}

// Parameterised tests run only when instantiated. The single value 2 runs each of them once.
INSTANTIATE_TEST_SUITE_P(Api, ProceduralTextureGLES20Test, ::testing::Values(2));

} // namespace
