// Lit scenes for player runs, written in the data builder's description format: cube and sphere
// meshes laid out as the engine stores them (positions and normals in one stream, 16-bit
// indices), materials of the built-in "Diffuse" shader, a directional light and a perspective
// camera, and the level's render settings.
#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/VertexData.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

struct MeshGeometry {
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
    /// One texture coordinate per vertex, or none.
    std::vector<Vector2f> uvs;
};

/// A cube of edge 2·half around the origin, four vertices per face.
inline MeshGeometry MakeCubeGeometry(float half)
{
    MeshGeometry mesh;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3f n = axes[axis] * sign;
            const Vector3f u = axes[(axis + 1) % 3] * sign;
            const Vector3f v = axes[(axis + 2) % 3];
            const uint16_t first = uint16_t(mesh.positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                mesh.positions.push_back((n + u * c[0] + v * c[1]) * half);
                mesh.normals.push_back(n);
            }
            for (uint16_t i : {0, 1, 2, 0, 2, 3})
                mesh.indices.push_back(uint16_t(first + i));
        }
    return mesh;
}

/// A sphere of the radius around the origin: slices around the y axis, stacks from pole to pole.
inline MeshGeometry MakeSphereGeometry(float radius, int slices, int stacks)
{
    MeshGeometry mesh;
    const float pi = 3.14159265358979f;
    for (int stack = 0; stack <= stacks; ++stack) {
        const float theta = pi * float(stack) / float(stacks);
        for (int slice = 0; slice <= slices; ++slice) {
            const float phi = 2.0f * pi * float(slice) / float(slices);
            const Vector3f n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            mesh.positions.push_back(n * radius);
            mesh.normals.push_back(n);
        }
    }
    const int row = slices + 1;
    for (int stack = 0; stack < stacks; ++stack)
        for (int slice = 0; slice < slices; ++slice) {
            const uint16_t a = uint16_t(stack * row + slice), b = uint16_t(a + row);
            for (uint16_t i : {a, uint16_t(a + 1), b, uint16_t(a + 1), uint16_t(b + 1), b})
                mesh.indices.push_back(i);
        }
    return mesh;
}

inline std::string DescribeVector3(const Vector3f& v)
{
    std::ostringstream text;
    text.precision(9);
    text << "{x: " << v.x << ", y: " << v.y << ", z: " << v.z << "}";
    return text.str();
}

