// The style bindings scripts reach: a copied style, state and offset pointers straight into the
// record for the indexes of its tables and IndexOutOfRangeException for any other, the field calls
// and the rectangle arithmetic of RectOffset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Mono/UnusedAssetScriptingMono.h"
#include "Runtime/Mono/tests/ScriptConverterTestSupport.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

// Finds the method by name and parameter count on the target's class and runs it. With no
// `exception` given, a raised one fails the test; otherwise it is handed to the caller, null when
// nothing was raised. A method that isn't found fails the test and returns null without touching
// `*exception`.
MonoObject* Invoke(MonoObject* target, const char* method, int parameterCount, void** arguments,
                   MonoObject** exception = nullptr)
{
    MonoMethod* found = mono_class_get_method_from_name(mono_object_get_class(target), method, parameterCount);
    EXPECT_NE(nullptr, found) << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(found, target, arguments, &raised);
    if (exception != nullptr)
        *exception = raised;
    else
        EXPECT_EQ(nullptr, raised) << method;
    return result;
}

// Mono takes a value-type argument by address and returns a pointer-sized value boxed. Unboxing
// gives the address of that value, so one more dereference yields the native pointer. Null when
// the call gave no result.
void* PointerAt(MonoObject* style, const char* method, int index)
{
    void* arguments[] = {&index};
    MonoObject* result = Invoke(style, method, 1, arguments);
    return result != nullptr ? *static_cast<void**>(mono_object_unbox(result)) : nullptr;
}

/// The class name of what the call raised; "" when it raised nothing.
std::string RaisedAt(MonoObject* style, const char* method, int index)
{
    void* arguments[] = {&index};
    MonoObject* exception = nullptr;
    Invoke(style, method, 1, arguments, &exception);
    return exception != nullptr ? mono_class_get_name(mono_object_get_class(exception)) : "";
}

// Covers both ends of each table: 0 and 7 for the eight states, 3 for the four offsets, then the
// first index past the end and -1.
TEST_F(ScriptConverterTest, StatePointersLeadIntoTheRecordAndOtherIndexesRaise)
{
    MonoObject* styleObject = NewEngine("GUIStyle");
    // The raw object pointer is used up to the end of the test; pinning keeps the object alive and
    // in place until the handle is freed.
    ScriptingGCHandle handle = ScriptingGCHandleNewPinned(styleObject);
    GUIStyle& style = *RecordOf<GUIStyle>(styleObject);
    EXPECT_EQ(&style.m_States[0], PointerAt(styleObject, "GetStyleStatePtr", 0));
    EXPECT_EQ(&style.m_States[7], PointerAt(styleObject, "GetStyleStatePtr", 7));
    EXPECT_EQ(&style.m_Offsets[3], PointerAt(styleObject, "GetRectOffsetPtr", 3));
    // Writes through the returned pointer and reads through the record, which would differ if the
    // binding returned a copy of the state.
    static_cast<GUIStyleState*>(PointerAt(styleObject, "GetStyleStatePtr", GUIStyle::kHover))->m_Background = 12;
    EXPECT_EQ(12, style.m_States[GUIStyle::kHover].m_Background) << "a state writes into its style";

    EXPECT_EQ("IndexOutOfRangeException", RaisedAt(styleObject, "GetStyleStatePtr", 8));
    EXPECT_EQ("IndexOutOfRangeException", RaisedAt(styleObject, "GetStyleStatePtr", -1));
    EXPECT_EQ("IndexOutOfRangeException", RaisedAt(styleObject, "GetRectOffsetPtr", 4));
    EXPECT_EQ("IndexOutOfRangeException", RaisedAt(styleObject, "GetRectOffsetPtr", -1));
    ScriptingGCHandleFree(handle);
}

TEST_F(ScriptConverterTest, ACopiedStyleHasItsOwnRecordWithEveryField)
{
    MonoObject* source = NewEngine("GUIStyle");
    ScriptingGCHandle sourceHandle = ScriptingGCHandleNewPinned(source);
    RecordOf<GUIStyle>(source)->m_Name = "box";
    RecordOf<GUIStyle>(source)->m_ClipOffset = Vector2f(1, 2);
    // Unlike the source, this object is not made by NewEngine; InitCopy is then invoked on it as
    // an ordinary method, and the assertion after it checks that a record is there.
    MonoObject* copy = NewScriptingObject(GetFixtureClass("GUIStyle", true));
    ScriptingGCHandle copyHandle = ScriptingGCHandleNewPinned(copy);
    // An object argument is passed as its own pointer, where PointerAt passes the address of its
    // index.
    void* arguments[] = {source};
    Invoke(copy, "InitCopy", 1, arguments);
    ASSERT_NE(nullptr, RecordOf<GUIStyle>(copy));
    // Two separate records, so the equal values below were copied and are not shared.
    EXPECT_NE(RecordOf<GUIStyle>(source), RecordOf<GUIStyle>(copy));
    EXPECT_EQ("box", RecordOf<GUIStyle>(copy)->m_Name);
    EXPECT_EQ(Vector2f(1, 2), RecordOf<GUIStyle>(copy)->m_ClipOffset);
    ScriptingGCHandleFree(copyHandle);
    ScriptingGCHandleFree(sourceHandle);
}

