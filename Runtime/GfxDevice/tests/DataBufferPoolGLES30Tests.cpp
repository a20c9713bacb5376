// The data-buffer pool of the OpenGL ES 3.0 device on Mesa: busy buffers wait two frame changes,
// reuse within [size, 2 x size) of the binding, the smallest eligible first, idle buffers deleted
// by age and size, first uploads of the whole buffer, invalid bindings, and the names of buffers
// that go while no context of theirs is current.
#include "GLES30DeviceFixture.h"

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class DataBufferPoolGLES30Test : public GLES30DeviceTest {
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        // Buffers made now have been idle for two frames already: released, they are free.
        while (Pool().GetFrameNumber() < 2)
            Pool().NextFrame();
    }
    static DataBufferPoolGLES30& Pool() { return DataBufferPoolGLES30::Get(); }
    /// A buffer of the size put into the free map of its binding.
    static DataBufferGLES30* MakeFree(int size, DataBufferBinding binding = kDataBufferVertexStatic)
    {
        DataBufferGLES30* buffer = Pool().Acquire(size, binding);
        EXPECT_FALSE(buffer->IsBusy());
        buffer->Release();
        return buffer;
    }
    /// Advances the pool to the next frame number that is a multiple of ten.
    static void AdvanceToMultipleOfTen()
    {
        do
            Pool().NextFrame();
        while (Pool().GetFrameNumber() % 10 != 0);
    }
};

TEST_P(DataBufferPoolGLES30Test, ABufferUsedThisFrameIsReusableOnlyAfterTheSecondFrameChange)
{
    DataBufferGLES30* buffer = Pool().Acquire(256, kDataBufferVertexDynamic);
    buffer->MarkUsed();
    buffer->Release();
    EXPECT_EQ(1, Pool().GetPendingCount());
    EXPECT_EQ(0, Pool().GetFreeCount(kDataBufferVertexDynamic));
    EXPECT_NE(buffer, Pool().Acquire(256, kDataBufferVertexDynamic)) << "pending buffers are not handed out";
    Pool().NextFrame();
    EXPECT_EQ(1, Pool().GetPendingCount()) << "one frame later the GPU may still read it";
    Pool().NextFrame();
    EXPECT_EQ(0, Pool().GetPendingCount());
    EXPECT_EQ(1, Pool().GetFreeCount(kDataBufferVertexDynamic));
    EXPECT_EQ(buffer, Pool().Acquire(256, kDataBufferVertexDynamic));
    buffer->Release();
}

TEST_P(DataBufferPoolGLES30Test, ARequestGetsTheSmallestFreeBufferOfItsBindingBelowTwiceItsSize)
{
    const struct {
        int request;
        bool reused;
    } cases[] = {{600, true}, {1000, true}, {400, false}, {500, false}, {1001, false}};
    for (const auto& c : cases) {
        DataBufferGLES30* thousand = MakeFree(1000);
        DataBufferGLES30* got = Pool().Acquire(c.request, kDataBufferVertexStatic);
        EXPECT_EQ(c.reused, got == thousand) << c.request;
        if (got != thousand) {
            EXPECT_EQ(c.request, got->GetSize()) << "a new buffer of the size asked for";
        }
        got->Release();
        Pool().DeleteAll();
    }

    DataBufferGLES30* seven = MakeFree(700);
    DataBufferGLES30* nine = MakeFree(900);
    MakeFree(700, kDataBufferIndexStatic);
    EXPECT_EQ(seven, Pool().Acquire(500, kDataBufferVertexStatic));
    EXPECT_EQ(nine, Pool().Acquire(500, kDataBufferVertexStatic));
    seven->Release();
    nine->Release();
}

TEST_P(DataBufferPoolGLES30Test, IdleBuffersAreDeletedEveryTenthFrameOnceAgeAndSizeWeightReach59)
{
    AdvanceToMultipleOfTen();
    const uint32_t start = Pool().GetFrameNumber();
    // 6000 bytes weigh one frame; an empty buffer none; 300000 bytes or more weigh 50.
    DataBufferGLES30* small = Pool().Acquire(6000, kDataBufferVertexStatic);
    DataBufferGLES30* large = Pool().Acquire(300000, kDataBufferIndexDynamic);
    small->AllocateStorage(6000);
    large->AllocateStorage(300000);
    const GLuint smallName = small->GetName();
    for (DataBufferGLES30* buffer : {small, large}) {
        buffer->MarkUsed();
        buffer->Release();
    }
    while (Pool().GetFrameNumber() < start + 10)
        Pool().NextFrame();
    EXPECT_EQ(0, Pool().GetFreeCount(kDataBufferIndexDynamic)) << "age 10 + weight 50";
    EXPECT_EQ(1, Pool().GetFreeCount(kDataBufferVertexStatic)) << "age 10 + weight 1";
    while (Pool().GetFrameNumber() < start + 50)
        Pool().NextFrame();
    EXPECT_EQ(1, Pool().GetFreeCount(kDataBufferVertexStatic)) << "age 50 + weight 1";
    EXPECT_TRUE(glIsBuffer(smallName));
    while (Pool().GetFrameNumber() < start + 60)
        Pool().NextFrame();
    EXPECT_EQ(0, Pool().GetFreeCount(kDataBufferVertexStatic)) << "age 60 + weight 1";
    EXPECT_FALSE(glIsBuffer(smallName)) << "deleted in GL";
}