template <class Bytes>
std::string DescribeBytes(const Bytes& bytes, size_t size)
{
    std::string text = "[";
    for (size_t i = 0; i < size; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(unsigned(bytes[i]));
    return text + "]";
}

/// The fields of a Mesh object holding the geometry (its texture coordinates when it has them).
inline std::string DescribeMesh(const MeshGeometry& mesh, const std::string& name)
{
    const bool hasUVs = !mesh.uvs.empty();
    const uint32_t channels =
        kShaderChannelVertexMask | kShaderChannelNormalMask | (hasUVs ? uint32_t(kShaderChannelTexCoord0Mask) : 0u);
    VertexData vertices;
    vertices.ComputeLayout(channels, uint32_t(mesh.positions.size()), kPlainStreamLayout, kFullPrecisionChannelFormats);
    std::vector<uint8_t> data(vertices.GetDataSize());
    Vector3f low = mesh.positions[0], high = mesh.positions[0];
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const ChannelInfo& position = vertices.GetChannel(kShaderChannelVertex);
        const ChannelInfo& normal = vertices.GetChannel(kShaderChannelNormal);
        const StreamInfo& stream = vertices.GetStream(position.stream);
        std::memcpy(&data[stream.offset + i * stream.stride + position.offset], &mesh.positions[i], sizeof(Vector3f));
        std::memcpy(&data[vertices.GetStream(normal.stream).offset + i * vertices.GetStream(normal.stream).stride +
                          normal.offset],
                    &mesh.normals[i], sizeof(Vector3f));
        if (hasUVs) {
            const ChannelInfo& uv = vertices.GetChannel(kShaderChannelTexCoord0);
            const StreamInfo& uvStream = vertices.GetStream(uv.stream);
            std::memcpy(&data[uvStream.offset + i * uvStream.stride + uv.offset], &mesh.uvs[i], sizeof(Vector2f));
        }
        low = Vector3f(std::min(low.x, mesh.positions[i].x), std::min(low.y, mesh.positions[i].y),
                       std::min(low.z, mesh.positions[i].z));
        high = Vector3f(std::max(high.x, mesh.positions[i].x), std::max(high.y, mesh.positions[i].y),
                        std::max(high.z, mesh.positions[i].z));
    }
    const std::string bounds =
        "{m_Center: " + DescribeVector3((low + high) * 0.5f) + ", m_Extent: " + DescribeVector3((high - low) * 0.5f) + "}";
    const uint8_t* indexBytes = reinterpret_cast<const uint8_t*>(mesh.indices.data());

    std::string channelList, streamList;
    for (int c = 0; c < kShaderChannelCount; ++c) {
        const ChannelInfo& info = vertices.GetChannel(c);
        channelList += std::string(c == 0 ? "" : ", ") + "{stream: " + std::to_string(info.stream) +
                       ", offset: " + std::to_string(info.offset) + ", format: " + std::to_string(info.format) +
                       ", dimension: " + std::to_string(info.dimension) + "}";
    }
    for (int s = 0; s < kMaxVertexStreams; ++s) {
        const StreamInfo& info = vertices.GetStream(s);
        streamList += std::string(s == 0 ? "" : ", ") + "{channelMask: " + std::to_string(info.channelMask) +
                      ", offset: " + std::to_string(info.offset) + ", stride: " + std::to_string(info.stride) +
                      ", dividerOp: " + std::to_string(info.dividerOp) +
                      ", frequency: " + std::to_string(info.frequency) + "}";
    }
    return "    m_Name = \"" + name + "\"\n" +
           "    m_SubMeshes = [{firstByte: 0, indexCount: " + std::to_string(mesh.indices.size()) +
           ", topology: 0, firstVertex: 0, vertexCount: " + std::to_string(mesh.positions.size()) +
           ", localAABB: " + bounds + "}]\n" +
           "    m_IndexBuffer = " + DescribeBytes(indexBytes, mesh.indices.size() * sizeof(uint16_t)) + "\n" +
           "    m_VertexData.m_CurrentChannels = " + std::to_string(channels) + "\n" +
           "    m_VertexData.m_VertexCount = " + std::to_string(mesh.positions.size()) + "\n" +
           "    m_VertexData.m_Channels = [" + channelList + "]\n" +
           "    m_VertexData.m_Streams = [" + streamList + "]\n" +
           "    m_VertexData.m_DataSize = " + DescribeBytes(data, data.size()) + "\n" +
           "    m_LocalAABB = " + bounds + "\n";
}

