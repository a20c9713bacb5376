// Meshes built by sequences of script calls, as scripts order them: channels set in different
// orders, twice, with wrong lengths or cleared, triangles before and after the vertices, skin and
// whole clears between channels, and reads and uploads in between. Each sequence leaves the same
// mesh (channels, bounds, sub-meshes, vertex layout, errors logged) however its reads fall.
#include "MeshBufferTestSupport.h"

#include "Runtime/TestSupport/LogCapture.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// Writes a float the way the expected strings hold it: %g keeps six significant digits and drops
// trailing zeros, so 1.5 gives "1.5" and 4.0 gives "4". Differences beyond the sixth digit do not
// show, and the longest result fits well within 32 characters.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

std::string Vector(const Vector3f& v) { return Number(v.x) + "," + Number(v.y) + "," + Number(v.z); }

// Fixture that replays a step string on a mesh through Run and Apply, then flattens the outcome
// into one line of text with Describe. Two runs that differ only in when the layout was read can
// so be held against the same expected string.
class MeshChannelSequenceTest : public MeshBufferTest {
protected:
    /// Runs the space-separated steps; with readsBetween, the vertex layout is read after each.
    void Run(Mesh& mesh, const std::string& steps, bool readsBetween)
    {
        std::istringstream words(steps);
        std::string step;
        // Steps are numbered from 1, and words that set no values count too. Apply writes the
        // number into the values, so inserting a step changes what the later ones write and the
        // expected text with it.
        for (int s = 1; words >> step; ++s) {
            Apply(mesh, step, float(s));
            // The read comes after the step, so it can meet a half-built mesh: one with triangles
            // refused, channels just dropped or no vertices at all.
            if (readsBetween)
                Read(mesh);
        }
    }

    /// Everything the mesh holds, read after the sequence, and what it logged.
    static std::string Describe(Mesh& mesh, const LogCapture& log)
    {
        std::ostringstream out;
        const VertexData& data = mesh.GetVertexData();
        // The mask has one bit per channel in the order of the names below: V 1, N 2, C 4, U 8, W
        // 0x10, T 0x20, so 0x1f is everything but T. The stream goes back to decimal at once
        // because the same stream prints plain counts later.
        out << mesh.GetVertexCount() << "v 0x" << std::hex << mesh.GetAvailableChannels() << std::dec;
        // Indexed by channel number, so the order here has to match the channel constants.
        const char* names[kShaderChannelCount] = {"V", "N", "C", "U", "W", "T"};
        for (int c = 0; c < kShaderChannelCount; ++c) {
            // An absent channel is left out, while one that is present on an empty mesh still
            // prints its name without values, as in "0v 0x5 | V | C".
            if (!data.HasChannel(c))
                continue;
            out << " | " << names[c];
            for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i) {
                out << " ";
                if (c == kShaderChannelVertex)
                    out << Vector(mesh.GetVertexBegin()[i]);
                else if (c == kShaderChannelNormal)
                    out << Vector(mesh.GetNormalBegin()[i]);
                else if (c == kShaderChannelColor) {
                    // The components are cast to int because an output stream writes a byte-sized
                    // integer as a character, not as a number.
                    const ColorRGBA32 color = mesh.GetColorBegin()[i];
                    out << int(color.r) << "," << int(color.g) << "," << int(color.b) << "," << int(color.a);
                } else if (c == kShaderChannelTangent) {
                    const Vector4f t = mesh.GetTangentBegin()[i];
                    out << Vector(Vector3f(t.x, t.y, t.z)) << "," << Number(t.w);
                } else {
                    const Vector2f uv = mesh.GetUvBegin(c == kShaderChannelTexCoord0 ? 0 : 1)[i];
                    out << Number(uv.x) << "," << Number(uv.y);
                }
            }
        }
        // The box is printed as the mesh stores it, not worked out from the positions above, so a
        // box that lags behind the positions shows up in the text.
        out << " | box " << Vector(mesh.GetBounds().GetCenter()) << " " << Vector(mesh.GetBounds().GetExtent());
        for (int s = 0; s < mesh.GetSubMeshCount(); ++s) {
            const SubMesh& sub = mesh.GetSubMesh(s);
            // The start is in bytes while the count is in indices: a second sub-mesh behind six
            // 16-bit indices prints as "3@12".
            out << " | sub " << sub.indexCount << "@" << sub.firstByte << " v" << sub.firstVertex << "+"
                << sub.vertexCount << " " << Vector(sub.localAABB.GetCenter()) << " "
                << Vector(sub.localAABB.GetExtent());
        }
        out << " | layout";
        for (int s = 0; s < kMaxVertexStreams; ++s) {
            const StreamInfo& stream = data.GetStream(s);
            // A stream without channels is skipped, so one entry means interleaved data and two
            // mean the split that a skin brings.
            if (stream.channelMask != 0)
                out << " 0x" << std::hex << stream.channelMask << std::dec << "@" << stream.offset << "/"
                    << int(stream.stride);
        }
        for (int c = 0; c < kShaderChannelCount; ++c) {
            const ChannelInfo& channel = data.GetChannel(c);
            out << " " << int(channel.stream) << "." << int(channel.offset) << "." << int(channel.format) << "."
                << int(channel.dimension);
        }
        out << " " << data.GetDataSize() << "B " << data.GetVertexSize() << "/v";
        // Messages come last and in logged order, so a missing, extra or repeated one fails the
        // comparison just as a wrong value does.
        for (const std::string& message : log.GetMessages())
            out << " | " << message;
        return out.str();
    }

