// The uniform buffers of the OpenGL ES 3.0 device on Mesa.
#include "GLESTestContext.h"

#include "Runtime/Core/Memory/TrackedAllocation.h"
#include "Runtime/GfxDevice/GLES/ConstantBufferSetGLES.h"

#include <cstring>

class ConstantBufferSetGLESTest : public GLESContextTest {};

// Follows one set through registering, lookup, writing, committing and reset; the steps build on
// each other, so their order matters.
TEST_P(ConstantBufferSetGLESTest, OneBufferPerBlockAndSizeUploadedOnlyWhenChanged)
{
    ConstantBufferSetGLES set;
    set.SetConstantBufferInfo(5, 64);
    set.SetConstantBufferInfo(5, 64);
    EXPECT_EQ(1, set.Count());
    // Block 5 with another size is an entry of its own, while repeating the same size above added
    // none.
    set.SetConstantBufferInfo(5, 128);
    EXPECT_EQ(2, set.Count());
    EXPECT_EQ(-1, set.FindConstantBuffer(6, 0, 64));
    // The second argument is the binding point, which is why the GL queries below ask for index 3.
    const int index = set.FindConstantBuffer(5, 3, 64);
    ASSERT_EQ(0, index);
    TrackedAllocation entry;
    EXPECT_TRUE(GetTrackedAllocation(GLBufferMemoryKey(set.GetGLBuffer(index)), &entry));
    EXPECT_EQ(64u, entry.size);

    set.CommitBuffers();
    EXPECT_FALSE(set.IsDirty(index));
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 3, &bound);
    EXPECT_EQ(GLint(set.GetGLBuffer(index)), bound);

    // The block has not been written yet, so zeros count as unchanged only because its contents
    // start as zeros.
    const float zeros[4] = {};
    set.SetConstant(index, 16, zeros, sizeof(zeros));
    EXPECT_FALSE(set.IsDirty(index)) << "identical bytes upload nothing";
    const float value = 2.5f;
    set.SetConstant(index, 60, &value, 4);
    EXPECT_TRUE(set.IsDirty(index));
    // Bytes 62 to 77 are asked for, but the block ends at 64, so two bytes fit.
    set.SetConstant(index, 62, zeros, 16);  // cut at the end of the block
    glBindBufferBase(GL_UNIFORM_BUFFER, 3, 0);
    set.CommitBuffers();
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 3, &bound);
    EXPECT_EQ(GLint(set.GetGLBuffer(index)), bound) << "bound buffers are rebound at every commit";

    set.ResetBindings();
    // The name is read before Reset, which empties the set; it is needed afterwards to check that
    // the tracked allocation went too.
    const GLuint first = set.GetGLBuffer(index);
    set.Reset();
    EXPECT_EQ(0, set.Count());
    EXPECT_FALSE(GetTrackedAllocation(GLBufferMemoryKey(first), &entry));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

INSTANTIATE_TEST_SUITE_P(Api, ConstantBufferSetGLESTest, ::testing::Values(3));
