// Array and list fields through the read and write converters: exact bytes per element kind,
// reuse of managed arrays and list backing arrays, null fields and null class elements, and
// damaged element counts.
#include <gtest/gtest.h>

#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"

namespace {

// Fills managed arrays and lists by hand, writes them through the script converters, compares the
// stream byte for byte and reads it back into new or existing instances. The expected stream is
// put together with ByteBuilder: a 32-bit element count, then the elements, padded to four bytes
// where they are smaller. The helpers create arrays by class name, from the core library unless
// another image is given, and reach single elements. Many checks compare object identity as well,
// because reuse of arrays and elements is part of what the converters must keep.
MonoArray* NewArray(const char* nameSpace, const char* className, int length, MonoImage* image = mono_get_corlib())
{
    return mono_array_new(mono_domain_get(), mono_class_from_name(image, nameSpace, className), length);
}

// Takes the image from the engine's Object class, so that NewArray can find engine types, which
// the core library does not contain.
MonoImage* EngineImage()
{
    return mono_class_get_image(GetFixtureClass("Object", true));
}

// The address is the array's start plus sizeof(T) times the index, so T sets the step and the
// caller keeps the index in range. A smaller T looks inside larger elements: float at index 5 is
// the sixth float of the first box. Meant for plain values; references are stored with
// mono_array_setref, which tells the garbage collector.
template <class T>
T& Element(MonoArray* array, int index)
{
    return *reinterpret_cast<T*>(mono_array_addr_with_size(array, sizeof(T), index));
}

MonoObject* ObjectElement(MonoArray* array, int index)
{
    return mono_array_get(array, MonoObject*, index);
}

TEST_F(ScriptConverterTest, BoolArrayOfFiveIsCountFiveBytesAndThreeBytesOfAlignment)
{
    MonoObject* instance = New("BoolArray");
    MonoArray* flags = NewArray("System", "Boolean", 5);
    // Mono zeroes new arrays, so setting the two true elements is enough.
    Element<uint8_t>(flags, 0) = 1;
    Element<uint8_t>(flags, 3) = 1;
    ArrayField(instance, "flags") = flags;
    const Bytes bytes = Write(instance);
    // Four bytes of count, five of flags and three of padding make 12. The padding follows the
    // last element, not each one.
    EXPECT_EQ(ByteBuilder().U32(5).U8(1).U8(0).U8(0).U8(1).U8(0).U8(0).U8(0).U8(0).Get(), bytes);

    MonoObject* back = New("BoolArray");
    // Read returns the offset it stopped at, so equality means that the trailing padding was
    // consumed too.
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    MonoArray* read = ArrayField(back, "flags");
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(5u, mono_array_length(read));
    EXPECT_EQ(1, Element<uint8_t>(read, 3));
    EXPECT_EQ(0, Element<uint8_t>(read, 4));
}

TEST_F(ScriptConverterTest, StringArrayElementsAreEachAlignedAndANullElementIsEmpty)
{
    MonoObject* instance = New("StringArray");
    MonoArray* texts = NewArray("System", "String", 2);
    // Index 1 stays null on purpose.
    mono_array_setref(texts, 0, mono_string_new(mono_domain_get(), "ab"));
    ArrayField(instance, "texts") = texts;
    const Bytes bytes = Write(instance);
    // The first string takes a length, two characters and two padding bytes; the null one is just
    // a length of 0. With the count that makes 16 bytes, and nothing in them tells a null string
    // from an empty one.
    EXPECT_EQ(ByteBuilder().U32(2).U32(2).Text("ab").U8(0).U8(0).U32(0).Get(), bytes);

    MonoObject* back = New("StringArray");
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    MonoArray* read = ArrayField(back, "texts");
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(2u, mono_array_length(read));
    EXPECT_EQ("ab", StringOf(ObjectElement(read, 0)));
    EXPECT_EQ("", StringOf(ObjectElement(read, 1)));
}

TEST_F(ScriptConverterTest, ListOfIntWritesItsCountAndKeepsItsBackingArrayWhenTheCountMatches)
{
    MonoObject* instance = New("IntList");
    // The list's class is read from the field's declared type, because a closed generic such as a
    // list of int cannot be looked up by a plain class name.
    MonoObject* list = NewScriptingObject(mono_class_from_mono_type(
        mono_field_get_type(mono_class_get_field_from_name(FixtureClass("IntList"), "numbers"))));
    // Allocation does not run a constructor, so it is run explicitly.
    RunDefaultConstructor(list);
    // Eight slots holding 10 to 17 with a count of 3 make capacity and count differ, so the test
    // can tell which one the converters use.
    MonoArray* backing = NewArray("System", "Int32", 8);
    for (int i = 0; i < 8; ++i)
        Element<int32_t>(backing, i) = 10 + i;
    ListItems(list) = backing;
    Field<int32_t>(list, kGenericListSizeFieldName) = 3;
    ObjectField(instance, "numbers") = list;

    EXPECT_EQ(ByteBuilder().U32(3).I32(10).I32(11).I32(12).Get(), Write(instance)) << "the count, not the backing length";

    // The count stays 3, so slots 0 to 2 are overwritten in place with 7, 8 and 9, and slot 3
    // still holds 13.
    Read(instance, ByteBuilder().U32(3).I32(7).I32(8).I32(9).Get());
    EXPECT_EQ(list, ObjectField(instance, "numbers"));
    EXPECT_EQ(backing, ListItems(list)) << "reading unchanged counts allocates no array";
    EXPECT_EQ(8u, mono_array_length(backing));
    EXPECT_EQ(3, ListCount(list));
    EXPECT_EQ(9, Element<int32_t>(backing, 2));
    EXPECT_EQ(13, Element<int32_t>(backing, 3)) << "what lies beyond the count is kept";

    // A count of 4 differs from 3, so a new array of exactly 4 replaces the old one, although its
    // 8 slots would have been enough.
    Read(instance, ByteBuilder().U32(4).I32(1).I32(2).I32(3).I32(4).Get());
    MonoArray* replaced = ListItems(list);
    EXPECT_NE(backing, replaced);
    EXPECT_EQ(4u, mono_array_length(replaced));
    EXPECT_EQ(4, ListCount(list));
    EXPECT_EQ(4, Element<int32_t>(replaced, 3));
}

TEST_F(ScriptConverterTest, NullArrayAndListFieldsWriteCountZeroStayNullAndReadIntoNewOnes)
{
    struct Case {
        const char* className;
        bool isList;
    };
    for (const Case& c : {Case{"IntArray", false}, Case{"IntList", true}})
    {
        MonoObject* instance = New(c.className);
        // A null field writes the same four zero bytes as an empty one, and writing does not fill
        // the field in.
        EXPECT_EQ(ByteBuilder().U32(0).Get(), Write(instance)) << c.className;
        EXPECT_EQ(nullptr, ObjectField(instance, "numbers")) << c.className;

        Read(instance, ByteBuilder().U32(2).I32(5).I32(6).Get());
        MonoObject* field = ObjectField(instance, "numbers");
        ASSERT_NE(nullptr, field) << c.className;
        // For a list the field holds the list object, whose backing array has to be fetched; for
        // an array the field is the array itself.
        MonoArray* array = c.isList ? ListItems(field) : reinterpret_cast<MonoArray*>(field);
        ASSERT_EQ(2u, mono_array_length(array)) << c.className;
        EXPECT_EQ(6, Element<int32_t>(array, 1)) << c.className;
        if (c.isList)
        {
            EXPECT_EQ(2, ListCount(field));
        }

        // Null is therefore not kept over a round trip: it is written as count 0 and read as an
        // empty array or list.
        MonoObject* empty = New(c.className);
        Read(empty, ByteBuilder().U32(0).Get());
        ASSERT_NE(nullptr, ObjectField(empty, "numbers")) << c.className << ": a read of no elements still makes one";
    }
}

TEST_F(ScriptConverterTest, NullClassElementsBecomeConstructedInstancesOnReadAndWrite)
{
    for (const char* className : {"ItemArray", "ItemList"})
    {
        MonoObject* instance = New(className);
        MonoArray* items = NewArray("ScriptConverterFixtures", "Item", 3, mono_class_get_image(FixtureClass("Item")));
        // Allocated without its constructor, so its constructed field stays 0 while a constructed
        // instance has 42. That tells an element that was kept from one that was made by the
        // converter.
        MonoObject* middle = NewScriptingObject(FixtureClass("Item"));
        Field<int32_t>(middle, "value") = 5;
        mono_array_setref(items, 1, middle);
        if (std::string(className) == "ItemArray")
            ArrayField(instance, "items") = items;
        else
        {
            // Reading a count of 0 creates the list object, which then receives the prepared array
            // and a count of 3 directly.
            Read(instance, ByteBuilder().U32(0).Get());
            MonoObject* list = ObjectField(instance, "items");
            ListItems(list) = items;
            Field<int32_t>(list, kGenericListSizeFieldName) = 3;
        }
        const Bytes bytes = Write(instance);
        // Each item is a value and a label length, 8 bytes, so three items and the count take 28.
        EXPECT_EQ(ByteBuilder().U32(3).I32(0).U32(0).I32(5).U32(0).I32(0).U32(0).Get(), bytes) << className;
        // Writing changes the managed array itself: slots 0 and 2, null before, now hold
        // constructed instances, while the middle one is untouched.
        for (int i = 0; i < 3; ++i)
        {
            MonoObject* element = ObjectElement(items, i);
            ASSERT_NE(nullptr, element) << className << " " << i;
            EXPECT_EQ(i == 1 ? 0 : 42, Field<int32_t>(element, "constructed")) << "null elements get constructed instances";
        }

        // One slot is emptied again while the count stays 3, so the read reuses this array and
        // items still points at the current one.
        mono_array_setref(items, 0, nullptr);
        Read(instance, ByteBuilder().U32(3).I32(1).String("a").I32(2).String("b").I32(3).String("c").Get());
        MonoObject* first = ObjectElement(items, 0);
        ASSERT_NE(nullptr, first) << className;
        EXPECT_EQ(42, Field<int32_t>(first, "constructed"));
        // The value from the stream is stored over what the constructor left.
        EXPECT_EQ(1, Field<int32_t>(first, "value"));
        EXPECT_EQ(middle, ObjectElement(items, 1)) << "existing elements are reused";
        EXPECT_EQ("c", StringOf(ObjectField(ObjectElement(items, 2), "label")));
    }
}

TEST_F(ScriptConverterTest, StructElementsAreTransferredInPlace)
{
    MonoObject* instance = New("PointArray");
    // Each point is an int, a padded string and a float, 16 bytes here, so the whole input is 36
    // bytes.
    const Bytes input = ByteBuilder().U32(2).I32(1).String("one").F32(1.5f).I32(2).String("two").F32(2.5f).Get();
    EXPECT_EQ(input.size(), Read(instance, input));
    MonoArray* points = ArrayField(instance, "points");
    ASSERT_NE(nullptr, points);
    ASSERT_EQ(2u, mono_array_length(points));
    // Writing back the same bytes shows that all three members of both points survived, the string
    // reference included.
    EXPECT_EQ(input, Write(instance));
}

TEST_F(ScriptConverterTest, MatrixArraysTravelRowByRowAndOtherValueArraysAsOneBlock)
{
    MonoObject* instance = New("MatrixArray");
    MonoArray* matrices = NewArray("OrvelEngine", "Matrix4x4", 2, EngineImage());
    // Fills the two matrices in memory order, so float i of matrix m holds m * 100 + i and its
    // value tells where it was stored.
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 16; ++i)
            (&Element<float>(matrices, 0))[m * 16 + i] = float(m * 100 + i);
    ArrayField(instance, "matrices") = matrices;
    const Bytes bytes = Write(instance);
    ByteBuilder expected;
    expected.U32(2);
    // In memory a cell sits at column * 4 + row, while the stream goes row by row, so the first
    // row of matrix 0 is written as 0, 4, 8, 12 and that of matrix 1 as 100, 104, 108, 112.
    for (int m = 0; m < 2; ++m)
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                expected.F32(float(m * 100 + column * 4 + row));
    EXPECT_EQ(expected.Get(), bytes);
    MonoObject* back = New("MatrixArray");
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    MonoArray* read = ArrayField(back, "matrices");
    ASSERT_EQ(2u, mono_array_length(read));
    // Two matrices of 64 bytes each are compared as raw memory, which shows that reading undoes
    // the reordering.
    EXPECT_EQ(0, std::memcmp(mono_array_addr_with_size(matrices, 64, 0), mono_array_addr_with_size(read, 64, 0), 128));