private:
    // The layout must be available after any step, even a refused "tri" on a mesh without vertices
    // or a "clear", so a null here fails the test at that step.
    static void Read(Mesh& mesh) { EXPECT_NE(nullptr, mesh.GetVertexData().GetChannels()); }

    /// One step: a letter for a channel setter and the array's length ("v4": four positions; "u0":
    /// an empty uv array), or a named call. The values set depend on the step's number s.
    void Apply(Mesh& mesh, const std::string& step, float s)
    {
        const char kind = step[0];
        // atoi stops at the first character that is not a digit, so "v4" gives 4 while named steps
        // such as "tri1" or "sub2" give 0 and leave the arrays below empty.
        const uint32_t n = uint32_t(std::atoi(step.c_str() + 1));
        std::vector<Vector3f> points(n), normals(n);
        std::vector<Vector4f> tangents(n);
        std::vector<Vector2f> uvs(n);
        std::vector<ColorRGBA> colors(n);
        std::vector<ColorRGBA32> colors32(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Each value mixes the vertex index with the step number, so the expected text tells
            // which call wrote it: "2,5,0" under V is vertex 2 set by step 5. The index modulo 2
            // in z gives the boxes some depth.
            const float v = float(i);
            points[i] = Vector3f(v, s, float(i % 2));
            normals[i] = Vector3f(0, v, s);
            tangents[i] = Vector4f(s, 0, 0, v);
            uvs[i] = Vector2f(v, s);
            // These floats end up as bytes: vertex 1 at step 4 has 0.25, 0.125, 1 and 0.5, which
            // reads back as 64,32,255,128. Vertex 5 asks for 1.25 in red and reads back as 255, so
            // values above one are clamped.
            colors[i] = ColorRGBA(v / 4, s / 32, 1, 0.5f);
            colors32[i] = ColorRGBA32(uint8_t(i), uint8_t(s), 7, 255);
        }
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t second[3] = {1, 2, 3};
        // Sized from the mesh as it is before the step, so "skin" passes one influence per vertex.
        // Only the first weight is set, which puts the full weight in one slot.
        std::vector<BoneInfluence> skin(mesh.GetVertexCount());
        for (BoneInfluence& influence : skin)
            influence.weight[0] = 1.0f;
        // Named steps are tested before the letters because they share first letters with the
        // setters: "up" would otherwise clear the uvs, "keep" the colours and "noskin" the
        // normals, each with a length of 0.
        if (step == "tri") {
            // The count goes back to one first, so "tri" after "sub2" leaves just the quad.
            mesh.SetSubMeshCount(1);
            mesh.SetTriangles(quad, 6, 0);
        } else if (step == "sub2") {
            mesh.SetSubMeshCount(2);
        } else if (step == "tri1") {
            // Writes into sub-mesh 1, so a "sub2" has to come earlier in the sequence.
            mesh.SetTriangles(second, 3, 1);
        } else if (step == "rn") {
            mesh.RecalculateNormals();
        } else if (step == "rb") {
            mesh.RecalculateBounds();
        } else if (step == "read") {
            Read(mesh);
        } else if (step == "up") {
            // Asks for a buffer with the channels the mesh has at this moment. The setters that
            // follow must still give the same final mesh.
            mesh.GetSharedVBO(mesh.GetAvailableChannels());
        } else if (step == "keep") {
            mesh.Clear(true);
        } else if (step == "clear") {
            mesh.Clear(false);
        } else if (step == "hint") {
            // The mask announces normals, colours and both uv sets but not positions, so the
            // following "v" step adds a channel that was not announced.
            mesh.ClearWithChannels(kShaderChannelNormalMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask |
                                   kShaderChannelTexCoord1Mask);
        } else if (step == "skin") {
            mesh.SetBoneWeightsChecked(skin.data(), uint32_t(skin.size()));
        } else if (step == "noskin") {
            // A null array with length 0 removes the skin. The channels then return to a single
            // stream with their values kept.
            mesh.SetBoneWeightsChecked(nullptr, 0);
        } else if (kind == 'v') {
            mesh.SetVertices(points.data(), n);
        } else if (kind == 'n') {
            mesh.SetNormals(normals.data(), n);
        } else if (kind == 't') {
            mesh.SetTangents(tangents.data(), n);
        } else if (kind == 'u' || kind == 'w') {
            mesh.SetUV(kind == 'u' ? 0 : 1, uvs.data(), n);
        } else if (kind == 'c') {
            mesh.SetColors(colors.data(), n);
        } else if (kind == 'k') {
            mesh.SetColors32(colors32.data(), n);
        } else {
            // A misspelt step fails the test instead of being passed over, which would leave the
            // sequence shorter than it reads.
            ADD_FAILURE() << "unknown step " << step;
        }
    }
};

