/*
 * Supplies the steps that take GLSL text to a linked program and its uniforms to engine
 * parameters. Text is first split into stages and compiled, with attribute locations fixed before
 * the link because GL reads them only then. After the link, `DiscoverUniforms` asks GL what
 * survived and records each value, matrix, sampler and block. The attribute table and the built-in
 * name table tie GLSL names to engine names. Error messages use one shared shader name, which has
 * to be set before a build for the logs to name the right shader.
 */
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Shaders/GlslFogPatching.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {
const GLsizei kMaxInfoLog = 4096;
const GLsizei kMaxUniformName = 1024;
const GLsizei kMaxAttributeName = 256;
// Elements past this count get no parameter, so valid element indices run from 0 to 98.
const int kMaxUniformArray = 99;
const int kFirstTangentSlot = 7;
const int kLastTangentSlot = 11;
// Follows the texture coordinate rows of the table below, where the input slot is the location
// plus two: slot 7 is location 5 and slot 11 is location 9.
const int kTangentLocationOffset = 2;

// Each row holds the GLSL name, its fixed location, the engine channel and the input slot.
// Location -1 marks a row that is never bound. Linked programs and vertex input setup both depend
// on these numbers, so they must change together.
const GLSLAttributeBinding kAttributes[kGLSLAttributeCount] = {
    {"_glesVertex", 0, "Vertex", 1},          {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},          {"_gles_unused__", -1, "", 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5}, {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7}, {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9}, {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11}, {"_glesMultiTexCoord7", 10, "TexCoord7", 12}};

struct BuiltinGLSLName {
    std::string glsl;
    std::string engine;
};

// Built once, on the first call, and shared from then on.
const std::vector<BuiltinGLSLName>& BuiltinGLSLNames()
{
    static const std::vector<BuiltinGLSLName> table = [] {
        std::vector<BuiltinGLSLName> names = {
            {"gl_ProjectionMatrix", "glstate_matrix_projection"},
            {"gl_NormalMatrix", "_glesNormalMatrix"},
            {"gl_ModelViewProjectionMatrix", "glstate_matrix_mvp"},
            {"gl_ModelViewMatrixTranspose", "glstate_matrix_transpose_modelview0"},
            {"gl_ModelViewMatrixInverseTranspose", "glstate_matrix_invtrans_modelview0"},
            {"gl_ModelViewMatrix", "glstate_matrix_modelview0"}};
        for (int i = 0; i < 8; ++i)
            names.push_back({"gl_TextureMatrix" + std::to_string(i), "glstate_matrix_texture" + std::to_string(i)});
        // The two arrays run in parallel, so their order must match:
        // `_glesLightSource[2].position` becomes `orvel_LightPosition2`.
        const char* members[] = {"diffuse", "position", "spotDirection", "atten"};
        const char* engine[] = {"orvel_LightColor", "orvel_LightPosition", "orvel_SpotDirection", "orvel_LightAtten"};
        for (int m = 0; m < 4; ++m)
            for (int j = 0; j < 4; ++j)
                names.push_back({"_glesLightSource[" + std::to_string(j) + "]." + members[m], engine[m] + std::to_string(j)});
        names.push_back({"_glesLightModel.ambient", "glstate_lightmodel_ambient"});
        return names;
    }();
    return table;
}

// A function-local static exists from its first use on, so the name can be read before anyone has
// set it.
EngineString& ShaderName()
{
    static EngineString name("<unknown>");
    return name;
}

enum UniformKind { kUniformIgnored, kUniformValue, kUniformMatrix, kUniformSampler };

// Outputs are reset first, so each case states only what differs. Shadow samplers report the same
// dimension as their plain forms. Types not listed, such as 2x2 matrices, are ignored and get no
// parameter.
UniformKind ClassifyUniform(GLenum type, ShaderParamType& paramType, int& columns, int& dimension)
{
    paramType = kShaderParamFloat;
    columns = 1;
    dimension = 0;
    switch (type) {
        case GL_FLOAT: return kUniformValue;
        case GL_FLOAT_VEC2: columns = 2; return kUniformValue;
        case GL_FLOAT_VEC3: columns = 3; return kUniformValue;
        case GL_FLOAT_VEC4: columns = 4; return kUniformValue;
        case GL_INT: paramType = kShaderParamInt; return kUniformValue;
        case GL_INT_VEC2: paramType = kShaderParamInt; columns = 2; return kUniformValue;
        case GL_INT_VEC3: paramType = kShaderParamInt; columns = 3; return kUniformValue;
        case GL_INT_VEC4: paramType = kShaderParamInt; columns = 4; return kUniformValue;
        case GL_BOOL: paramType = kShaderParamBool; return kUniformValue;
        case GL_BOOL_VEC2: paramType = kShaderParamBool; columns = 2; return kUniformValue;
        case GL_BOOL_VEC3: paramType = kShaderParamBool; columns = 3; return kUniformValue;
        case GL_BOOL_VEC4: paramType = kShaderParamBool; columns = 4; return kUniformValue;
        case GL_FLOAT_MAT3: columns = 3; return kUniformMatrix;
        case GL_FLOAT_MAT4: columns = 4; return kUniformMatrix;
        case GL_SAMPLER_2D: dimension = 2; return kUniformSampler;
        case GL_SAMPLER_3D: dimension = 3; return kUniformSampler;
        case GL_SAMPLER_CUBE: dimension = 4; return kUniformSampler;
        case GL_SAMPLER_2D_SHADOW: dimension = 2; return kUniformSampler;
        case GL_SAMPLER_CUBE_SHADOW: dimension = 4; return kUniformSampler;
        default: return kUniformIgnored;
    }
}
}

