// Single script fields through the read and write converters: exact stream bytes, alignment,
// strings, matrices, the native-backed classes and nested classes and structs.
#include <gtest/gtest.h>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Curves/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"

namespace {

// The bool takes one byte, then padding brings the int to offset 4, for 8 bytes in total.
TEST_F(ScriptConverterTest, BoolThenIntIsOneByteThreeBytesOfAlignmentAndFourBytes)
{
    MonoObject* instance = New("BoolThenInt");
    Field<uint8_t>(instance, "flag") = 1;
    Field<int32_t>(instance, "number") = 0x01020304;
    const Bytes bytes = Write(instance);
    EXPECT_EQ(ByteBuilder().U8(1).Align().I32(0x01020304).Get(), bytes);

    MonoObject* back = New("BoolThenInt");
    // Read returns the number of bytes it consumed, so equality with the size shows that it
    // neither stopped early nor ran past the end.
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    EXPECT_EQ(1, Field<uint8_t>(back, "flag"));
    EXPECT_EQ(0x01020304, Field<int32_t>(back, "number"));
}

// Memory is column-major: row r, column c lies at index c * 4 + r. Filling each place with its own
// index makes the stream show the order directly, the first row being 0, 4, 8, 12.
TEST_F(ScriptConverterTest, MatrixTravelsRowByRowAndReadsBackIntoItsColumnMajorPlaces)
{
    MonoObject* instance = New("MatrixHolder");
    float* matrix = &Field<float>(instance, "matrix");
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    const Bytes bytes = Write(instance);
    ByteBuilder expected;
    for (float value : {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15})
        expected.F32(value);
    EXPECT_EQ(expected.Get(), bytes);

    MonoObject* back = New("MatrixHolder");
    Read(back, bytes);
    const float* read = &Field<float>(back, "matrix");
    // The second float in the stream is 4 and must land at index 4, not 1; a reader that copied
    // the stream straight through would fail from there on.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(float(i), read[i]) << i;
}

TEST_F(ScriptConverterTest, StringsAreCountBytesAndAlignmentAndNeverReadBackAsNull)
{
    MonoObject* instance = New("StringHolder");
    EXPECT_EQ(ByteBuilder().U32(0).Get(), Write(instance)) << "a null string is written as the empty one";
    // The count is in bytes, not characters: the accented letter takes two in UTF-8, so five
    // characters give 6, followed by two bytes of padding.
    SetString(instance, "text", "h\xC3\xA9llo");
    EXPECT_EQ(ByteBuilder().U32(6).Text("h\xC3\xA9llo").Align().Get(), Write(instance));

    struct Case {
        const char* description;
        Bytes bytes;
        const char* expected;
    };
    // Raw takes an explicit length because the text holds a zero byte in its middle. 0xFF and 0xFE
    // cannot occur in UTF-8, so that text cannot be converted and comes back empty.
    const Case cases[] = {
        {"empty", ByteBuilder().U32(0).Get(), ""},
        {"UTF-8", ByteBuilder().String("h\xC3\xA9llo").Get(), "h\xC3\xA9llo"},
        {"a zero byte ends the text", ByteBuilder().U32(5).Raw("ab\0cd", 5).Align().Get(), "ab"},
        {"bytes that are not UTF-8", ByteBuilder().U32(2).U8(0xFF).U8(0xFE).Align().Get(), ""},
    };
    for (const Case& c : cases)
    {
        MonoObject* back = New("StringHolder");
        // The whole string is consumed even when its text is cut short or rejected: the zero-byte
        // case takes 4 + 5 + 3 = 12 bytes though only "ab" survives. Otherwise the fields after it
        // would be read from the wrong place.
        EXPECT_EQ(c.bytes.size(), Read(back, c.bytes)) << c.description;
        EXPECT_EQ(c.expected, StringOf(ObjectField(back, "text"))) << c.description;
    }
}

TEST_F(ScriptConverterTest, EveryValueKindRoundTripsInItsLayout)
{
    MonoObject* instance = New("AllValues");
    Field<uint8_t>(instance, "b") = 0xAB;
    Field<uint8_t>(instance, "t") = 1;
    Field<int32_t>(instance, "i") = -5;
    Field<float>(instance, "f") = 1.5f;
    Field<double>(instance, "d") = 2.25;
    SetString(instance, "s", "xyz");
    // Each pointer addresses the first float of a struct field and the counts below give how many
    // follow, so both arrays must stay in the same order.
    float* floats[] = {&Field<float>(instance, "v2"), &Field<float>(instance, "v3"), &Field<float>(instance, "v4"),
                       &Field<float>(instance, "r"),  &Field<float>(instance, "q"),  &Field<float>(instance, "bounds"),
                       &Field<float>(instance, "c")};
    const int counts[] = {2, 3, 4, 4, 4, 6, 4};
    // Every float gets a distinct value from field and position, so a swap would show. The bounds
    // are field 5, so their fifth float is 5 * 10 + 4 = 54, the value checked after the read.
    for (int k = 0; k < 7; ++k)
        for (int i = 0; i < counts[k]; ++i)
            floats[k][i] = float(k * 10 + i);
    Field<uint32_t>(instance, "c32") = 0x11223344;
    Field<int32_t>(instance, "mask") = 0x80000001;
    Field<uint8_t>(instance, "byteEnum") = 200;
    Field<int32_t>(instance, "intEnum") = -7;

    // The sum below comes to 220 bytes. The string is 4 + 3 + 1 = 8, the first float group is 17
    // floats or 68 bytes, and the last is 10 floats or 40 bytes.
    const Bytes bytes = Write(instance);
    // byte, bool, int, float, double, string, 2+3+4+4+4 floats, matrix, 6 + 4 floats, two
    // 32-bit values, byte enum with its alignment, int enum.
    EXPECT_EQ(4u + 4 + 4 + 4 + 8 + 8 + 68 + 64 + 40 + 8 + 4 + 4, bytes.size());
    // The single byte is padded to four, which puts the bool at offset 4.
    EXPECT_EQ(0xAB, bytes[0]);
    EXPECT_EQ(1, bytes[4]);
    // The byte enum with its padding and the int enum are the last two groups of 4 bytes, so the
    // enum's value sits 8 from the end.
    EXPECT_EQ(200, bytes[bytes.size() - 8]);

    MonoObject* back = New("AllValues");
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    // Writing the object again compares all fields at once, including the matrix and the others
    // that have no check of their own.
    EXPECT_EQ(bytes, Write(back));
    EXPECT_EQ("xyz", StringOf(ObjectField(back, "s")));
    EXPECT_EQ(54.0f, (&Field<float>(back, "bounds"))[4]);
    EXPECT_EQ(-7, Field<int32_t>(back, "intEnum"));
}

TEST_F(ScriptConverterTest, NullCurveIsWrittenAsTheDefaultAndReadIntoANewInstance)
{
    // The curve field is null in a new instance. The native-backed classes differ here from plain
    // nested classes, where a write fills a null field with a constructed object.
    MonoObject* instance = New("NativeBacked");
    const Bytes bytes = Write(instance);
    EXPECT_EQ(nullptr, ObjectField(instance, "curve")) << "a write leaves null fields null";
    // No keys, then the wrap modes before and after the curve: 12 bytes. Only the front of the
    // stream is compared, because the other native-backed fields follow.
    const Bytes defaultCurve = ByteBuilder().U32(0).I32(kCurveWrapClamp).I32(kCurveWrapClamp).Get();
    ASSERT_GE(bytes.size(), defaultCurve.size());
    EXPECT_EQ(defaultCurve, Bytes(bytes.begin(), bytes.begin() + defaultCurve.size()));

    MonoObject* source = New("NativeBacked");
    MonoObject* curveObject = NewEngine("AnimationCurve");
    ObjectField(source, "curve") = curveObject;
    AnimationCurve* curve = RecordOf<AnimationCurve>(curveObject);
    ASSERT_NE(nullptr, curve) << "the constructor makes the native curve";
    Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(2.0f, 3.0f)};
    // Just one slope is set, so that the two slopes of a key cannot be exchanged unnoticed.
    keys[1].inSlope = 0.5f;
    curve->Assign(keys, keys + 2);
    curve->SetPreInfinity(2);
    const Bytes curveBytes = Write(source);
    // Each key is time, value, in slope and out slope, giving 4 + 2 * 16 + 8 = 44 bytes. The
    // pre-infinity set to 2 above appears as the repeat mode, while the untouched one stays at
    // clamp.
    const Bytes expected = ByteBuilder()
                               .U32(2)
                               .F32(0).F32(1).F32(0).F32(0)
                               .F32(2).F32(3).F32(0.5f).F32(0)
                               .I32(kCurveWrapRepeat)
                               .I32(kCurveWrapClamp)
                               .Get();
    EXPECT_EQ(expected, Bytes(curveBytes.begin(), curveBytes.begin() + expected.size()));

