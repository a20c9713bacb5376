// Program parameters: built-ins kept apart, sorting and lookup by name ID, and the value buffer.
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Checks parameter registration, sorting and value writing by adding parameters and then looking
// at the lists, the name set and the raw bytes. TableSource answers requests with values computed
// from the property ID, so a value found in the buffer tells which parameter was written there.
// UniqueName keeps names fresh across tests, because an interned name keeps its ID. The later two
// tests size a byte vector from GetValueBufferSize, let PrepareValues fill it and copy values out
// with memcpy at hand-computed offsets.
class TableSource : public GpuProgramPropertySource {
public:
    float GetFloat(ShaderPropertyID id) const override { return static_cast<float>(id); }
    Vector4f GetVector(ShaderPropertyID id) const override { return Vector4f(float(id), 1, 2, 3); }
    int GetValueArray(ShaderPropertyID id, int count, float* out) const override
    {
        // The smaller of the two counts wins, so a test can offer fewer elements than are asked
        // for: with arrayLength 3 and a count of 16, three floats are written and 3 is returned.
        const int available = std::min(count, arrayLength);
        for (int i = 0; i < available; ++i)
            out[i] = static_cast<float>(i);
        return available;
    }
    TextureBindingRecord GetTexture(ShaderPropertyID id, int dimension) const override
    {
        TextureBindingRecord record;
        record.textureID = id;
        record.SetFlags(dimension, 0, true);
        return record;
    }
    int32_t GetBuffer(ShaderPropertyID id) const override { return id * 10; }
    int arrayLength = 16;
};

// One counter serves all bases, so no two calls in a run return the same name, whatever base they
// pass.
std::string UniqueName(const char* base)
{
    static int counter = 0;
    return std::string(base) + std::to_string(++counter);
}

TEST(GpuProgramParametersTest, InstanceMatricesAndScaleGoToTheBuiltinTable)
{
    GpuProgramParameters params;
    PropertyNamesSet names;
    // Neither built-in reaches the plain list or takes buffer space; their indices 4 and 9 come
    // back as locations. The scale vector is found in the slot at kShaderInstanceMatCount.
    params.AddMatrixParam(4, "glstate_matrix_mvp", 4, 4, -1, &names);
    params.AddVectorParam(9, kShaderParamFloat, 4, "orvel_Scale", -1, &names);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(0, params.GetValueBufferSize());
    EXPECT_EQ(4, params.GetBuiltin(kShaderInstanceMatMVP).location);
    EXPECT_EQ(9, params.GetBuiltin(kShaderInstanceMatCount).location);
    EXPECT_TRUE(names.names.empty());

    // Built-in vectors are ordinary parameters but not entered into the name collection.
    params.AddVectorParam(1, kShaderParamFloat, 4, "_Time", -1, &names);
    EXPECT_EQ(1u, params.GetValueParams().size());
    EXPECT_TRUE(names.names.empty());
}