const GLSLAttributeBinding* GetGLSLAttributeTable()
{
    return kAttributes;
}

void SetGLSLShaderName(const char* name)
{
    ShaderName() = name != nullptr ? name : "<unknown>";
}

// The pointer goes into the shared string, so it is good only until the next `SetGLSLShaderName`.
const char* GetGLSLShaderName()
{
    return ShaderName().c_str();
}

// Cuts the first `#ifdef` block for `define` out of the source. From "A\n#ifdef
// VERTEX\nv\n#endif\nB" the block is "v\n" and the rest is "A\n\nB". If the directive or its
// closing `#endif` is missing, the block is empty and the rest is the whole source.
void ExtractDefineBlock(EngineString& block, const char* define, const EngineString& source, EngineString& rest)
{
    block.clear();
    rest = source;
    const std::string directive = std::string("#ifdef ") + define;
    const size_t start = source.find(directive.c_str());
    if (start == EngineString::npos)
        return;
    // The body starts on the line after the directive; whatever else stands on the directive's own
    // line is dropped.
    size_t bodyStart = source.find('\n', start + directive.size());
    bodyStart = bodyStart == EngineString::npos ? source.size() : bodyStart + 1;
    size_t scan = start + directive.size();
    int depth = 1;
    while (depth > 0) {
        const size_t endif = source.find("#endif", scan);
        if (endif == EngineString::npos)
            return;
        // "#if" also matches `#ifdef` and `#ifndef`, so every nested conditional raises the depth.
        // With one nested block the depth goes 1, 2, 1, 0, and only the last `#endif` closes the
        // body.
        const size_t nestedIf = source.find("#if", scan);
        if (nestedIf != EngineString::npos && nestedIf < endif) {
            ++depth;
            scan = nestedIf + 3;
            continue;
        }
        if (--depth == 0) {
            // When `#endif` sits on the directive's own line it comes before `bodyStart`; the
            // check yields an empty block instead of an unsigned length that wraps around.
            block = source.substr(bodyStart, endif > bodyStart ? endif - bodyStart : 0);
            rest = source.substr(0, start) + source.substr(endif + std::strlen("#endif"));
            return;
        }
        scan = endif + 6;
    }
}

void PrintGLSLLog(GLuint object, GLSLObjectKind kind, const EngineString* source)
{
    // The extra zeroed byte keeps the text terminated even when the log fills the whole limit.
    std::vector<char> log(kMaxInfoLog + 1, '\0');
    GLsizei length = 0;
    if (kind == kGLSLProgram)
        glGetProgramInfoLog(object, kMaxInfoLog, &length, log.data());
    else
        glGetShaderInfoLog(object, kMaxInfoLog, &length, log.data());
    if (length <= 0 || log[0] == '\0')
        return;
    // With a source given, the full text is printed ahead of the log, so the line numbers GL
    // reports can be matched to it. An empty log prints nothing at all.
    if (source != nullptr) {
        ErrorString(FormatString("-------- %s\n", GetGLSLShaderName()).c_str());
        ErrorString(FormatString("-------- failed compiling %s:\n",
                                 kind == kGLSLVertexShader ? "vertex program" : "fragment shader")
                        .c_str());
        ErrorString(source->c_str());
    }
    ErrorString(FormatString("-------- GLSL error: %s\n\n", log.data()).c_str());
}