    MonoObject* values = New("ValueArrays");
    // Of these fields only the byte array needs explicit padding, 3 bytes plus 1; the other
    // elements are multiples of four bytes or strings that pad themselves.
    const Bytes input = ByteBuilder()
                            .U32(3).U8(1).U8(2).U8(3).Align()               // bytes
                            .U32(1).F32(0.5f)                               // floats
                            .U32(1).F64(-2.0)                               // doubles
                            .U32(1).F32(1).F32(2).F32(3)                    // vectors
                            .U32(1).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6)  // boxes
                            .U32(2).U32(0x01020304).U32(0xA0B0C0D0)         // colors
                            .U32(2).I32(1).I32(-7)                          // enums
                            .U32(1).String("name")                          // names
                            .Get();
    // One read takes all the fields in sequence, so a wrong size in one would shift those after it
    // and miss the end offset.
    EXPECT_EQ(input.size(), Read(values, input));
    EXPECT_EQ(input, Write(values));
    EXPECT_EQ(-7, Element<int32_t>(ListItems(ObjectField(values, "enums")), 1));
    // A box is six floats, so index 5 is the last one of the single box.
    EXPECT_EQ(6.0f, Element<float>(ArrayField(values, "boxes"), 5));
}

TEST_F(ScriptConverterTest, NativeBackedElementsMoveThroughTheirRecordsAndNullsGetInstances)
{
    MonoObject* instance = New("NativeBackedArrays");
    MonoArray* curves = NewArray("OrvelEngine", "AnimationCurve", 2, EngineImage());
    MonoObject* curveObject = NewEngine("AnimationCurve");
    Keyframe key(1.0f, 2.0f);
    // The range from &key to &key + 1 holds one key. The curve at index 0 is left null.
    RecordOf<AnimationCurve>(curveObject)->Assign(&key, &key + 1);
    mono_array_setref(curves, 1, curveObject);
    ArrayField(instance, "curves") = curves;
    MonoArray* styles = NewArray("OrvelEngine", "GUIStyle", 1, EngineImage());
    ArrayField(instance, "styles") = styles;
    const Bytes bytes = Write(instance);
    // Unlike null elements of script classes, which a write replaces with instances, these stay
    // null in the array.
    EXPECT_EQ(nullptr, ObjectElement(curves, 0)) << "a write leaves null native-backed elements null";
    // The null curve is written like an empty one: no keys and two wrap modes, 12 bytes. The other
    // has one key of four floats, 28 bytes. With the array's count that makes 44.
    const Bytes curveBytes = ByteBuilder()
                                 .U32(2)
                                 .U32(0).I32(kCurveWrapClamp).I32(kCurveWrapClamp)
                                 .U32(1).F32(1).F32(2).F32(0).F32(0).I32(kCurveWrapClamp).I32(kCurveWrapClamp)
                                 .Get();
    // Only the front of the stream is compared, as the other fields follow the curves.
    EXPECT_EQ(curveBytes, Bytes(bytes.begin(), bytes.begin() + curveBytes.size()));
    // Curves, gradients (null list: none), offsets (null: none), one default style.
    EXPECT_EQ(curveBytes.size() + 4 + 4 + 4 + 312, bytes.size());

    MonoObject* back = New("NativeBackedArrays");
    EXPECT_EQ(bytes.size(), Read(back, bytes));
    MonoArray* readCurves = ArrayField(back, "curves");
    ASSERT_EQ(2u, mono_array_length(readCurves));
    for (int i = 0; i < 2; ++i)
    {
        AnimationCurve* curve = RecordOf<AnimationCurve>(ObjectElement(readCurves, i));
        ASSERT_NE(nullptr, curve) << i;
        // The curve that was null comes back with 0 keys and the other with 1, so the index is
        // also the expected key count.
        EXPECT_EQ(i, curve->GetKeyCount());
    }
    ASSERT_NE(nullptr, ObjectField(back, "gradients"));
    EXPECT_EQ(0, ListCount(ObjectField(back, "gradients")));
    MonoArray* readStyles = ArrayField(back, "styles");
    ASSERT_EQ(1u, mono_array_length(readStyles));
    ASSERT_NE(nullptr, RecordOf<GUIStyle>(ObjectElement(readStyles, 0)));
    // The instances created on reading write the same bytes as the nulls they replace.
    EXPECT_EQ(bytes, Write(back));
}

