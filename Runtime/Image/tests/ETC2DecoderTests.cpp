// ETC2 decoding: hand-computed blocks of each mode and format, destination clipping, and a
// comparison with Mesa's own decode on OpenGL ES 3 (upload, draw into RGBA8, read back).
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/ETC2Decoder.h"
#include "Runtime/Image/TextureFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
typedef std::vector<uint8_t> Bytes;

// Individual mode: bases (5, 3, 9) and (A, C, 6), codewords 2 and 5, side by side, all index 0.
const uint8_t kIndividualBlock[8] = {0x5A, 0x3C, 0x96, 0x54, 0, 0, 0, 0};
// Punch-through with the opaque bit clear and every pixel index 2 (msb 1, lsb 0).
const uint8_t kTransparentBlock[8] = {0x5A, 0x3C, 0x96, 0x54, 0xFF, 0xFF, 0x00, 0x00};
// Differential red 31 + 3 overflows: T mode. Green overflow: H mode. Blue overflow: planar.
const uint8_t kTModeBlock[8] = {0xFB, 0x4A, 0x77, 0x9E, 0x12, 0x34, 0x56, 0x78};
const uint8_t kHModeBlock[8] = {0x40, 0xFB, 0x85, 0x6D, 0x9A, 0xBC, 0xDE, 0xF0};
const uint8_t kPlanarBlock[8] = {0x26, 0x48, 0xFB, 0xC9, 0x35, 0x7B, 0x2D, 0x81};
const uint8_t kDifferentialBlock[8] = {0x81, 0x46, 0xC2, 0x67, 0x0F, 0xF0, 0x33, 0xCC};
// EAC alpha: base 200, multiplier 0.
const uint8_t kFlatAlphaBlock[8] = {200, 0x0B, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};

Bytes Decode(int format, int width, int height, const Bytes& src, int dstWidth, int dstHeight)
{
    Bytes dst(size_t(dstWidth * dstHeight * 4), 0xEE);
    EXPECT_TRUE(DecodeCompressedImage(format, width, height, src.data(), dstWidth, dstHeight, dst.data()));
    return dst;
}

Bytes Pixel(const Bytes& image, int width, int x, int y)
{
    return Bytes(&image[size_t((y * width + x) * 4)], &image[size_t((y * width + x) * 4 + 4)]);
}
}

TEST(ETC2Decoder, IndividualModeBlock)
{
    Bytes image = Decode(kTexFormatETC2_RGB, 4, 4, Bytes(kIndividualBlock, kIndividualBlock + 8), 4, 4);
    // Left half: 0x55, 0x33, 0x99 + 9; right half: 0xAA, 0xCC, 0x66 + 24.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ((Bytes{94, 60, 162, 255}), Pixel(image, 4, 1, y));
        EXPECT_EQ((Bytes{194, 228, 126, 255}), Pixel(image, 4, 2, y));
    }
}

TEST(ETC2Decoder, TexelsRunDownColumnsWithinABlock)
{
    // Pixel index bit 1 (lsb) is texel 1: x 0, y 1. Modifier +b of codeword 2 is 29.
    Bytes block(kIndividualBlock, kIndividualBlock + 8);
    block[7] = 0x02;
    Bytes image = Decode(kTexFormatETC2_RGB, 4, 4, block, 4, 4);
    EXPECT_EQ((Bytes{0x55 + 29, 0x33 + 29, 0x99 + 29, 255}), Pixel(image, 4, 0, 1));
    EXPECT_EQ((Bytes{94, 60, 162, 255}), Pixel(image, 4, 1, 0));
}

TEST(ETC2Decoder, PunchThroughIndexTwoIsTransparentBlack)
{
    Bytes image = Decode(kTexFormatETC2_RGBA1, 4, 4, Bytes(kTransparentBlock, kTransparentBlock + 8), 4, 4);
    EXPECT_EQ(Bytes(64, 0), image);
}