    MonoObject* back = New("NativeBacked");
    EXPECT_EQ(curveBytes.size(), Read(back, curveBytes));
    // The field was null before the read, so finding a record here shows that the read made both
    // the managed object and its native curve.
    AnimationCurve* read = RecordOf<AnimationCurve>(ObjectField(back, "curve"));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(2, read->GetKeyCount());
    EXPECT_EQ(0.5f, read->GetKey(1).inSlope);
    EXPECT_EQ(2, read->GetPreInfinity());
    EXPECT_EQ(curveBytes, Write(back));
}

TEST_F(ScriptConverterTest, GradientRectOffsetAndStyleRoundTripThroughTheirNativeRecords)
{
    MonoObject* source = New("NativeBacked");
    MonoObject* gradientObject = NewEngine("Gradient");
    MonoObject* offsetObject = NewEngine("RectOffset");
    MonoObject* styleObject = NewEngine("GUIStyle");
    // The curve is left null on purpose, so it takes its default 12 bytes and the offsets below
    // stay simple.
    ObjectField(source, "gradient") = gradientObject;
    ObjectField(source, "offset") = offsetObject;
    ObjectField(source, "style") = styleObject;
    GradientColorKey colors[3] = {{ColorRGBA(1, 0, 0, 1), 0.0f}, {ColorRGBA(0, 1, 0, 1), 0.5f}, {ColorRGBA(0, 0, 1, 1), 1.0f}};
    GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    RecordOf<Gradient>(gradientObject)->SetKeys(colors, 3, alphas, 2);
    *RecordOf<RectOffset>(offsetObject) = RectOffset{1, -2, 3, -4};
    GUIStyle& style = *RecordOf<GUIStyle>(styleObject);
    style.m_Name = "button";
    style.GetState(GUIStyle::kHover).m_Background = 40;
    style.GetState(GUIStyle::kOnFocused).m_TextColor = ColorRGBA(0.25f, 0.5f, 0.75f, 1);
    style.GetOffset(GUIStyle::kPadding).m_Top = 6;
    style.m_Font = 44;
    style.m_FontSize = 12;
    style.m_WordWrap = true;
    style.m_ContentOffset = Vector2f(1, 2);
    // Set to a value that must not come back: the clip offset is not part of the stream.
    style.m_ClipOffset = Vector2f(9, 9);
    style.m_FixedHeight = 20;
    style.m_StretchHeight = true;

    const Bytes bytes = Write(source);
    EXPECT_EQ(9.0f, style.m_ClipOffset.x) << "a write leaves the clip offset as it is";
    // Curve (null: default), gradient, rect offset, style.
    const size_t curveSize = 12, gradientSize = 68, offsetSize = 16;
    // 12 + 68 + 16 puts the style at offset 96. It takes 312 bytes with an empty name, and the six
    // characters of this one are padded to 8, so the total is 416.
    ASSERT_EQ(curveSize + gradientSize + offsetSize + 312 + 8, bytes.size()) << "the name 'button' adds 8 bytes";
    // The rect offset lies between the gradient and the style, at bytes 80 to 95.
    EXPECT_EQ(ByteBuilder().I32(1).I32(-2).I32(3).I32(-4).Get(),
              Bytes(bytes.begin() + curveSize + gradientSize, bytes.begin() + curveSize + gradientSize + offsetSize));

    MonoObject* back = New("NativeBacked");
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    const Gradient* gradient = RecordOf<Gradient>(ObjectField(back, "gradient"));
    ASSERT_NE(nullptr, gradient);
    EXPECT_EQ(3, gradient->GetNumColorKeys());
    EXPECT_EQ(2, gradient->GetNumAlphaKeys());
    EXPECT_EQ(-4, RecordOf<RectOffset>(ObjectField(back, "offset"))->m_Bottom);
    const GUIStyle* read = RecordOf<GUIStyle>(ObjectField(back, "style"));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("button", read->m_Name);
    EXPECT_EQ(40, read->GetState(GUIStyle::kHover).m_Background);
    EXPECT_EQ(0.75f, read->GetState(GUIStyle::kOnFocused).m_TextColor.b);
    EXPECT_EQ(6, read->GetOffset(GUIStyle::kPadding).m_Top);
    EXPECT_EQ(44, read->m_Font);
    EXPECT_EQ(12, read->m_FontSize);
    EXPECT_TRUE(read->m_WordWrap);
    // Never set in this test, so it checks that the default value survives the round trip.
    EXPECT_TRUE(read->m_RichText);
    EXPECT_EQ(2.0f, read->m_ContentOffset.y);
    EXPECT_EQ(0.0f, read->m_ClipOffset.x) << "a read replaces the whole style";
    EXPECT_EQ(20.0f, read->m_FixedHeight);
    EXPECT_TRUE(read->m_StretchHeight);
    // Equal although the two clip offsets differ, because that field is not written.
    EXPECT_EQ(bytes, Write(back));
}