/// A text (a shader's, say) as a quoted string of the level description, line ends escaped.
inline std::string QuotedDescriptionText(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

/// A shader whose pass draws its "_Color" property flat with programs of its own for both GLES
/// devices; `passState` goes before the programs, `subShaderTags` into the subshader's tags.
inline std::string DescribeFlatColourShader(const char* name, const char* passState = "",
                                            const char* subShaderTags = "")
{
    return std::string("Shader \"") + name + "\" { Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
           "SubShader { Tags { " + subShaderTags + " } Pass { " + passState + "\nProgram \"vp\" {\nSubProgram {\n"
           "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nuniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\"\n}\n"
           "SubProgram {\n\"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nout lowp vec4 _glesFragColor;\nuniform lowp vec4 _Color;\n"
           "void main() { _glesFragColor = _Color; }\n#endif\n\"\n}\n}\n} } }";
}

/// A rotation of the angles (degrees) about x, then y.
inline std::string DescribeRotation(float xDegrees, float yDegrees)
{
    const float toRadians = 3.14159265358979f / 180.0f;
    const float hx = 0.5f * xDegrees * toRadians, hy = 0.5f * yDegrees * toRadians;
    // q = qy * qx
    const float x = std::cos(hy) * std::sin(hx), y = std::sin(hy) * std::cos(hx);
    const float z = -std::sin(hy) * std::sin(hx), w = std::cos(hy) * std::cos(hx);
    std::ostringstream text;
    text.precision(9);
    text << "{x: " << x << ", y: " << y << ", z: " << z << ", w: " << w << "}";
    return text.str();
}

/// The global managers of "mainData" for a bundle whose one level is `level`: the engine's
/// assembly, and the test scripts' with the MonoManager's script references when `scripts` (as
/// "ref(20), ref(21)") is given.
inline std::string DescribeGlobalManagers(const std::string& level, const std::string& scripts = "")
{
    const std::string assemblies = scripts.empty()
                                       ? "    m_AssemblyNames = [\"OrvelEngine.dll\"]\n"
                                       : "    m_AssemblyNames = [\"OrvelEngine.dll\", \"\", \"PlayerTestScripts.dll\"]\n"
                                         "    m_Scripts = [" + scripts + "]\n";
    return "  object 1 PlayerSettings\n    targetGlesGraphics = -1\n"
           "  object 2 InputManager\n  object 3 BuildSettings\n    levels = [\"" + level + "\"]\n"
           "  object 4 QualitySettings\n  object 5 TimeManager\n  object 6 GraphicsSettings\n"
           "  object 7 ResourceManager\n  object 8 TagManager\n  object 9 MonoManager\n" + assemblies +
           "  object 12 DelayedCallManager\n  object 13 AudioManager\n  object 14 PhysicsManager\n"
           "  object 15 Physics2DSettings\n  object 16 ScriptMapper\n  object 18 NavMeshLayers\n"
           "  object 19 MasterServerInterface\n";
}

/// Objects `id` to `id` + 3 of a level: a game object at the position with a mesh filter of the
/// shared assets' mesh 1 and a mesh renderer of their material `materialID`.
inline std::string DescribeMeshObject(int id, const std::string& name, const Vector3f& position, int materialID)
{
    const std::string go = std::to_string(id), transform = std::to_string(id + 1), filter = std::to_string(id + 2),
                      renderer = std::to_string(id + 3);
    return "  object " + go + " GameObject\n    m_Name = \"" + name + "\"\n    m_IsActive = true\n"
           "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 33, second: ref(" + filter +
           ")}, {first: 23, second: ref(" + renderer + ")}]\n"
           "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
           "    m_LocalPosition = " + DescribeVector3(position) + "\n"
           "  object " + filter + " MeshFilter\n    m_GameObject = ref(" + go + ")\n"
           "    m_Mesh = ref(\"sharedassets0.assets\", 1)\n"
           "  object " + renderer + " MeshRenderer\n    m_GameObject = ref(" + go + ")\n    m_Enabled = 1\n"
           "    m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(materialID) + ")]\n";
}

/// Shared-assets objects `materialID` + 100, a shader of the text, and `materialID`, a material of
/// that shader named `name`; `properties` are the material's further lines.
inline std::string DescribeShaderMaterial(int materialID, const std::string& name, const std::string& shaderText,
                                          const std::string& properties = "")
{
    const std::string shader = std::to_string(materialID + 100);
    return "  object " + shader + " Shader\n    m_Script = " + QuotedDescriptionText(shaderText) + "\n  object " +
           std::to_string(materialID) + " Material\n    m_Name = \"" + name + "\"\n    m_Shader = ref(" + shader + ")\n" +
           properties;
}

/// One lit object of a scene: a mesh of the shared assets with a colour.
struct LitSceneObject {
    std::string name;
    int mesh;  // the shared-assets object of its mesh
    Vector3f position;
    float rotationX, rotationY;
    float r, g, b;
};

/// The level's camera and light: by default a forward camera, a directional light from the upper
/// left front and a bluish ambient light.
struct LitSceneSetup {
    int renderingPath = 1;
    int lightType = 1;
    Vector3f lightPosition = Vector3f(0, 0, 0);
    float lightRotationX = 40.0f, lightRotationY = 30.0f;
    float lightIntensity = 0.6f;
    float lightRange = 10.0f;
    float spotAngle = 30.0f;
    std::string lightColor = "{r: 1, g: 0.96, b: 0.88, a: 1}";
    std::string ambient = "{r: 0.3, g: 0.3, b: 0.35, a: 1}";
};

