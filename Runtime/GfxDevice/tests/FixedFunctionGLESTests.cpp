// The fixed-function state record, the generated GLSL text, and about thirty generated programs
// compiled and linked on Mesa at GLSL ES 1.00 and 3.00.
#include "GLESTestContext.h"

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionShaderGenGLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <string>
#include <vector>

namespace {
// The arguments are the operation, a source and an operand number for each of two inputs, then a
// scale. Operand 0 reads the source as it is and primary is the vertex colour, so this word
// becomes texture times v_color.
const uint32_t kModulateTexturePrimary =
    MakeCombinerWord(kCombinerModulate, kCombinerSrcTexture, 0, kCombinerSrcPrimary, 0, 1);
const uint32_t kReplaceTexture = MakeCombinerWord(kCombinerReplace, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, 1);

// One row of kStates, filled by position. A field added or moved here shifts the meaning of the
// table rows and of the nameless rows written inside the tests.
struct StateSpec {
    const char* name;
    int lights;
    // The numbers the record stores: 1 is directional and 2 is a point light. Entries a row leaves
    // out are 0, and the lights field says how many count.
    int lightTypes[4];
    bool specular;
    int colorMaterial;
    bool noVertexColor;
    int units;
    // Used for the first unit alone, as is cube; further units get kTexGenNone and dimension 2.
    int texGen;
    bool cube;
    bool matrix;
    bool projected;
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    int fog;
    // Rows without an alpha test put 255 here, not 0; the record turns it into 0.
    int alphaTest;
    int primitive;
    bool lighting;
};

// Spreads a row over texture units and inputs and lets BuildFixedFunctionState() make the record,
// so the shader text tests cover that step too. A row's units must not exceed
// kMaxFixedFunctionUnitsGLES, the size of the local array; the largest row uses 8.
FixedFunctionStateGLES MakeState(const StateSpec& spec)
{
    TextureUnitStateGLES units[kMaxFixedFunctionUnitsGLES];
    for (int i = 0; i < spec.units; ++i) {
        units[i].dimension = spec.cube && i == 0 ? kTexDimCubeGLES : 2;
        // SetTexGen() is called instead of storing the mode because it also sets posNeeded and
        // normalNeeded.
        units[i].SetTexGen(i == 0 ? spec.texGen : kTexGenNone);
        units[i].identityMatrix = !spec.matrix;
        units[i].isProjected = spec.projected;
        units[i].colorCombiner = int32_t(spec.colorCombiner);
        units[i].alphaCombiner = int32_t(spec.alphaCombiner);
    }
    FixedFunctionInputsGLES inputs;
    inputs.lighting = spec.lighting;
    inputs.lightCount = spec.lights;
    for (int i = 0; i < 4; ++i)
        inputs.lightTypes[i] = spec.lightTypes[i];
    inputs.separateSpecular = spec.specular;
    inputs.colorMaterial = spec.colorMaterial;
    inputs.noVertexColor = spec.noVertexColor;
    inputs.usedUnits = spec.units;
    // This points at the local array, so the record has to be built before the function returns.
    inputs.units = units;
    inputs.fogMode = spec.fog;
    inputs.alphaTest = spec.alphaTest;
    inputs.primitive = spec.primitive;
    FixedFunctionStateGLES state;
    BuildFixedFunctionState(inputs, state);
    return state;
}

// Added, biased, then doubled: texture 0.5 and previous 0.75 give (0.5 + 0.75 - 0.5) * 2 = 1.5.
const uint32_t kAddSigned2x = MakeCombinerWord(kCombinerAddSigned, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, 2);
// In the dot3 row this colour word goes with a separate alpha word, while the RGBA form below
// serves as both words of its row.
const uint32_t kDot3 = MakeCombinerWord(kCombinerDot3, kCombinerSrcTexture, 0, kCombinerSrcPrimary, 0, 1);
const uint32_t kDot3RGBA = MakeCombinerWord(kCombinerDot3RGBA, kCombinerSrcTexture, 0, kCombinerSrcPrimary, 0, 1);
// The first argument picks the three-input function, 0 being a lerp with the third input as its
// factor: a texture alpha of 0.25 gives a quarter of the texture and three quarters of the
// previous colour.
const uint32_t kLerpByTexture =
    MakeCombinerWord3(0, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, kCombinerSrcTexture, 0, 1);
// Covers function 1 with operand numbers other than 0 and a scale of 4. Its row takes
// kMultiplySubtract, function 3, as the alpha word, so both are compiled in one shader.
const uint32_t kMultiplyAdd =
    MakeCombinerWord3(1, kCombinerSrcTexture, 2, kCombinerSrcConstant, 1, kCombinerSrcPrimary, 1, 4);
const uint32_t kMultiplySubtract =
    MakeCombinerWord3(3, kCombinerSrcConstant, 3, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, 1);
const uint32_t kSubtract = MakeCombinerWord(kCombinerSubtract, kCombinerSrcPrimary, 2, kCombinerSrcTexture, 3, 1);
const uint32_t kAdd = MakeCombinerWord(kCombinerAdd, kCombinerSrcTexture, 1, kCombinerSrcConstant, 0, 1);

// name, lights, types, specular, colour material, no vertex colour, units, tex-gen, cube, matrix,
// projected, colour combiner, alpha combiner, fog, alpha test, primitive, lighting
const StateSpec kStates[] = {
    {"plain", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, 0, false},
    {"uniform colour", 0, {}, false, 0, true, 0, 0, false, false, false, 0, 0, 0, 255, 0, false},
    {"one texture", 0, {}, false, 0, false, 1, 0, false, false, false, kModulateTexturePrimary, kModulateTexturePrimary, 0, 255, 0, false},
    {"split combiners", 0, {}, false, 0, false, 1, 0, false, false, false, kModulateTexturePrimary, kReplaceTexture, 0, 255, 0, false},
    {"two units", 0, {}, false, 0, false, 2, 0, false, false, false, kAddSigned2x, kAddSigned2x, 0, 255, 0, false},
    {"eight units", 0, {}, false, 0, false, 8, 0, false, false, false, kModulateTexturePrimary, kModulateTexturePrimary, 0, 255, 0, false},
    {"texture matrix", 0, {}, false, 0, false, 1, 0, false, true, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"projected", 0, {}, false, 0, false, 1, 0, false, true, true, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"sphere map", 0, {}, false, 0, false, 1, kTexGenSphereMap, false, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"object tex-gen", 0, {}, false, 0, false, 1, kTexGenObject, false, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"eye linear", 0, {}, false, 0, false, 1, kTexGenEyeLinear, false, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"cube reflect", 0, {}, false, 0, false, 1, kTexGenCubeReflect, true, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"cube normal", 0, {}, false, 0, false, 1, kTexGenCubeNormal, true, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"cube identity", 0, {}, false, 0, false, 1, 0, true, false, false, kReplaceTexture, kReplaceTexture, 0, 255, 0, false},
    {"dot3", 0, {}, false, 0, false, 1, 0, false, false, false, kDot3, kReplaceTexture, 0, 255, 0, false},
    {"dot3 rgba", 0, {}, false, 0, false, 1, 0, false, false, false, kDot3RGBA, kDot3RGBA, 0, 255, 0, false},
    {"lerp", 0, {}, false, 0, false, 1, 0, false, false, false, kLerpByTexture, kLerpByTexture, 0, 255, 0, false},
    {"multiply-add", 0, {}, false, 0, false, 2, 0, false, false, false, kMultiplyAdd, kMultiplySubtract, 0, 255, 0, false},
    {"subtract add", 0, {}, false, 0, false, 1, 0, false, false, false, kSubtract, kAdd, 0, 255, 0, false},
    {"fog linear", 0, {}, false, 0, false, 1, 0, false, false, false, kReplaceTexture, kReplaceTexture, 1, 255, 0, false},
    {"fog exp", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 2, 255, 0, false},
    {"fog exp2", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 3, 255, 0, false},
    {"alpha never", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncNever, 0, false},
    {"alpha less", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncLess, 0, false},
    {"alpha equal", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncEqual, 0, false},
    {"alpha lequal", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncLEqual, 0, false},
    {"alpha greater", 0, {}, false, 0, false, 1, 0, false, false, false, kReplaceTexture, kReplaceTexture, 0, kFuncGreater, 0, false},
    {"alpha notequal", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncNotEqual, 0, false},
    {"alpha gequal", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, kFuncGEqual, 0, false},
    {"points", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, kPrimitivePoints, false},
    {"lit no lights", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, 0, true},
    {"one directional", 1, {1}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, 0, true},
    {"point and spot", 2, {2, 0}, true, 0, false, 1, 0, false, false, false, kModulateTexturePrimary, kModulateTexturePrimary, 1, 255, 0, true},
    {"four mixed, emission", 4, {0, 1, 2, 1}, true, kColorMaterialEmission, false, 0, 0, false, false, false, 0, 0, 3, 255, 0, true},
    {"ambient-diffuse, reflect", 3, {1, 1, 1}, false, kColorMaterialAmbientDiffuse, true, 1, kTexGenCubeReflect, true, true, false, kReplaceTexture, kReplaceTexture, 2, kFuncGreater, 0, true},
};

// Vertex shader text for a row. Version 200 gives GLSL ES 1.00 with attribute and varying and no
// #version line; 300 gives text that starts with #version 300 es.
std::string Vertex(const StateSpec& spec, int version)
{
    return GenerateFixedFunctionVertexShader(MakeState(spec), version);
}
std::string Fragment(const StateSpec& spec, int version)
{
    return GenerateFixedFunctionFragmentShader(MakeState(spec), version);
}
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

// One state object goes through several builds here, so each build must also clear what the one
// before had set.
TEST(FixedFunctionStateGLES, RecordsLightsUnitsFogAndAlphaTest)
{
    StateSpec spec = kStates[0];
    spec.lighting = true;
    spec.lights = 2;
    spec.lightTypes[0] = kFFLightDirectional;
    spec.lightTypes[1] = kFFLightPoint;
    FixedFunctionStateGLES state = MakeState(spec);
    // Four bits for each light, the first light lowest: 1 for directional, 2 for point, and F in
    // the six slots without a light.
    EXPECT_EQ(0xFFFFFF21u, state.lightTypes);
    // One point light among the two is enough to keep this switch off.
    EXPECT_FALSE(state.Has(kFFSwitchAllLightsDirectional));
    EXPECT_EQ(2, state.lightCount);

    spec.lighting = false;
    state = MakeState(spec);
    // The row still asks for two lights, but with lighting off none is recorded: each slot reads F
    // and the count is 0.
    EXPECT_EQ(0xFFFFFFFFu, state.lightTypes);
    EXPECT_EQ(0, state.lightCount);

    // Unset fog is 0; Always, Disabled and unset alpha tests are 0; the entry point takes the test.
    EXPECT_EQ(0, state.fogMode);
    for (int function : {int(kFuncDisabled), int(kFuncAlways), 255})
        EXPECT_EQ(0, MakeState({"", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, -1, function, 0, false}).alphaTest);
    TextureUnitStateGLES units[1];
    FixedFunctionInputsGLES inputs;
    inputs.alphaTest = kFuncGreater;
    // With the entry point doing the test, the record holds 0 whatever the function is. Clearing
    // the flag with the same inputs brings kFuncGreater back.
    inputs.alphaTestByEntryPoint = true;
    BuildFixedFunctionState(inputs, state);
    EXPECT_EQ(0, state.alphaTest);
    inputs.alphaTestByEntryPoint = false;
    BuildFixedFunctionState(inputs, state);
    EXPECT_EQ(kFuncGreater, state.alphaTest);

    // A unit with tex-gen gets its matrix bit; a cube unit its cube bit.
    units[0].dimension = kTexDimCubeGLES;
    units[0].SetTexGen(kTexGenCubeReflect);
    units[0].isProjected = true;
    inputs.units = units;
    inputs.usedUnits = 1;
    BuildFixedFunctionState(inputs, state);
    // Both low bits are set for unit 0. The matrix bit comes from the tex-gen, although
    // identityMatrix still has its default of true; isProjected accounts for the other.
    EXPECT_EQ(3u, state.textureMatrixFlags);
    EXPECT_EQ(1, state.cubeUnits);
    EXPECT_EQ(kTexGenCubeReflect, state.texGenModes[0]);
    // An unused unit reads as 0 in the record, even though a reset unit's own texGen is -1.
    EXPECT_EQ(0, state.texGenModes[1]);
    // Records built separately from equal inputs compare equal, so whatever fills the unused slots
    // must be the same each time.
    EXPECT_TRUE(MakeState({"", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, 0, false}) ==
                MakeState({"", 0, {}, false, 0, false, 0, 0, false, false, false, 0, 0, 0, 255, 0, false}));

    // Capture starts after the earlier builds, so the one message belongs to the build with colour
    // material mode 3.
    LogCapture log;
    inputs.lighting = true;
    inputs.colorMaterial = 3;
    BuildFixedFunctionState(inputs, state);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Unsupported color material mode", log.GetMessages()[0]);
    // The unsupported mode is dropped: the build finishes with neither switch set.
    EXPECT_FALSE(state.Has(kFFSwitchColorMaterialEmission) || state.Has(kFFSwitchColorMaterialAmbientDiffuse));
}

TEST(TextureUnitStateGLES, ResetAndTexGenNeeds)
{
    TextureUnitStateGLES unit;
    EXPECT_EQ(-1.0f, unit.envColor[0]);
    EXPECT_EQ(1000000.0f, unit.mipBias);
    EXPECT_EQ(-1, unit.texture);
    EXPECT_EQ(-1, unit.texGen);
    EXPECT_TRUE(unit.identityMatrix);
    // Modes 1 to 5 each need one input, position or normal, never both; 0 and the unknown 9 need
    // neither. One unit runs through them in turn, so SetTexGen() must clear as well as set: 2
    // drops the normal that 1 asked for, and 9 drops the one left by 5.
    const struct {
        int mode;
        bool position, normal;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, false},
                 {4, false, true},  {5, false, true}, {9, false, false}};
    for (const auto& c : cases) {
        unit.SetTexGen(c.mode);
        EXPECT_EQ(c.position, unit.posNeeded) << c.mode;
        EXPECT_EQ(c.normal, unit.normalNeeded) << c.mode;
    }
}

