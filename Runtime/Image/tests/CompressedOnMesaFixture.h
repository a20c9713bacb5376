// Test support: a compressed level decoded by Mesa on OpenGL ES 3 (upload, draw into RGBA8, read
// back) beside the software decoder's result of the same level.
#pragma once

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
// Turns the same compressed bytes into RGBA8 pixels by two routes and compares them: Decode runs
// the software decoder, while DecodeOnGL uploads the bytes as a texture and copies it texel by
// texel through a shader into a framebuffer. ExpectSameAsGL drives both and reports texels that
// differ. The GL route needs the current context and the linked program that SetUp leaves in the
// fixture, so it belongs inside TEST_F bodies; Decode and Pixel need neither.
typedef std::vector<uint8_t> Bytes;

// The destination starts as 0xEE, so texels the decoder leaves alone stand out as 238 in all four
// channels. A refusal is recorded without stopping, and the caller then gets the buffer as it is.
Bytes Decode(int format, int width, int height, const Bytes& src, int dstWidth, int dstHeight)
{
    Bytes dst(size_t(dstWidth * dstHeight * 4), 0xEE);
    EXPECT_TRUE(DecodeCompressedImage(format, width, height, src.data(), dstWidth, dstHeight, dst.data()));
    return dst;
}

// width is the row length of image in pixels, and x, y must lie inside the image. For width 4,
// pixel (2, 1) starts at byte (1 x 4 + 2) x 4 = 24.
Bytes Pixel(const Bytes& image, int width, int x, int y)
{
    return Bytes(&image[size_t((y * width + x) * 4)], &image[size_t((y * width + x) * 4 + 4)]);
}
}

namespace {
const char kVertexShader[] =
    "#version 300 es\n"
    "in vec2 position;\n"
    "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
// gl_FragCoord holds pixel centres, so (2.5, 1.5) truncates to texel (2, 1), and texelFetch reads
// it without filtering. highp on the sampler matters because sampler2D is lowp by default in ES.
const char kFragmentShader[] =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform highp sampler2D image;\n"
    "out vec4 color;\n"
    "void main() { color = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }\n";

GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok) << source;
    return shader;
}

GLenum GLFormat(int format)
{
    switch (format) {
    case kTexFormatETC1_RGB:
    case kTexFormatETC2_RGB: return GL_COMPRESSED_RGB8_ETC2;
    case kTexFormatETC2_RGBA1: return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
    case kTexFormatDXT1: return GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    case kTexFormatDXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case kTexFormatDXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    case kTexFormatEAC_R: return GL_COMPRESSED_R11_EAC;
    case kTexFormatEAC_R_SIGNED: return GL_COMPRESSED_SIGNED_R11_EAC;
    case kTexFormatEAC_RG: return GL_COMPRESSED_RG11_EAC;
    case kTexFormatEAC_RG_SIGNED: return GL_COMPRESSED_SIGNED_RG11_EAC;
    // Takes ETC2_RGBA8 and also every format without a case above, so a format newly compared with
    // GL needs its own case.
    default: return GL_COMPRESSED_RGBA8_ETC2_EAC;
    }
}

class CompressedOnMesa : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        // The skip leaves SetUp early and the test body does not run, but TearDown still does,
        // which is why it tests m_Context.
        if (!m_Context || !EAGLContext::SetCurrentContext(m_Context.get()))
            GTEST_SKIP() << "no OpenGL ES 3 context";
        GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        m_Program = glCreateProgram();
        glAttachShader(m_Program, vs);
        glAttachShader(m_Program, fs);
        // Takes effect only at the next link, so it must precede glLinkProgram; DecodeOnGL feeds
        // its vertices to attribute 0.
        glBindAttribLocation(m_Program, 0, "position");
        glLinkProgram(m_Program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
        ASSERT_TRUE(linked);
    }
    void TearDown() override
    {
        if (m_Context) {
            // The program belongs to the context, so it is deleted while that context is still
            // current.
            glDeleteProgram(m_Program);
            EAGLContext::SetCurrentContext(nullptr);
        }
        m_Context.reset();
    }

    // Mesa's decode of the level, RGBA8 bottom row first as the decoder writes it.
    Bytes DecodeOnGL(int format, int width, int height, const Bytes& data)
    {
        while (glGetError() != GL_NO_ERROR) {
        }
        GLuint textures[2], framebuffer;
        glGenTextures(2, textures);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GLFormat(format), width, height, 0, GLsizei(data.size()),
                               data.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "upload";
        // The default minifying filter wants mipmaps; with level 0 alone the texture would be
        // incomplete and its texels could not be relied on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
        EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));

        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glUniform1i(glGetUniformLocation(m_Program, "image"), 0);
        // One triangle whose slanted edge passes through (1, 1) covers the whole clip square.
        const GLfloat triangle[] = {-1, -1, 3, -1, -1, 3};
        // With no buffer bound the attribute pointer is a client address, so triangle must live
        // until the draw.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLES, 0, 3);

        Bytes pixels(size_t(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << "read back";

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(2, textures);
        return pixels;
    }

    /// Every texel channel equal to Mesa's, or within `tolerance` of it (S3TC leaves the rounding
    /// of its interpolated colours to the implementation).
    void ExpectSameAsGL(int format, int width, int height, const Bytes& data, const std::string& what,
                        int tolerance = 0)
    {
        // The software decoder gets a bare pointer without a length, so data of the wrong size has
        // to stop here.
        ASSERT_EQ(size_t(ComputeTextureSize(width, height, format)), data.size());
        Bytes expected = DecodeOnGL(format, width, height, data);
        Bytes decoded = Decode(format, width, height, data, width, height);
        int mismatches = 0;
        for (int y = 0; y < height && mismatches < 5; ++y)
            for (int x = 0; x < width && mismatches < 5; ++x) {
                const Bytes e = Pixel(expected, width, x, y), d = Pixel(decoded, width, x, y);
                bool close = true;
                for (int c = 0; c < 4; ++c)
                    close = close && std::abs(int(e[c]) - int(d[c])) <= tolerance;
                if (close)
                    continue;
                ++mismatches;
                ADD_FAILURE() << what << " format " << format << " texel " << x << "," << y << ": GL " << int(e[0])
                              << " " << int(e[1]) << " " << int(e[2]) << " " << int(e[3]) << ", decoder "
                              << int(d[0]) << " " << int(d[1]) << " " << int(d[2]) << " " << int(d[3]);
            }
    }

    std::unique_ptr<EAGLContext> m_Context;
    GLuint m_Program = 0;
};
}

