#include "GLESTestContext.h"

#include <cstring>

namespace {
GLESProgramFunctions s_Wrapped;

void CountUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    ++GetGLCallCounts().uniform4fv;
    s_Wrapped.uniform4fv(location, count, value);
}
void CountUniform1iv(GLint location, GLsizei count, const GLint* value)
{
    ++GetGLCallCounts().uniform1iv;
    GetGLCallCounts().lastInts[0] = value[0];
    s_Wrapped.uniform1iv(location, count, value);
}
void CountCompileShader(GLuint shader)
{
    ++GetGLCallCounts().compileShader;
    s_Wrapped.compileShader(shader);
}
void CountLinkProgram(GLuint program)
{
    ++GetGLCallCounts().linkProgram;
    s_Wrapped.linkProgram(program);
}
}

GLCallCounts& GetGLCallCounts()
{
    static GLCallCounts counts;
    return counts;
}

void InstallGLCallCounter()
{
    GetGLCallCounts() = GLCallCounts();
    GLESProgramFunctions& table = GetGLESProgramFunctions();
    s_Wrapped = table;
    table.uniform4fv = CountUniform4fv;
    table.uniform1iv = CountUniform1iv;
    table.compileShader = CountCompileShader;
    table.linkProgram = CountLinkProgram;
}
