// orvel-drawlist-replay: the reference for the map's frame cost. It replays a draw list the map
// benchmark wrote (per draw a model-view-projection matrix, a tint, positions, colours and
// triangles) with nothing but EGL and OpenGL ES 2.0 on a headless pbuffer of the list's size:
// one vertex buffer and index buffer per draw made once, then per frame a clear and the draws
// with the sprite shader's blending (premultiplied alpha, no depth, no culling), each frame ended
// by a buffer swap as the engine ends its frames. It prints the
// main thread's CPU time and the wall time per frame, and with a third argument writes the last
// frame's pixels as a binary PPM for comparison with the engine's picture.
//   orvel-drawlist-replay LIST FRAMES [PICTURE]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The first four bytes of a list must read as this value in the machine's own byte order, as Read
// copies raw bytes without swapping them.
const uint32_t kDrawListMagic = 0x4c44524f;

// One draw as it lies in the list, with its GL buffer names. ReadDrawList fills the arrays without
// needing a context; the names stay 0 until main uploads the arrays.
struct Draw {
    float mvp[16];
    float tint[4];
    std::vector<float> positions;
    std::vector<uint8_t> colours;
    std::vector<uint16_t> indices;
    GLuint vertexBuffer = 0;
    GLuint colourBuffer = 0;
    GLuint indexBuffer = 0;
};

struct DrawList {
    int width = 0;
    int height = 0;
    float clear[4] = {0, 0, 0, 1};
    std::vector<Draw> draws;
};

// Copies sizeof(T) raw bytes into value, so T has to be a plain type with the same size and layout
// as the writer's. A short read gives false.
template <class T>
bool Read(std::ifstream& in, T& value)
{
    return bool(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

// Sizes the vector before reading into it. A count of 0 succeeds without touching the stream, so a
// draw with no vertices or indices is still a valid record.
template <class T>
bool ReadArray(std::ifstream& in, std::vector<T>& values, size_t count)
{
    values.resize(count);
    return count == 0 || bool(in.read(reinterpret_cast<char*>(values.data()), std::streamsize(count * sizeof(T))));
}

// Fills the list from a header (magic, width, height, clear colour) followed by draw records. On
// false the list may be partly filled, and main then exits without using it.
bool ReadDrawList(const char* path, DrawList& list)
{
    std::ifstream in(path, std::ios::binary);
    uint32_t magic = 0;
    if (!Read(in, magic) || magic != kDrawListMagic || !Read(in, list.width) || !Read(in, list.height) ||
        list.width <= 0 || list.height <= 0)
        return false;
    for (float& channel : list.clear)
        if (!Read(in, channel))
            return false;
    // Each record is preceded by a marker of 1. Any other value, or the end of the file, ends the
    // list and counts as success, while a file that stops inside a record fails.
    for (int32_t more = 0; Read(in, more) && more == 1;) {
        Draw draw;
        int32_t vertices = 0, indices = 0;
        for (float& value : draw.mvp)
            if (!Read(in, value))
                return false;
        for (float& value : draw.tint)
            if (!Read(in, value))
                return false;
        // The vertex count sizes two arrays: 4 vertices mean 12 position floats and 16 colour
        // bytes. The second count is of indices, not triangles, so two triangles store 6. Negative
        // counts are refused before the cast to size_t would turn them into huge sizes.
        if (!Read(in, vertices) || vertices < 0 || !ReadArray(in, draw.positions, size_t(vertices) * 3) ||
            !ReadArray(in, draw.colours, size_t(vertices) * 4) || !Read(in, indices) || indices < 0 ||
            !ReadArray(in, draw.indices, size_t(indices)))
            return false;
        list.draws.push_back(std::move(draw));
    }
    return true;
}

const char* const kVertexShader = R"(attribute highp vec4 position;
attribute lowp vec4 colour;
uniform highp mat4 mvp;
varying lowp vec4 vertexColour;
void main() {
    gl_Position = mvp * position;
    vertexColour = colour;
})";

// The colour is multiplied by its alpha here, which is what the GL_ONE source factor in main
// expects. Red at alpha 0.5 leaves as (0.5, 0, 0, 0.5), and over white it blends to (1, 0.5, 0.5).
const char* const kFragmentShader = R"(varying lowp vec4 vertexColour;
uniform lowp vec4 tint;
void main() {
    lowp vec4 colour = vertexColour * tint;
    gl_FragColor = vec4(colour.rgb * colour.a, colour.a);
})";

// Needs a current context, so it is called only after StartContext. It returns 0 when the source
// does not compile, which main takes as failure.
GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

// Set by StartContext and read by main's frame lambda for the buffer swap.
EGLDisplay s_Display = EGL_NO_DISPLAY;
EGLSurface s_Surface = EGL_NO_SURFACE;