// A style that a script's static field holds keeps, through the unused-asset collection, the
// assets its native record names: a background of each state and the font. An asset nothing
// names goes.
TEST_F(ScriptConverterTest, TheAssetsAHeldStyleNamesSurviveTheUnusedAssetCollection)
{
    // Lets the collection reach managed statics through the scripting side; without it the held
    // style could not speak for its assets.
    InstallUnusedAssetScripting();
    auto makeAsset = [] {
        // Only the ID is kept, because the collection may delete the object: looking up an ID
        // stays valid where a pointer would dangle.
        return static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault))
            ->GetInstanceID();
    };
    const int32_t normalBackground = makeAsset(), onFocusedBackground = makeAsset(), font = makeAsset();
    const int32_t named = makeAsset();

    MonoObject* style = NewEngine("GUIStyle");
    RecordOf<GUIStyle>(style)->m_States[GUIStyle::kNormal].m_Background = normalBackground;
    RecordOf<GUIStyle>(style)->m_States[GUIStyle::kOnFocused].m_Background = onFocusedBackground;
    RecordOf<GUIStyle>(style)->m_Font = font;
    MonoClass* roots = static_cast<MonoClass*>(GetFixtureClass("LivenessRoots"));
    ASSERT_NE(nullptr, roots);
    // Static fields are stored per domain, so they are set through the class's vtable in the
    // current domain.
    MonoVTable* rootStatics = mono_class_vtable(mono_domain_get(), roots);
    MonoClassField* held = mono_class_get_field_from_name(roots, "s_Object");
    mono_field_static_set_value(rootStatics, held, style);
    // A second style nothing holds: what it names goes with the rest.
    RecordOf<GUIStyle>(NewEngine("GUIStyle"))->m_States[GUIStyle::kHover].m_Background = named;

    CollectUnusedAssetsAndDelete(true);
    for (int32_t kept : {normalBackground, onFocusedBackground, font})
        EXPECT_NE(nullptr, InstanceIDMap::Lookup(kept)) << kept;
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(named));

    // With the static cleared nothing holds the style, so a second collection shows that this
    // reference alone had kept the font.
    mono_field_static_set_value(rootStatics, held, nullptr);
    CollectUnusedAssetsAndDelete(true);
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(font)) << "dropped with the style";
    UninstallUnusedAssetScripting();
}

}  // namespace

namespace {

// Copies the bytes, since a stored value need not be aligned for a direct read. The caller must
// make sure that four bytes follow `offset`.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, &bytes[offset], sizeof(value));
    return value;
}

// The integer fields get different values, so two fields stored in swapped order would be noticed.
TEST_F(ScriptConverterTest, AStyleIsStoredWithItsFontSizeAndStyleRightAfterTheFont)
{
    MonoObject* source = New("NativeBacked");
    MonoObject* styleObject = NewEngine("GUIStyle");
    ObjectField(source, "style") = styleObject;
    GUIStyle& style = *RecordOf<GUIStyle>(styleObject);
    style.m_Name = "ab";
    style.m_FontSize = 21;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_FixedWidth = 7.5f;
    style.m_ClipOffset = Vector2f(5, 6);
    const Bytes bytes = Write(source);
    // The null curve, the default gradient and the null offset come first.
    const size_t styleStart = 12 + 68 + 16;
    // The name's 8 bytes fit the two letters of "ab"; a longer name can move every later offset.
    const size_t name = 8, states = 8 * 24, offsets = 4 * 16, font = 8;
    // 96 + 8 + 192 + 64 + 8 = 368, the first byte after the font.
    const size_t afterFont = styleStart + name + states + offsets + font;
    // The style ends at 96 + 316 = 412, which leaves 44 bytes after the font. A stored clip
    // offset, two floats, would add 8. The assertion also keeps the reads below within the buffer.
    ASSERT_EQ(styleStart + 316, bytes.size()) << "no clip offset is stored";
    EXPECT_EQ(21, Int32At(bytes, afterFont));
    EXPECT_EQ(2, Int32At(bytes, afterFont + 4));
    EXPECT_EQ(4, Int32At(bytes, afterFont + 8));
    // Alignment ends at 12 and the flags take 12 to 15, so the text clipping starts at 16.
    EXPECT_EQ(1, Int32At(bytes, afterFont + 16)) << "the two flags are aligned to 4 bytes";
    EXPECT_EQ(3, Int32At(bytes, afterFont + 20));
    float fixedWidth = 0;
    std::memcpy(&fixedWidth, &bytes[afterFont + 32], sizeof(fixedWidth));
    // 7.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(7.5f, fixedWidth);
}

}  // namespace

namespace {

// Managed code and native code share these blocks by layout, so a field added or resized on one
// side only would shift what the other reads.
TEST_F(ScriptConverterTest, TheDrawArgumentBlocksHaveTheNativeSizes)
{
    for (const auto& block : {std::make_pair("Internal_DrawArguments", 40), std::make_pair("Internal_DrawWithTextSelectionArguments", 88)})
    {
        MonoClass* klass = GetFixtureClass(block.first, true);
        ASSERT_NE(nullptr, klass) << block.first;
        uint32_t alignment = 0;
        // The size is that of the bare value, without the header a boxed object carries. The
        // alignment is only an output of the call and is not checked.
        EXPECT_EQ(block.second, mono_class_value_size(klass, &alignment)) << block.first;
    }
}

}  // namespace