TEST(GpuProgramParametersTest, SortedByNameIDAndFoundByIt)
{
    // Ordinary names get counter IDs in interning order: make three and add them out of order.
    const std::string a = UniqueName("_A"), b = UniqueName("_B"), c = UniqueName("_C");
    const ShaderPropertyID ida = GetShaderPropertyID(a.c_str());
    const ShaderPropertyID idb = GetShaderPropertyID(b.c_str());
    const ShaderPropertyID idc = GetShaderPropertyID(c.c_str());
    // Everything below relies on the IDs rising from a to c, so the test stops here if interning
    // gave another order.
    ASSERT_LT(ida, idb);
    ASSERT_LT(idb, idc);

    GpuProgramParameters params;
    PropertyNamesSet names;
    params.AddVectorParam(7, kShaderParamFloat, 4, c.c_str(), -1, &names);
    params.AddVectorParam(3, kShaderParamFloat, 4, a.c_str(), -1, &names);
    params.AddMatrixParam(5, b.c_str(), 4, 4, -1, &names);
    EXPECT_EQ(GpuProgramParameters::kChanged, params.GetState());
    // Each four-component vector takes 16 bytes. The 4x4 matrix takes 68: a 4-byte element count,
    // then 16 floats.
    EXPECT_EQ(16 + 16 + 68, params.GetValueBufferSize());
    EXPECT_EQ(16 + 16 + 68, names.valueSize);

    params.MakeReady();
    EXPECT_EQ(GpuProgramParameters::kSorted, params.GetState());
    int buffer = 0;
    const GpuProgramParameters::ValueParameter* found = params.FindParam(idb, &buffer);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(5, found->index) << "the third added";
    EXPECT_EQ(-1, buffer);
    // Only ida, idb and idc were added, so an ID beyond idc has no match and gives null.
    EXPECT_EQ(nullptr, params.FindParam(idc + 1000));

    TableSource source;
    source.arrayLength = 3;
    std::vector<uint8_t> values(size_t(params.GetValueBufferSize()), 0xEE);
    uint8_t* end = params.PrepareValues(source, values.data());
    EXPECT_EQ(values.data() + values.size(), end) << "a short array still reserves 68 bytes";
    Vector4f first;
    std::memcpy(&first, values.data(), sizeof(first));
    EXPECT_EQ(float(ida), first.x) << "written in name order: a, b, c";
    int32_t count = 0;
    // The matrix follows a's 16 bytes and starts with its count, 3 here because the source had
    // three floats. Vector c still starts at 84, which is 16 + 68.
    std::memcpy(&count, values.data() + 16, sizeof(count));
    EXPECT_EQ(3, count);
    Vector4f last;
    std::memcpy(&last, values.data() + 16 + 68, sizeof(last));
    EXPECT_EQ(float(idc), last.x);
}

TEST(GpuProgramParametersTest, ConstantBuffersTexturesAndBuffersFollowThePlainList)
{
    const std::string scalar = UniqueName("_S"), inBlock = UniqueName("_U"), texture = UniqueName("_T"),
                      buffer = UniqueName("_Buf");
    GpuProgramParameters params;
    // The returned index goes where other parameters pass -1, and FindParam later reports it for
    // the vector in the block.
    const int block = params.AddConstantBuffer("Globals", 64, 2);
    params.AddVectorParam(32, kShaderParamFloat, 4, inBlock.c_str(), block, nullptr);
    params.AddVectorParam(1, kShaderParamFloat, 1, scalar.c_str(), -1, nullptr);
    params.AddTextureParam(0, 0, texture.c_str(), 2, nullptr);
    params.AddBufferParam(3, buffer.c_str(), nullptr);
    // The scalar takes a full 16 bytes, the block's vector 16, the texture 80 and the buffer 4:
    // 116 in all.
    EXPECT_EQ(16 + 16 + 80 + 4, params.GetValueBufferSize());

    TableSource source;
    std::vector<uint8_t> values(size_t(params.GetValueBufferSize()));
    params.PrepareValues(source, values.data());
    Vector4f plain;
    std::memcpy(&plain, values.data(), sizeof(plain));
    EXPECT_EQ(Vector4f(float(GetShaderPropertyID(scalar.c_str())), 0, 0, 0), plain) << "one column: (v, 0, 0, 0)";
    Vector4f blockValue;
    // The block's vector was added first but is written after the plain scalar. GetVector gives
    // (id, 1, 2, 3), hence z is 2.
    std::memcpy(&blockValue, values.data() + 16, sizeof(blockValue));
    EXPECT_EQ(2.0f, blockValue.z);
    TextureBindingRecord binding;
    std::memcpy(&binding, values.data() + 32, sizeof(binding));
    EXPECT_EQ(GetShaderPropertyID(texture.c_str()), binding.textureID);
    EXPECT_EQ(2, binding.GetDimension());

    int found = 0;
    ASSERT_NE(nullptr, params.FindParam(GetShaderPropertyID(inBlock.c_str()), &found));
    EXPECT_EQ(block, found);
}
}