TEST_F(ScriptConverterTest, GradientKeyCountsBelowTwoReadAsTwo)
{
    MonoObject* source = New("NativeBacked");
    // A null gradient is still written in full as the default one, so the count bytes are there to
    // be changed.
    Bytes bytes = Write(source);
    // The gradient's two count bytes follow the curve (12 bytes), 8 keys and 16 times.
    bytes[12 + 32 + 32] = 0;
    // The counts are now 0 and 1, both below the minimum of two. They sit at offsets 76 and 77,
    // and the 68 bytes of the gradient end with two bytes of padding after them.
    bytes[12 + 32 + 32 + 1] = 1;
    MonoObject* back = New("NativeBacked");
    Read(back, bytes);
    const Gradient* gradient = RecordOf<Gradient>(ObjectField(back, "gradient"));
    ASSERT_NE(nullptr, gradient);
    EXPECT_EQ(2, gradient->GetNumColorKeys());
    EXPECT_EQ(2, gradient->GetNumAlphaKeys());
}

// Neither the class nor the struct adds a marker, a count or a null flag to the stream. A null
// class field therefore has to be written as the fields of a real object.
TEST_F(ScriptConverterTest, NestedClassAndStructFieldsAreTheirFieldsInOrder)
{
    MonoObject* instance = New("Nested");
    ASSERT_EQ(nullptr, ObjectField(instance, "item"));
    Field<int32_t>(instance, "after") = 9;
    const Bytes bytes = Write(instance);
    // item.value, item.label, point.x, point.name, point.y, after: nothing of their own.
    EXPECT_EQ(ByteBuilder().I32(0).U32(0).I32(0).U32(0).F32(0).I32(9).Get(), bytes);
    MonoObject* item = ObjectField(instance, "item");
    ASSERT_NE(nullptr, item) << "a null class field gets a constructed instance";
    // This field is not in the stream, so 42 can only come from the constructor. It shows that the
    // object was constructed and not merely allocated.
    EXPECT_EQ(42, Field<int32_t>(item, "constructed"));

    // Different values in all six fields, so a read in the wrong order would show. Both two-letter
    // strings need padding, which makes the input 4 + 8 + 4 + 8 + 4 + 4 = 32 bytes.
    const Bytes input = ByteBuilder().I32(5).String("it").I32(-3).String("pt").F32(2.5f).I32(11).Get();
    MonoObject* back = New("Nested");
    EXPECT_EQ(input.size(), Read(back, input));
    MonoObject* readItem = ObjectField(back, "item");
    ASSERT_NE(nullptr, readItem);
    EXPECT_EQ(42, Field<int32_t>(readItem, "constructed"));
    EXPECT_EQ(5, Field<int32_t>(readItem, "value"));
    EXPECT_EQ("it", StringOf(ObjectField(readItem, "label")));
    MonoClass* pointClass = FixtureClass("Point");
    // A struct field is stored inside the object that holds it, so its address is the start of the
    // struct's data and there is no separate object to follow.
    char* point = &Field<char>(back, "point");
    // Mono counts field offsets from the start of a boxed object, header included, while an
    // embedded struct has no header. With a header of 16 bytes, a field reported at 16 lies at
    // offset 0 of the struct.
    const size_t header = GetScriptingObjectHeaderSize();
    auto pointField = [&](const char* name) {
        return point + mono_field_get_offset(mono_class_get_field_from_name(pointClass, name)) - header;
    };
    EXPECT_EQ(-3, *reinterpret_cast<int32_t*>(pointField("x")));
    EXPECT_EQ("pt", StringOf(*reinterpret_cast<MonoObject**>(pointField("name"))));
    EXPECT_EQ(2.5f, *reinterpret_cast<float*>(pointField("y")));
    EXPECT_EQ(11, Field<int32_t>(back, "after"));
    EXPECT_EQ(input, Write(back));
}

}  // namespace
