// orvel-bare-first-frame: the reference for the player's start and quit. A program of nothing but
// EGL and OpenGL ES 2.0 that opens the headless display the player opens (Mesa's surfaceless
// platform), makes a context, a framebuffer of the simulated screen's pixels and a shader, and
// draws FRAMES frames of a clear and a triangle, each ended by a flush, as the player ends its
// frames; at each it prints "frame report N" as the player does for the frames ORVEL_FRAME_REPORT
// lists. Then it releases everything and ends.
//   orvel-bare-first-frame [FRAMES [WIDTH HEIGHT]]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The positions are taken as clip coordinates with no matrix, so the triangle covers the same
// share of the target at any size.
const char* const kVertexShader = "attribute vec2 position;\n"
                                  "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
// OpenGL ES 2.0 gives fragment shaders no default float precision; without the precision line the
// vec4 uniform would not compile.
const char* const kFragmentShader = "precision mediump float;\n"
                                    "uniform vec4 colour;\n"
                                    "void main() { gl_FragColor = colour; }\n";

// A missing display and a failed initialisation both come back as EGL_NO_DISPLAY, so the caller
// has one value to test.
EGLDisplay OpenDisplay()
{
    // The call belongs to an extension, so it is looked up at run time; a null result falls back
    // to the default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay != nullptr
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

// Returns 0 on failure, which is never a valid shader name; main tests for it after linking.
GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled != 0 ? shader : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number becomes 0 here and ends in the usage message. The size counts only
    // as a pair: with "5 800" argc is 3 and both defaults stay.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    // The default device's screen: 320 x 568 points at scale 2.
    const int width = argc > 3 ? std::atoi(argv[2]) : 640;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1136;
    if (frames < 1 || width < 1 || height < 1) {
        std::fprintf(stderr, "usage: orvel-bare-first-frame [FRAMES [WIDTH HEIGHT]]\n");
        return 2;
    }

    EGLDisplay display = OpenDisplay();
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                 EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed while matching nothing, hence the separate test of count.
    if (display == EGL_NO_DISPLAY || !eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) {
        std::fprintf(stderr, "no EGL display with an OpenGL ES 2.0 config\n");
        return 1;
    }
    // eglCreateContext makes a context for the API bound at that moment, so this comes first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // The context is made current with no surface, so there is no default framebuffer to draw to
    // and the one built below is needed.
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }

    GLuint renderbuffers[2];
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    // RGB565 and the 16-bit depth below are renderbuffer formats that core OpenGL ES 2.0 accepts
    // without extensions.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);

    GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // An attribute binding takes effect only at the next link, so it precedes glLinkProgram; index
    // 0 is the one the frame loop feeds.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (vertex == 0 || fragment == 0 || linked == 0 ||
        glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "the shader or the framebuffer could not be made\n");
        return 1;
    }
    const GLint colour = glGetUniformLocation(program, "colour");
    // Three x, y pairs; at width 640 the base runs from pixel 64 to pixel 576.
    const float triangle[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};

    glViewport(0, 0, width, height);
    for (int frame = 1; frame <= frames; ++frame) {
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        // Blue steps by eighths: 0.125 at frame 1, 0.875 at frame 7, back to 0 at frame 8.
        glUniform4f(colour, 1.0f, 0.5f, float(frame % 8) / 8.0f, 1.0f);
        // No vertex buffer is bound, so this is a client pointer read at each draw; the array must
        // outlive the loop.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::printf("frame report %d: 1 draw calls, 1 clears, 1 triangles\n", frame);
        // Pushes the line out at once even when stdout is a pipe, where it would otherwise wait in
        // the buffer.
        std::fflush(stdout);
        glFlush();
    }

    // The GL objects are deleted while the context is still current, since GL calls need one. The
    // program is still in use, so it is only marked here and goes once the context lets go of it.
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(2, renderbuffers);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    return 0;
}