bool CompileShaderSource(GLuint shader, const char* source)
{
    glShaderSource(shader, 1, &source, nullptr);
    GetGLESProgramFunctions().compileShader(shader);
    // Starting from false makes a status query that GL rejects count as a failed compile.
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

bool CompileShader(GLuint shader, GLSLObjectKind kind, const EngineString& source)
{
    if (CompileShaderSource(shader, source.c_str()))
        return true;
    PrintGLSLLog(shader, kind, &source);
    return false;
}

// GLSL ES gives fragment floats no default precision, so a statement is inserted. It goes after
// the leading `#` lines because `#version` must come first and `#extension` must precede other
// code: "#version 100\nvoid main..." gets it between the two lines.
bool CompileFragmentShader(GLuint shader, const EngineString& source)
{
    size_t header = 0;
    for (;;) {
        // The cast matters because `isspace` is undefined for negative values, which a plain char
        // may hold.
        while (header < source.size() && std::isspace(static_cast<unsigned char>(source[header])))
            ++header;
        if (header >= source.size() || source[header] != '#')
            break;
        const size_t end = source.find('\n', header);
        header = end == EngineString::npos ? source.size() : end + 1;
    }
    const char* precision =
        GetGraphicsCaps().useHighPrecisionFragment ? "precision highp float;\n" : "precision mediump float;\n";
    const EngineString text = source.substr(0, header) + precision + source.substr(header);
    return CompileShader(shader, kGLSLFragmentShader, text);
}

// Binds only attributes whose names occur in the source text, and must run before the link. With 8
// attributes available, a source naming `_glesMultiTexCoord5`, at location 8, is refused. Rows
// handled before a refusal stay bound.
bool BindProgramAttributes(const EngineString& vertexSource, VertexChannelBindings* bindings, GLuint program)
{
    for (const GLSLAttributeBinding& row : kAttributes) {
        if (!Contains(vertexSource, row.name))
            continue;
        if (row.location >= GetGraphicsCaps().maxVertexAttribs) {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        if (row.location < 0)
            continue;
        glBindAttribLocation(program, GLuint(row.location), row.name);
        const int channel = row.channelName[0] != '\0' ? ShaderChannelFromName(row.channelName) : -1;
        if (channel >= 0 && bindings != nullptr)
            bindings->Bind(ShaderChannel(channel), row.inputSlot);
    }
    // The word must occur twice, as with a declaration and a use. This step follows the table loop
    // because it looks for an input slot that loop left free: if slot 7 is taken and 8 is not, the
    // tangent gets slot 8 and location 6. If slots 7 to 11 are all taken, it is not bound.
    const size_t tangent = vertexSource.find("TANGENT");
    if (tangent != EngineString::npos && vertexSource.find("TANGENT", tangent + 1) != EngineString::npos &&
        bindings != nullptr) {
        for (int slot = kFirstTangentSlot; slot <= kLastTangentSlot; ++slot) {
            if (bindings->inputs[slot] != kUnboundChannel)
                continue;
            bindings->Bind(kShaderChannelTangent, slot);
            glBindAttribLocation(program, GLuint(slot - kTangentLocationOffset), "_glesTANGENT");
            break;
        }
    }
    return true;
}

// `from` must already be linked, since GL lists only the active attributes of a linked program,
// and `to` must be linked afterwards for the locations to count.
void CopyProgramAttributes(GLuint to, GLuint from)
{
    GLint count = 0;
    glGetProgramiv(from, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[kMaxAttributeName + 1] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(from, GLuint(i), kMaxAttributeName, nullptr, &size, &type, name);
        const GLint location = glGetAttribLocation(from, name);
        // Built-in attributes have no location and cannot be bound.
        if (location != -1)
            glBindAttribLocation(to, GLuint(location), name);
    }
}

// `program` must be linked, and also current when `assignUnits` is set, because sampler units are
// written with glUniform1i. Without `assignUnits` samplers are passed over.
void DiscoverUniforms(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names, bool assignUnits)
{
    const bool blocks = GetGraphicsCaps().hasUniformBuffers;
    if (blocks) {
        GLint blockCount = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint i = 0; i < blockCount; ++i) {
            char name[kMaxUniformName + 1] = {};
            glGetActiveUniformBlockName(program, GLuint(i), kMaxUniformName, nullptr, name);
            GLint size = 0;
            glGetActiveUniformBlockiv(program, GLuint(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            params.AddConstantBuffer(name, size, i);
            // Each block is bound to the point equal to its own index, the same number recorded
            // with the buffer, so the two agree.
            glUniformBlockBinding(program, GLuint(i), GLuint(i));
        }
    }
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int textures = 0;
    for (GLint i = 0; i < count; ++i) {
        char rawName[kMaxUniformName + 1] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), kMaxUniformName, nullptr, &size, &type, rawName);
        std::string name = rawName;
        // The fog uniforms are located and set by the program class itself, and GL's own state is
        // not set through uniform calls.
        if (name == "_orvel_FogParams" || name == "_orvel_FogColor" || name.compare(0, 3, "gl_") == 0)
            continue;
        for (const BuiltinGLSLName& builtin : BuiltinGLSLNames())
            if (name == builtin.glsl) {
                name = builtin.engine;
                break;
            }
        // Asks with the raw name, since GL does not know the engine name put in its place above.
        GLint location = glGetUniformLocation(program, rawName);
        int block = -1;
        // Inside a block each array element lies one array stride after the one before.
        GLint arrayStride = 0;
        // Block members have no location, so their byte offset takes its place and `block` tells
        // the two meanings apart. A uniform outside any block keeps -1 as its block index.
        if (location == -1 && blocks) {
            const GLuint index = GLuint(i);
            GLint offset = -1, blockIndex = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &arrayStride);
            location = offset;
            block = blockIndex;
        }
        ShaderParamType paramType;
        int columns, dimension;
        const UniformKind kind = ClassifyUniform(type, paramType, columns, dimension);
        if (kind == kUniformIgnored)
            continue;
        bool endsWithIndex = false;
        const bool isArray = IsArrayUniformName(name.c_str(), name.size(), size, &endsWithIndex);
        // Drops the "[0]" GL appends to array names, so that element names can be built from the
        // bare one.
        if (endsWithIndex)
            name.resize(name.size() - 3);
        if (isArray && kind != kUniformSampler) {
            if (size > kMaxUniformArray) {
                ErrorString("GLSL: array sizes larger than 99 not supported");
                size = kMaxUniformArray;
            }
            // Each element becomes a parameter of its own: `weights[0]` with size 2 gives
            // `weights0` and `weights1`. Inside a block, offset 32 and stride 16 put element 2 at
            // 64.
            for (int element = 0; element < size; ++element) {
                const std::string elementName = name + "[" + std::to_string(element) + "]";
                GLint elementLocation = glGetUniformLocation(program, elementName.c_str());
                if (block >= 0)
                    elementLocation = location + element * arrayStride;
                const std::string paramName = name + std::to_string(element);
                if (kind == kUniformValue)
                    params.AddVectorParam(elementLocation, paramType, columns, paramName.c_str(), block, names);
                else
                    params.AddMatrixParam(elementLocation, paramName.c_str(), columns, columns, block, names);
            }
            continue;
        }
        if (kind == kUniformValue) {
            params.AddVectorParam(location, paramType, columns, name.c_str(), block, names);
        } else if (kind == kUniformMatrix) {
            params.AddMatrixParam(location, name.c_str(), columns, columns, block, names);
        } else if (assignUnits) {
            // Units are handed out from 0 in the order GL lists the samplers. The value stays with
            // the program, so drawing only has to bind textures to the recorded units.
            glUniform1i(location, textures);
            params.AddTextureParam(textures, -1, name.c_str(), dimension, names);
            ++textures;
        }
    }
}

// Reads the result of the latest link; `status` starts false, so a rejected query counts as not
// linked.
bool IsProgramLinked(GLuint program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}
