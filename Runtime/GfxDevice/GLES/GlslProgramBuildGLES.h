// The steps of building a GLSL program that the shader programs and the fixed-function programs
// share: splitting a program text into its stages, compiling with the info log printed, the
// fragment precision line, the vertex-attribute locations and uniform discovery.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

enum GLSLObjectKind { kGLSLVertexShader = 0, kGLSLFragmentShader = 1, kGLSLProgram = 2 };

/// One row of the attribute table: the GL location (-1: not bound) and the shader input slot.
struct GLSLAttributeBinding {
    const char* name;
    int location;
    const char* channelName;
    int inputSlot;
};
enum { kGLSLAttributeCount = 12 };
const GLSLAttributeBinding* GetGLSLAttributeTable();

/// The name messages give for the shader being built ("<unknown>" when none was set).
void SetGLSLShaderName(const char* name);
const char* GetGLSLShaderName();

/// The body of the "#ifdef <define>" block (directive lines excluded) and the source without it;
/// an empty block when the define or its "#endif" is missing (`rest` is then the source).
void ExtractDefineBlock(EngineString& block, const char* define, const EngineString& source, EngineString& rest);

/// Compiles one source string; whether it compiled (nothing is logged).
bool CompileShaderSource(GLuint shader, const char* source);
/// Compiles one source string; on failure prints the log with the source.
bool CompileShader(GLuint shader, GLSLObjectKind kind, const EngineString& source);
/// Compiles a fragment shader with the default float precision inserted after its directives.
bool CompileFragmentShader(GLuint shader, const EngineString& source);
/// Logs the info log of a shader or program (nothing when it is empty).
void PrintGLSLLog(GLuint object, GLSLObjectKind kind, const EngineString* source);

/// Binds the locations of the attributes the vertex source names; false (logged) when one is
/// beyond the platform's vertex attributes.
bool BindProgramAttributes(const EngineString& vertexSource, VertexChannelBindings* bindings, GLuint program);
void CopyProgramAttributes(GLuint to, GLuint from);

/// Adds the program's uniforms (and uniform blocks) to the parameters.
void DiscoverUniforms(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names, bool assignUnits);

/// Whether the program's link status is true.
bool IsProgramLinked(GLuint program);