TEST_P(DataBufferPoolGLES30Test, UploadingTheWholeBufferFirstSpecifiesItOnceWithTheData)
{
    const std::vector<uint8_t> bytes(64, 7);
    DataBufferGLES30* buffer = Pool().Acquire(64, kDataBufferVertexStatic);
    CountCalls();
    buffer->Upload(0, 64, bytes.data());
    EXPECT_EQ(1, GetGLESCallCounts().bufferData);
    EXPECT_EQ(0, GetGLESCallCounts().bufferSubData);
    EXPECT_TRUE(buffer->HasStorage());
    // A part of a buffer without storage: the whole size first, then the range.
    DataBufferGLES30* other = Pool().Acquire(128, kDataBufferVertexStatic);
    other->Upload(64, 64, bytes.data());
    EXPECT_EQ(2, GetGLESCallCounts().bufferData);
    EXPECT_EQ(1, GetGLESCallCounts().bufferSubData);
    EXPECT_EQ(128, other->GetSize());
    StopCounting();
    buffer->Release();
    other->Release();
}

TEST_P(DataBufferPoolGLES30Test, AnInvalidBindingPrintsBothErrorsAndGetsTheCopyTarget)
{
    ConsoleCapture console;
    DataBufferGLES30* buffer = Pool().Acquire(16, DataBufferBinding(7));
    EXPECT_NE(std::string::npos, console.Get().find("ERROR: Invalid DataBufferGLES30 binding: 7"));
    EXPECT_NE(std::string::npos, console.Get().find("ERROR: Invalid DataBufferGLES30 usage: 7"));
    EXPECT_EQ(GLenum(GL_COPY_WRITE_BUFFER), buffer->GetTarget());
    EXPECT_EQ(GLenum(GL_DYNAMIC_DRAW), buffer->GetUsage());
    EXPECT_NE(0u, buffer->GetName());
    buffer->Release();
}

TEST_P(DataBufferPoolGLES30Test, ABufferGoneWithoutItsContextCurrentHasItsNameDeletedAtTheNextCurrentFrame)
{
    // Made with the test's context current, storage specified: glIsBuffer holds while the name lives.
    DataBufferGLES30* buffer = Pool().Acquire(64, kDataBufferVertexStatic);
    buffer->AllocateStorage(64);
    const GLuint name = buffer->GetName();
    ASSERT_TRUE(glIsBuffer(name));

    EAGLContext::SetCurrentContext(nullptr);
    ORVEL_DELETE(buffer, kMemGfxDevice);
    EAGLContext::SetCurrentContext(m_Context.get());
    EXPECT_TRUE(glIsBuffer(name)) << "no GL call could be made without a context";
    EXPECT_EQ(1, Pool().GetQueuedNameCount());

    // A context of another sharegroup current at the frame change does not delete it there.
    std::unique_ptr<EAGLContext> other(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
    ASSERT_NE(nullptr, other);
    EAGLContext::SetCurrentContext(other.get());
    Pool().NextFrame();
    EXPECT_EQ(1, Pool().GetQueuedNameCount());
    EAGLContext::SetCurrentContext(m_Context.get());
    Pool().NextFrame();
    EXPECT_EQ(0, Pool().GetQueuedNameCount());
    EXPECT_FALSE(glIsBuffer(name)) << "deleted at the first frame its own context is current";
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // A name whose sharegroup is gone is dropped: its context took it along.
    std::unique_ptr<EAGLContext> shortLived(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
    EAGLContext::SetCurrentContext(shortLived.get());
    DataBufferGLES30* orphan = Pool().Acquire(64, kDataBufferVertexStatic);
    EAGLContext::SetCurrentContext(m_Context.get());
    ORVEL_DELETE(orphan, kMemGfxDevice);
    EXPECT_EQ(1, Pool().GetQueuedNameCount());
    shortLived.reset();
    Pool().NextFrame();
    EXPECT_EQ(0, Pool().GetQueuedNameCount());
    m_Device->InvalidateState();
}

INSTANTIATE_TEST_SUITE_P(Api, DataBufferPoolGLES30Test, ::testing::Values(3));
}