// Makes an ES 2.0 context current on a pbuffer of the given size. Where EGL offers the
// platform-display entry point it asks for Mesa's surfaceless platform, which needs no window
// system; otherwise it takes the default display.
bool StartContext(int width, int height)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no matching config, so the count is checked as well.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    s_Display = display;
    s_Surface = surface;
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent(display, surface, surface, context);
}

// CPU time of the calling thread alone: work a driver does on threads of its own shows in the wall
// time but not here.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvel-drawlist-replay LIST FRAMES [PICTURE]\n");
        return 2;
    }
    DrawList list;
    if (!ReadDrawList(argv[1], list)) {
        std::fprintf(stderr, "%s is not a draw list\n", argv[1]);
        return 1;
    }
    // atoi gives 0 for text that is not a number, so the check below refuses that along with zero
    // and negative counts.
    const int frames = std::atoi(argv[2]);
    if (frames <= 0 || !StartContext(list.width, list.height)) {
        std::fprintf(stderr, "no frames to draw or no OpenGL ES 2.0 context\n");
        return 1;
    }
    GLuint program = glCreateProgram();
    GLuint vertexShader = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragmentShader = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0)
        return 1;
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect at link time, so they are bound before glLinkProgram;
    // uniform locations can be asked for only after it.
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "colour");
    glLinkProgram(program);
    glUseProgram(program);
    const GLint mvp = glGetUniformLocation(program, "mvp");
    const GLint tint = glGetUniformLocation(program, "tint");
    size_t triangles = 0;
    // Uploads happen once, outside the timed loop, so a frame's cost is that of its state changes
    // and draw calls.
    for (Draw& draw : list.draws) {
        glGenBuffers(1, &draw.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, draw.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.positions.size() * sizeof(float)), draw.positions.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &draw.colourBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, draw.colourBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(draw.colours.size()), draw.colours.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &draw.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(draw.indices.size() * sizeof(uint16_t)), draw.indices.data(),
                     GL_STATIC_DRAW);
        triangles += draw.indices.size() / 3;
    }
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);

    // Draws in list order. With the depth test off that order is the painting order: a later draw
    // covers an earlier one.
    auto drawFrame = [&] {
        glClearColor(list.clear[0], list.clear[1], list.clear[2], list.clear[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Draw& draw : list.draws) {
            glUniformMatrix4fv(mvp, 1, GL_FALSE, draw.mvp);
            glUniform4fv(tint, 1, draw.tint);
            glBindBuffer(GL_ARRAY_BUFFER, draw.vertexBuffer);
            // The pointer call records whichever array buffer is bound at that moment, so each
            // bind must come just before its pointer. Three floats are given for a vec4, and GL
            // fills w with 1.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, draw.colourBuffer);
            // Normalised, so a byte of 255 reaches the shader as 1.0.
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, draw.indexBuffer);
            glDrawElements(GL_TRIANGLES, GLsizei(draw.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        }
        // As the engine ends a frame on its pbuffer.
        eglSwapBuffers(s_Display, s_Surface);
    };
    // One frame first, so that shader compilation and buffer uploads are not timed.
    drawFrame();
    // Waits for the warm-up frame to complete, or its remaining work would run into the timed
    // part.
    glFinish();
    const double cpuStart = ThreadSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame)
        drawFrame();
    // GL may still have frames queued when the loop ends; waiting for them before reading the
    // clocks charges them to the measurement.
    glFinish();
    const double cpu = ThreadSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The Replay benchmark parses this line with fscanf, so its words and their order must match
    // the format there. For example, 0.2 s of CPU over 40 frames prints as 5.000.
    std::printf("draws %zu triangles %zu cpu_ms_per_frame %.3f wall_ms_per_frame %.3f\n", list.draws.size(), triangles,
                1000.0 * cpu / frames, 1000.0 * wall / frames);
    if (argc > 3) {
        std::vector<uint8_t> rgba(size_t(list.width) * size_t(list.height) * 4);
        // A swap leaves a pbuffer's contents in place, so the last frame can still be read here.
        // Four bytes per pixel keep rows on GL's default 4-byte alignment, without padding.
        glReadPixels(0, 0, list.width, list.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        FILE* picture = std::fopen(argv[3], "wb");
        if (picture == nullptr)
            return 1;
        std::fprintf(picture, "P6\n%d %d\n255\n", list.width, list.height);
        // GL's row 0 is the bottom one and a PPM starts at the top, so rows are written from
        // height - 1 down to 0. Three of each pixel's four bytes are written, as the format has no
        // alpha.
        for (int y = list.height - 1; y >= 0; --y)
            for (int x = 0; x < list.width; ++x)
                std::fwrite(&rgba[(size_t(y) * size_t(list.width) + size_t(x)) * 4], 1, 3, picture);
        std::fclose(picture);
    }
    return 0;
}