TEST(ETC2Decoder, AlphaBlockWithMultiplierZeroGivesTheBase)
{
    Bytes src(kFlatAlphaBlock, kFlatAlphaBlock + 8);
    src.insert(src.end(), kIndividualBlock, kIndividualBlock + 8);
    Bytes image = Decode(kTexFormatETC2_RGBA8, 4, 4, src, 4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(200, image[size_t(i * 4 + 3)]) << i;
    EXPECT_EQ((Bytes{94, 60, 162, 200}), Pixel(image, 4, 0, 0));
}

// A 2 x 2 level fills a 4 x 4 destination from its one block, and only the corner of a 2 x 2 one.
TEST(ETC2Decoder, WritesOnlyInsideTheDestination)
{
    Bytes src(kDifferentialBlock, kDifferentialBlock + 8);
    Bytes full = Decode(kTexFormatETC2_RGB, 2, 2, src, 4, 4);
    for (size_t i = 3; i < full.size(); i += 4)
        EXPECT_EQ(255, full[i]);
    Bytes corner = Decode(kTexFormatETC2_RGB, 2, 2, src, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Pixel(full, 4, x, y), Pixel(corner, 2, x, y));
}

namespace {
const char kVertexShader[] =
    "#version 300 es\n"
    "in vec2 position;\n"
    "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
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
    case kTexFormatETC2_RGB: return GL_COMPRESSED_RGB8_ETC2;
    case kTexFormatETC2_RGBA1: return GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2;
    default: return GL_COMPRESSED_RGBA8_ETC2_EAC;
    }
}

class ETC2OnMesa : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Context.reset(EAGLContext::Create(kEAGLRenderingAPIOpenGLES3));
        if (!m_Context || !EAGLContext::SetCurrentContext(m_Context.get()))
            GTEST_SKIP() << "no OpenGL ES 3 context";
        GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        m_Program = glCreateProgram();
        glAttachShader(m_Program, vs);
        glAttachShader(m_Program, fs);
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
        const GLfloat triangle[] = {-1, -1, 3, -1, -1, 3};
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

    void ExpectSameAsGL(int format, int width, int height, const Bytes& data, const std::string& what)
    {
        ASSERT_EQ(size_t(ComputeTextureSize(width, height, format)), data.size());
        Bytes expected = DecodeOnGL(format, width, height, data);
        Bytes decoded = Decode(format, width, height, data, width, height);
        int mismatches = 0;
        for (int y = 0; y < height && mismatches < 5; ++y)
            for (int x = 0; x < width && mismatches < 5; ++x)
                if (Pixel(expected, width, x, y) != Pixel(decoded, width, x, y)) {
                    ++mismatches;
                    const Bytes e = Pixel(expected, width, x, y), d = Pixel(decoded, width, x, y);
                    ADD_FAILURE() << what << " format " << format << " texel " << x << "," << y << ": GL "
                                  << int(e[0]) << " " << int(e[1]) << " " << int(e[2]) << " " << int(e[3])
                                  << ", decoder " << int(d[0]) << " " << int(d[1]) << " " << int(d[2]) << " "
                                  << int(d[3]);
                }
    }

    std::unique_ptr<EAGLContext> m_Context;
    GLuint m_Program = 0;
};
}

TEST_F(ETC2OnMesa, HandBuiltBlocksOfEveryMode)
{
    const uint8_t* colorBlocks[] = {kIndividualBlock, kTransparentBlock, kTModeBlock,
                                    kHModeBlock,      kPlanarBlock,      kDifferentialBlock};
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8}) {
        Bytes image;
        for (const uint8_t* block : colorBlocks) {
            if (format == kTexFormatETC2_RGBA8)
                image.insert(image.end(), kFlatAlphaBlock, kFlatAlphaBlock + 8);
            image.insert(image.end(), block, block + 8);
        }
        // The punch-through variants of the same blocks with the opaque bit set.
        for (const uint8_t* block : colorBlocks) {
            Bytes opaque(block, block + 8);
            opaque[3] |= 2;
            if (format == kTexFormatETC2_RGBA8) {
                const uint8_t alpha[8] = {90, 0x53, 0x9C, 0x5A, 0x31, 0xE7, 0x0F, 0x42};
                image.insert(image.end(), alpha, alpha + 8);
            }
            image.insert(image.end(), opaque.begin(), opaque.end());
        }
        // Six blocks across, two block rows.
        ExpectSameAsGL(format, 24, 8, image, "hand-built blocks");
    }
}

TEST_F(ETC2OnMesa, RandomBlocksAndSizes)
{
    std::mt19937 random(1234);
    struct Size {
        int width, height;
    } sizes[] = {{64, 64}, {6, 6}, {2, 2}, {1, 1}, {13, 5}, {8, 12}};
    for (int format : {kTexFormatETC2_RGB, kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8}) {
        for (const Size& size : sizes) {
            Bytes data(size_t(ComputeTextureSize(size.width, size.height, format)));
            for (uint8_t& b : data)
                b = uint8_t(random());
            ExpectSameAsGL(format, size.width, size.height, data,
                           "random " + std::to_string(size.width) + " x " + std::to_string(size.height));
        }
    }
}