TEST(TextureUnitStateGLES, TextureMatricesFollowEveryTexGenMode)
{
    // World: uniform scale 2 at (1, 2, 3); view: identity, so world-view is the world.
    Matrix4x4f world;
    world.SetIdentity();
    world.Get(0, 0) = world.Get(1, 1) = world.Get(2, 2) = 2.0f;
    // Get() takes row, then column, so the translation sits in the last column and points are
    // multiplied as column vectors.
    world.Get(0, 3) = 1.0f;
    world.Get(1, 3) = 2.0f;
    world.Get(2, 3) = 3.0f;
    TextureUnitStateGLES unit;
    unit.textureMatrix.SetIdentity();
    unit.textureMatrix.Get(0, 3) = 0.25f;  // an offset of a quarter in u
    // With the flag left at true the texture matrix would be skipped, as the last case shows.
    unit.identityMatrix = false;
    const auto expect = [](const Matrix4x4f& got, const float (&rows)[4][4], const char* what) {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_FLOAT_EQ(rows[row][column], got.Get(row, column)) << what << " " << row << "," << column;
    };
    unit.SetTexGen(kTexGenNone);
    expect(TextureGenerationMatrix(unit, world, world), {{1, 0, 0, 0.25f}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
           "none: the texture matrix");
    unit.SetTexGen(kTexGenEyeLinear);
    // Texture matrix times world-view: the scale of 2 stays and u moves by 1 + 0.25 = 1.25, while
    // the other two offsets remain 2 and 3.
    expect(TextureGenerationMatrix(unit, world, world), {{2, 0, 0, 1.25f}, {0, 2, 0, 2}, {0, 0, 2, 3}, {0, 0, 0, 1}},
           "eye linear: times world-view");
    // Sphere map: x and y scaled by 0.5 / 2 and moved by 0.5, z dropped, translation gone.
    unit.SetTexGen(kTexGenSphereMap);
    // The factor 0.5 / 2 times the world's scale of 2 gives 0.5. Both offsets start at 0.5, and
    // the texture matrix adds 0.25 to u, making 0.75.
    expect(TextureGenerationMatrix(unit, world, world),
           {{0.5f, 0, 0, 0.75f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0, 0}, {0, 0, 0, 1}}, "sphere map");
    // Cube modes: world-view's rotation without the world's scale; the texture matrix is not applied.
    for (int mode : {int(kTexGenCubeReflect), int(kTexGenCubeNormal)}) {
        unit.SetTexGen(mode);
        // The scale of 2 is divided out to 1, and neither the world's offset nor the 0.25 in u
        // appears.
        expect(TextureGenerationMatrix(unit, world, world), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
               "cube");
    }
    unit.SetTexGen(kTexGenObject);
    // textureMatrix still holds the 0.25 offset. The flag decides, not the contents, so a plain
    // identity comes back.
    unit.identityMatrix = true;
    expect(TextureGenerationMatrix(unit, world, world), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
           "object with the identity flag");
}

TEST(FixedFunctionShaderGenGLES, GoldenTexts)
{
    ScopedGraphicsCapsOverride caps;
    // Rows are picked by index in this test, so new ones belong at the end of kStates: 0 is plain,
    // 2 one texture, 3 split combiners, 4 two units, 11 cube reflect, 14 dot3, 16 lerp, 26 alpha
    // greater and 31 one directional.
    const std::string vertex = Vertex(kStates[0], 200);
    // The whole text is compared, spacing and order included. The normal is declared even though
    // main() does not read it here.
    EXPECT_EQ("    uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n",
              vertex);
    EXPECT_EQ("varying lowp vec4 v_color;\n\nvoid main()\n{\n    lowp vec4 color = v_color;\n    gl_FragColor = color;\n}\n",
              Fragment(kStates[0], 200));

    const std::string greater = Fragment(kStates[26], 300);
    // Finding it at 0 is the point: GLSL ES 3.00 needs the #version line ahead of everything else.
    EXPECT_EQ(0u, greater.find("#version 300 es\nin lowp vec4 v_color;\n"));
    EXPECT_TRUE(Has(greater, "out lowp vec4 _glesFragColor;\n"));
    // The comparison is the reverse of the alpha function: Greater keeps larger alphas, so those
    // at or below the reference are discarded. With a reference of 0.5, an alpha of 0.5 goes and
    // 0.6 stays. The colour may be written first, because a discarded fragment never reaches the
    // target.
    EXPECT_TRUE(Has(greater, "    _glesFragColor = color;\n    if (color.a <=_glesAlphaTestReference)\n        discard;\n"));
    // The variable can share its name with the built-in function: its scope begins after the
    // initializer, so the call still finds the function.
    EXPECT_TRUE(Has(greater, "        lowp vec4 texture = texture(u_sampler0, v_texCoord0);\n"));
    EXPECT_EQ(0u, Vertex(kStates[26], 300).find("#version 300 es\n"));

    // Equal colour and alpha words give one line for the whole colour.
    const std::string modulate = Fragment(kStates[2], 200);
    EXPECT_TRUE(Has(modulate, "        color = (texture).rgba * (v_color).rgba;\n")) << modulate;
    // Different words for colour and alpha take two lines, one for rgb and one for a.
    const std::string split = Fragment(kStates[3], 200);
    EXPECT_TRUE(Has(split, "        color.rgb = (texture).rgb * (v_color).rgb;\n        color.a = (texture).a;\n")) << split;
    EXPECT_TRUE(Has(Fragment(kStates[4], 200), "        color = ((texture).rgba + (prev).rgba - vec4(0.5)) * float(2.0);\n"));
    // Dot3 writes the whole colour from the rgb line and nothing for alpha.
    const std::string dot3 = Fragment(kStates[14], 200);
    // Moving both inputs from 0..1 to -1..1 takes a factor of 2 each, hence the 4: two inputs of
    // (1, 0.5, 0.5) give 4 * 0.25 = 1. The rgb line assigns a vec4 and so must fill alpha as well;
    // the alpha word's own line then replaces that value.
    EXPECT_TRUE(Has(dot3, "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (v_color).rgb - vec3(0.5))), "
                          "(texture).a);\n        color.a = (texture).a;\n"))
        << dot3;
    std::ostringstream dot3Alpha;
    WriteCombiner(dot3Alpha, 0, kDot3, kCombinerAlpha);
    EXPECT_EQ("", dot3Alpha.str());
    // mix() returns its first argument at factor 0 and its second at 1, so the word's first input,
    // the texture, has to come second.
    EXPECT_TRUE(Has(Fragment(kStates[16], 200), "        color = mix((prev).rgba, (texture).rgba, (texture).a);\n"));

    // Cube reflection computes the eye position and reflects the coordinate.
    const std::string reflect = Vertex(kStates[11], 200);
    EXPECT_TRUE(Has(reflect, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));
    EXPECT_TRUE(Has(reflect, "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n"));
    EXPECT_TRUE(Has(Fragment(kStates[11], 200), "textureCube(u_sampler0, v_texCoord0)"));
    // This looks for text that must be absent, so the pattern has to match the generator's
    // spelling, double space included. The cube reflect check above shows that it does occur; if
    // the two drifted apart, this line would pass whatever the shader holds.
    EXPECT_FALSE(Has(Vertex(kStates[31], 200), "highp vec4 eyePosition  =")) << "directional lights need no eye position";
}

TEST(FixedFunctionShaderGenGLES, UnsupportedCombinerPartsAreReportedAndReplaced)
{
    // Both captures last for the whole test, so message indices and counts run on from one case to
    // the next. Unknown operations and functions reach the log, an unknown source just the
    // console.
    LogCapture log;
    ConsoleCapture console;
    std::ostringstream out;
    // For the unknown operation 12 a constant 1.0 is written, as wide as the part asked for: vec3
    // for rgb. The line is still valid GLSL.
    WriteCombiner(out, 0, MakeCombinerWord(12, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, 1), kCombinerRGB);
    EXPECT_EQ("        color.rgb = vec3(1.0);\n", out.str());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Error: Unsupported combiner operation 12", log.GetMessages()[0]);

    std::ostringstream lerp;
    // Function 2 falls back to a lerp and gives the same line as the valid word of the lerp row.
    // The message about operation 12 is still in the log, so this one is at index 1.
    WriteCombiner(lerp, 0, MakeCombinerWord3(2, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, kCombinerSrcTexture, 0, 1),
                  kCombinerWhole);
    EXPECT_EQ("Combiner function not supported by OpenGLES, defaulting to LERP!", log.GetMessages()[1]);
    EXPECT_EQ("        color = mix((prev).rgba, (texture).rgba, (texture).a);\n", lerp.str());

    // A plain lerp byte has no operand C: the source is reported on the console only.
    std::ostringstream plain;
    // The missing factor is replaced by vec4(1.0), and mix() with a factor of 1 returns its second
    // argument.
    WriteCombiner(plain, 0, MakeCombinerWord(kCombinerLerp, kCombinerSrcTexture, 0, kCombinerSrcPrevious, 0, 1),
                  kCombinerWhole);
    EXPECT_TRUE(Has(plain.str(), "(vec4(1.0)).a)"));
    EXPECT_TRUE(Has(console.Get(), "Error: Unsupported combiner source"));
    // Still 2 after three cases, so the console report added nothing to the log.
    EXPECT_EQ(2u, log.Count());
}

// The empty subclass gives these tests a suite name of their own, and with it their own list of
// parameters.
class FixedFunctionProgramsGLES : public GLESContextTest {};

TEST_P(FixedFunctionProgramsGLES, ThirtyStatesCompileAndLink)
{
    // The second pass uses uniform blocks, which need OpenGL ES 3.0, so parameter 2 runs the first
    // pass alone. The capability is set before any text is generated or program linked in the
    // pass.
    for (bool uniformBlocks : {false, true}) {
        if (uniformBlocks && GetParam() < 3)
            continue;
        m_Caps->Caps().hasUniformBuffers = uniformBlocks;
        for (const StateSpec& spec : kStates) {
            // All rows share one test, so the trace is what names the row and the pass when a
            // check fails.
            SCOPED_TRACE(std::string(spec.name) + (uniformBlocks ? " (blocks)" : ""));
            // A fresh capture for each row keeps one row's messages from counting against the
            // next.
            LogCapture log;
            const FixedFunctionStateGLES state = MakeState(spec);
            const EngineString vertex = GenerateFixedFunctionVertexShader(state, Version()).c_str();
            const EngineString fragment = GenerateFixedFunctionFragmentShader(state, Version()).c_str();
            const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
            const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
            // EXPECT rather than ASSERT: after a failed compile the test must still reach the
            // glDeleteShader() calls and go on to the remaining rows.
            EXPECT_TRUE(CompileShader(vs, kGLSLVertexShader, vertex));
            EXPECT_TRUE(CompileFragmentShader(fs, fragment));
            {
                // The inner block ends the program's life before its shaders are deleted, so both
                // shaders exist while it is linked and applied.
                FixedFunctionProgramGLES program(vs, fs);
                EXPECT_NE(0u, program.GetGLProgram());
                EXPECT_EQ(0u, log.Count()) << (log.Count() ? log.GetMessages()[0] : "");
                BuiltinShaderParams builtins;
                // Applying comes before the glGetError() check, so errors from using the program
                // are caught as well as those from building it.
                program.Apply(builtins);
                // A program that failed to link has the name 0 and was reported above, so its
                // parameters are not searched.
                if (program.GetGLProgram() != 0 && state.fogMode > 0) {
                    // The fog uniforms are built-ins read from the device's block.
                    EXPECT_NE(nullptr, program.GetParams().FindParam(GetShaderPropertyID("_glesFogParams")));
                }
                // Reading an error also clears it, so what one row leaves behind is reported with
                // that row and not carried into the next.
                EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
            }
            glDeleteShader(vs);
            glDeleteShader(fs);
        }
    }
}

// With 35 rows, parameter 2 builds 35 programs and parameter 3 builds 70, half of them with
// uniform blocks.
INSTANTIATE_TEST_SUITE_P(Api, FixedFunctionProgramsGLES, ::testing::Values(2, 3));