TEST_F(ScriptConverterTest, DamagedElementCountsReadAsEmptyArraysAndPutTheStreamOutOfBounds)
{
    struct Case {
        const char* className;
        const char* field;
        bool isList;
    };
    const Case cases[] = {
        {"IntArray", "numbers", false},      {"IntList", "numbers", true},   {"BoolArray", "flags", false},
        {"StringArray", "texts", false},     {"MatrixArray", "matrices", false}, {"ItemArray", "items", false},
        {"PointArray", "points", false},     {"NativeBackedArrays", "curves", false},
    };
    for (const Case& c : cases)
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 17u})
        {
            SCOPED_TRACE(std::string(c.className) + " " + std::to_string(count));
            const Bytes bytes = ByteBuilder().U32(count).I32(1).I32(2).I32(3).I32(4).Get();
            MonoObject* instance = New(c.className);
            ConsoleCapture capture;
            bool outOfBounds = false;
            const size_t end = Read(instance, bytes, 0, &outOfBounds);
            EXPECT_TRUE(outOfBounds);
            EXPECT_TRUE(capture.Contains("is corrupted")) << capture.Get();
            EXPECT_NE(bytes.size(), end) << "the caller's byte count check sees the mismatch";
            // The field still gets an array or list, an empty one, so a script does not meet null
            // after damaged data.
            MonoObject* field = ObjectField(instance, c.field);
            ASSERT_NE(nullptr, field);
            if (c.isList)
                EXPECT_EQ(0, ListCount(field));
            else
                EXPECT_EQ(0u, mono_array_length(reinterpret_cast<MonoArray*>(field)));
        }

    MonoObject* holder = New("StringHolder");
    ConsoleCapture capture;
    bool outOfBounds = false;
    // The same rule holds for a string's byte count: over two billion bytes are announced and four
    // are present.
    Read(holder, ByteBuilder().U32(0x7FFFFFFF).Text("abcd").Get(), 0, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_EQ("", StringOf(ObjectField(holder, "text"))) << "a damaged byte count reads as the empty string";
}

}  // namespace