/// The first level's objects for "mainData" (from object 100 on, each object taking ten IDs):
/// render settings with the ambient colour, a camera at (0, 0, -6) looking along +z with a dark
/// clear colour, the light, and the objects with a material each (in "sharedassets0.assets",
/// from ID 1000 on).
inline std::string DescribeLitLevel(const std::vector<LitSceneObject>& objects, const std::string& shader,
                                    const LitSceneSetup& setup = LitSceneSetup())
{
    std::ostringstream light;
    light.precision(9);
    light << "    m_Type = " << setup.lightType << "\n    m_Color = " << setup.lightColor
          << "\n    m_Intensity = " << setup.lightIntensity << "\n    m_Range = " << setup.lightRange
          << "\n    m_SpotAngle = " << setup.spotAngle << "\n";
    std::string level = "  object 100 RenderSettings\n    m_AmbientLight = " + setup.ambient + "\n"
                        "  object 101 LightmapSettings\n"
                        "  object 110 GameObject\n    m_Name = \"Main Camera\"\n    m_IsActive = true\n"
                        "    m_Component = [{first: 4, second: ref(111)}, {first: 20, second: ref(112)}]\n"
                        "  object 111 Transform\n    m_GameObject = ref(110)\n"
                        "    m_LocalPosition = {x: 0, y: 0, z: -6}\n"
                        "  object 112 Camera\n    m_GameObject = ref(110)\n    m_Enabled = 1\n"
                        "    m_ClearFlags = 2\n    m_BackGroundColor = {r: 0.08, g: 0.1, b: 0.16, a: 1}\n"
                        "    m_RenderingPath = " + std::to_string(setup.renderingPath) + "\n"
                        "  object 120 GameObject\n    m_Name = \"Light\"\n    m_IsActive = true\n"
                        "    m_Component = [{first: 4, second: ref(121)}, {first: 108, second: ref(122)}]\n"
                        "  object 121 Transform\n    m_GameObject = ref(120)\n"
                        "    m_LocalPosition = " + DescribeVector3(setup.lightPosition) + "\n"
                        "    m_LocalRotation = " + DescribeRotation(setup.lightRotationX, setup.lightRotationY) + "\n"
                        "  object 122 Light\n    m_GameObject = ref(120)\n    m_Enabled = 1\n" + light.str();
    std::string assets = "file \"sharedassets0.assets\"\n";
    int id = 130;
    int materialID = 1000;
    for (const LitSceneObject& object : objects) {
        const std::string go = std::to_string(id), transform = std::to_string(id + 1),
                          filter = std::to_string(id + 2), renderer = std::to_string(id + 3);
        level += "  object " + go + " GameObject\n    m_Name = \"" + object.name + "\"\n    m_IsActive = true\n"
                 "    m_Component = [{first: 4, second: ref(" + transform + ")}, {first: 33, second: ref(" + filter +
                 ")}, {first: 23, second: ref(" + renderer + ")}]\n"
                 "  object " + transform + " Transform\n    m_GameObject = ref(" + go + ")\n"
                 "    m_LocalPosition = " + DescribeVector3(object.position) + "\n"
                 "    m_LocalRotation = " + DescribeRotation(object.rotationX, object.rotationY) + "\n"
                 "  object " + filter + " MeshFilter\n    m_GameObject = ref(" + go + ")\n"
                 "    m_Mesh = ref(\"sharedassets0.assets\", " + std::to_string(object.mesh) + ")\n"
                 "  object " + renderer + " MeshRenderer\n    m_GameObject = ref(" + go + ")\n    m_Enabled = 1\n"
                 "    m_Materials = [ref(\"sharedassets0.assets\", " + std::to_string(materialID) + ")]\n";
        std::ostringstream color;
        color << "{r: " << object.r << ", g: " << object.g << ", b: " << object.b << ", a: 1}";
        assets += "  object " + std::to_string(materialID) + " Material\n    m_Name = \"" + object.name + "\"\n"
                  "    m_Shader = " + shader + "\n"
                  "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " + color.str() + "}]\n";
        id += 10;
        ++materialID;
    }
    return level + assets;
}