// Expected strings are shared by both ways of reading, so a change in when the mesh settles its
// layout may not alter any value, offset, box or message. The sequences pair up on purpose:
// setting the six channels forwards or backwards gives the same 60-byte vertex, and a skin that is
// set and removed gives one stream where a skin that stays gives two.
TEST_F(MeshChannelSequenceTest, ASequenceLeavesTheSameMeshHoweverItsReadsFall)
{
    // Each mesh as Describe writes it: vertex count and channel mask, each channel's values, the
    // bounds (centre, extents), each sub-mesh (indices@first byte, vertex range, bounds), the
    // streams (mask@offset/stride) and channels (stream.offset.format.dimension), block and
    // vertex sizes, then the messages logged.
    const struct {
        // Some steps are meant to fail or to undo others. "u3" and "n3" on four vertices are
        // refused and logged, "c0" and "u0" drop their channel, and "v3" is refused once the quad
        // uses four vertices. Growing with "v5" or "v6" fills the new vertices of channels already
        // set: white for colours, zero for uvs. "v0" empties the mesh but keeps its colour
        // channel.
        const char* steps;
        // With a skin, "0x3@0/24 0x1c@96/20" has positions and normals in 24-byte vertices, then
        // the rest from byte 96, four times 24. After "rn" the quad's two triangles face +y and
        // -y, so vertices 0 and 2, which both use, cancel to 0,0,0, while 1 and 3 keep 0,1,0 and
        // 0,-1,0. In "v4 rb u4 v4 n3 c4" the second "v4" has the same length and leaves the box at
        // height 1 although the positions are at 4.
        const char* mesh;
    } cases[] = {
        {"v4 u4 skin c4 n4 w4",
         "4v 0x1f | V 0,1,0 1,1,1 2,1,0 3,1,1 | N 0,0,5 0,1,5 0,2,5 0,3,5"
         " | C 0,32,255,128 64,32,255,128 128,32,255,128 191,32,255,128 | U 0,2 1,2 2,2 3,2 | W 0,6 1,6 2,6 3,6"
         " | box 1.5,1,0.5 1.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0x3@0/24 0x1c@96/20 0.0.0.3 0.12.0.3 1.0.2.1 1.4.0.2 1.12.0.2 0.0.0.0 176B 44/v"},
        {"v4 n4 c4 u4 w4 t4 tri rb",
         "4v 0x3f | V 0,1,0 1,1,1 2,1,0 3,1,1 | N 0,0,2 0,1,2 0,2,2 0,3,2"
         " | C 0,24,255,128 64,24,255,128 128,24,255,128 191,24,255,128 | U 0,4 1,4 2,4 3,4"
         " | W 0,5 1,5 2,5 3,5 | T 6,0,0,0 6,0,0,1 6,0,0,2 6,0,0,3 | box 1.5,1,0.5 1.5,0,0.5"
         " | sub 6@0 v0+4 1.5,1,0.5 1.5,0,0.5"
         " | layout 0x3f@0/60 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.36.0.2 0.44.0.4 240B 60/v"},
        {"tri v4 t4 w4 u4 k4 n4 tri rb",
         "4v 0x3f | V 0,2,0 1,2,1 2,2,0 3,2,1 | N 0,0,7 0,1,7 0,2,7 0,3,7"
         " | C 0,6,7,255 1,6,7,255 2,6,7,255 3,6,7,255 | U 0,5 1,5 2,5 3,5 | W 0,4 1,4 2,4 3,4"
         " | T 3,0,0,0 3,0,0,1 3,0,0,2 3,0,0,3 | box 1.5,2,0.5 1.5,0,0.5 | sub 6@0 v0+4 1.5,2,0.5 1.5,0,0.5"
         " | layout 0x3f@0/60 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.36.0.2 0.44.0.4 240B 60/v"
         " | Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"v4 u4 c4 u3 v6 u6 k6",
         "6v 0xd | V 0,5,0 1,5,1 2,5,0 3,5,1 4,5,0 5,5,1"
         " | C 0,7,7,255 1,7,7,255 2,7,7,255 3,7,7,255 4,7,7,255 5,7,7,255 | U 0,6 1,6 2,6 3,6 4,6 5,6"
         " | box 2.5,5,0.5 2.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0xd@0/24 0.0.0.3 0.0.0.0 0.12.2.1 0.16.0.2 0.0.0.0 0.0.0.0 144B 24/v"
         " | Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"v4 u4 c4 w4 c0 n4 u0 rb",
         "4v 0x13 | V 0,1,0 1,1,1 2,1,0 3,1,1 | N 0,0,6 0,1,6 0,2,6 0,3,6 | W 0,4 1,4 2,4 3,4"
         " | box 1.5,1,0.5 1.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0x13@0/32 0.0.0.3 0.12.0.3 0.0.0.0 0.0.0.0 0.24.0.2 0.0.0.0 128B 32/v"},
        {"v4 u4 read c4 up n4 tri up w4 rb",
         "4v 0x1f | V 0,1,0 1,1,1 2,1,0 3,1,1 | N 0,0,6 0,1,6 0,2,6 0,3,6"
         " | C 0,32,255,128 64,32,255,128 128,32,255,128 191,32,255,128 | U 0,2 1,2 2,2 3,2"
         " | W 0,9 1,9 2,9 3,9 | box 1.5,1,0.5 1.5,0,0.5 | sub 6@0 v0+4 1.5,1,0.5 1.5,0,0.5"
         " | layout 0x1f@0/44 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.36.0.2 0.0.0.0 176B 44/v"},
        {"v4 tri u4 c4 v3 v5 rn",
         "5v 0xf | V 0,6,0 1,6,1 2,6,0 3,6,1 4,6,0 | N 0,0,0 0,1,0 0,0,0 0,-1,0 0,0,0"
         " | C 0,32,255,128 64,32,255,128 128,32,255,128 191,32,255,128 255,255,255,255"
         " | U 0,3 1,3 2,3 3,3 0,0 | box 2,6,0.5 2,0,0.5 | sub 6@0 v0+4 1.5,6,0.5 1.5,0,0.5"
         " | layout 0xf@0/36 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.0.0.0 0.0.0.0 180B 36/v"
         " | Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by"
         " the triangles array."},
        {"hint v4 tri sub2 tri1 u4 w4 c4 rn rb hint v6 tri u6 w6 c6 rn rb",
         "6v 0x1f | V 0,12,0 1,12,1 2,12,0 3,12,1 4,12,0 5,12,1 | N 0,0,0 0,1,0 0,0,0 0,-1,0 0,0,0 0,0,0"
         " | C 0,128,255,128 64,128,255,128 128,128,255,128 191,128,255,128 255,128,255,128 255,128,255,128"
         " | U 0,14 1,14 2,14 3,14 4,14 5,14 | W 0,15 1,15 2,15 3,15 4,15 5,15 | box 2.5,12,0.5 2.5,0,0.5"
         " | sub 6@0 v0+4 1.5,12,0.5 1.5,0,0.5"
         " | layout 0x1f@0/44 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.36.0.2 0.0.0.0 264B 44/v"},
        {"v4 u4 c4 keep v5 u5 c5 tri rb",
         "5v 0xd | V 0,5,0 1,5,1 2,5,0 3,5,1 4,5,0"
         " | C 0,56,255,128 64,56,255,128 128,56,255,128 191,56,255,128 255,56,255,128 | U 0,6 1,6 2,6 3,6 4,6"
         " | box 2,5,0.5 2,0,0.5 | sub 6@0 v0+4 1.5,5,0.5 1.5,0,0.5"
         " | layout 0xd@0/24 0.0.0.3 0.0.0.0 0.12.2.1 0.16.0.2 0.0.0.0 0.0.0.0 120B 24/v"},
        {"v4 u4 skin c4 n4 noskin t4",
         "4v 0x2f | V 0,1,0 1,1,1 2,1,0 3,1,1 | N 0,0,5 0,1,5 0,2,5 0,3,5"
         " | C 0,32,255,128 64,32,255,128 128,32,255,128 191,32,255,128 | U 0,2 1,2 2,2 3,2"
         " | T 7,0,0,0 7,0,0,1 7,0,0,2 7,0,0,3 | box 1.5,1,0.5 1.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0x2f@0/52 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.0.0.0 0.36.0.4 208B 52/v"},
        {"v4 u4 c4 clear v4 t4 w4",
         "4v 0x31 | V 0,5,0 1,5,1 2,5,0 3,5,1 | W 0,7 1,7 2,7 3,7 | T 6,0,0,0 6,0,0,1 6,0,0,2 6,0,0,3"
         " | box 1.5,5,0.5 1.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0x31@0/36 0.0.0.3 0.0.0.0 0.0.0.0 0.0.0.0 0.12.0.2 0.20.0.4 144B 36/v"},
        {"v4 u4 c4 u4 n4 v4 tri sub2 tri1",
         "4v 0xf | V 0,6,0 1,6,1 2,6,0 3,6,1 | N 0,0,5 0,1,5 0,2,5 0,3,5"
         " | C 0,24,255,128 64,24,255,128 128,24,255,128 191,24,255,128 | U 0,4 1,4 2,4 3,4"
         " | box 1.5,6,0.5 1.5,0,0.5 | sub 6@0 v0+4 1.5,6,0.5 1.5,0,0.5 | sub 3@12 v1+3 2,6,0.5 1,0,0.5"
         " | layout 0xf@0/36 0.0.0.3 0.12.0.3 0.24.2.1 0.28.0.2 0.0.0.0 0.0.0.0 144B 36/v"},
        {"v4 rb u4 v4 n3 c4",
         "4v 0xd | V 0,4,0 1,4,1 2,4,0 3,4,1 | C 0,48,255,128 64,48,255,128 128,48,255,128 191,48,255,128"
         " | U 0,3 1,3 2,3 3,3 | box 1.5,1,0.5 1.5,0,0.5 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0xd@0/24 0.0.0.3 0.0.0.0 0.12.2.1 0.16.0.2 0.0.0.0 0.0.0.0 96B 24/v"
         " | Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices"
         " array."},
        {"v4 u4 c4 v0 u0",
         "0v 0x5 | V | C | box 0,0,0 0,0,0 | sub 0@0 v0+0 0,0,0 0,0,0"
         " | layout 0x5@0/16 0.0.0.3 0.0.0.0 0.12.2.1 0.0.0.0 0.0.0.0 0.0.0.0 0B 16/v"},
        {"v4 u4 w4 v6 tri rn",
         "6v 0x1b | V 0,4,0 1,4,1 2,4,0 3,4,1 4,4,0 5,4,1 | N 0,0,0 0,1,0 0,0,0 0,-1,0 0,0,0 0,0,0"
         " | U 0,2 1,2 2,2 3,2 0,0 0,0 | W 0,3 1,3 2,3 3,3 0,0 0,0 | box 2.5,4,0.5 2.5,0,0.5"
         " | sub 6@0 v0+4 1.5,4,0.5 1.5,0,0.5"
         " | layout 0x1b@0/40 0.0.0.3 0.12.0.3 0.0.0.0 0.24.0.2 0.32.0.2 0.0.0.0 240B 40/v"},
    };
    for (const auto& c : cases) {
        for (const bool readsBetween : {false, true}) {
            SCOPED_TRACE(std::string(c.steps) + (readsBetween ? ", read after each step" : ""));
            // A new mesh for each run, so nothing carries over from the run with the other read
            // setting.
            Mesh& mesh = NewMesh();
            // Opened after the mesh is made and closed with the iteration, so it holds only what
            // this sequence logs.
            LogCapture log;
            Run(mesh, c.steps, readsBetween);
            EXPECT_EQ(c.mesh, Describe(mesh, log));
        }
    }
}

}  // namespace
