// TextGenerator bindings: the managed generator owns one NativeTextGenerator through its first
// field from Init to Dispose (which clears the field, so a second Dispose and any later call find
// no generator). Every call but Init and Dispose raises a null-reference exception without one.
#include "Runtime/ScriptBindings/TextGeneratorBindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"

namespace {

// Gives each managed text generator a native one that lays text out and keeps the results. Init
// creates it, Populate_Internal fills it, the getters report its extents and counts, and the Get
// calls copy vertices, characters and lines into arrays supplied by the script. Scripts read a
// count first to size an array, then fetch the records. Apart from Init and Dispose, the calls
// reach the native object through GetRef.
const char* const kMissingGeneratorMessage = "GetRef";

// A null self and a managed object without a native generator end in the same exception. Null is
// returned after raising it, so callers have to test the result and leave with a neutral value.
NativeTextGenerator* GetRef(MonoObject* self)
{
    NativeTextGenerator* generator =
        self != nullptr ? static_cast<NativeTextGenerator*>(GetNativeRecordOfScriptingObject(self)) : nullptr;
    if (generator == nullptr)
        RaiseNullException("%s", kMissingGeneratorMessage);
    return generator;
}

// Clamped to 0..1, times 255, rounded to the nearest integer.
uint8_t ToColorByte(float value)
{
    // NaN is caught first because comparisons with it are false: it would pass through max and min
    // and reach lround, whose result for NaN is unspecified. For example, 0.5 becomes 127.5 and
    // rounds to 128, -0.5 gives 0 and 2.0 gives 255.
    const float clamped = std::isnan(value) ? 0.0f : std::min(std::max(value, 0.0f), 1.0f);
    return uint8_t(std::lround(clamped * 255.0f));
}

void TextGenerator_Init(MonoObject* self)
{
    if (self == nullptr)
        return;
    // A repeated Init drops the earlier generator with its results and starts with a fresh one, so
    // the old one does not leak.
    ORVEL_DELETE(static_cast<NativeTextGenerator*>(GetNativeRecordOfScriptingObject(self)), kMemDynamicArray);
    SetNativeRecordOfScriptingObject(self, ORVEL_NEW(NativeTextGenerator, kMemDynamicArray)());
}

void TextGenerator_Dispose(MonoObject* self)
{
    if (self == nullptr)
        return;
    NativeTextGenerator* generator = static_cast<NativeTextGenerator*>(GetNativeRecordOfScriptingObject(self));
    if (generator == nullptr)
        return;
    // The field is cleared before the delete, so the managed object never points at a freed
    // generator.
    SetNativeRecordOfScriptingObject(self, nullptr);
    ORVEL_DELETE(generator, kMemDynamicArray);
}

// Colour, extents and pivot arrive by address and are dereferenced without a null test. The font
// is converted without the Ref form, so a missing font is left to Populate. The result is read
// from IsPopulated afterwards and tells the script whether the generator now holds a layout.
MonoBoolean TextGenerator_INTERNAL_CALL_Populate_Internal(MonoObject* self, MonoString* text, MonoObject* font,
                                                          const ColorRGBA* color, int fontSize, int fontStyle,
                                                          MonoBoolean richText, int fitMode, int anchor,
                                                          const Vector2f* extents, const Vector2f* pivot)
{
    NativeTextGenerator* generator = GetRef(self);
    if (generator == nullptr)
        return false;
    const ColorRGBA32 color32(ToColorByte(color->r), ToColorByte(color->g), ToColorByte(color->b), ToColorByte(color->a));
    generator->Populate(ConvertScriptingStringToUtf8(text), ScriptingObjectToObject<Font>(font), color32, fontSize,
                        unsigned(fontStyle), richText != 0, fitMode, anchor, *extents, *pivot);
    return generator->IsPopulated();
}

Rectf TextGenerator_get_rectExtents(MonoObject* self)
{
    NativeTextGenerator* generator = GetRef(self);
    if (generator == nullptr)
        return Rectf();
    const Vector2f extents = generator->GetRectExtents();
    // The origin is fixed at zero and only the size comes from the generator: extents of 200 by 50
    // give the rectangle (0, 0, 200, 50).
    return Rectf(0.0f, 0.0f, extents.x, extents.y);
}

int TextGenerator_get_vertexCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? generator->GetVertexCount() : 0;
}

int TextGenerator_get_characterCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? generator->GetCharacterCount() : 0;
}

int TextGenerator_get_lineCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? generator->GetLineCount() : 0;
}

// The first min(array length, count) records, bit for bit; the number copied.
template <class Record>
int CopyRecords(MonoArray* array, const dynamic_array<Record>& records, int count)
{
    // The smallest of three sizes wins, so neither the managed array is overrun nor the native
    // list read past its end. With room for 10, a count of 4 and 6 records, 4 are copied; a null
    // array counts as size 0.
    const int copied = std::min(GetScriptingArraySizeOrZero(array), std::min(count, int(records.size())));
    // sizeof(Record) serves as the stride on both sides, so the managed element type needs the
    // same size and field layout as the native record. The test also avoids taking the address of
    // element 0 in an empty array.
    if (copied > 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(Record)), records.data(),
                    size_t(copied) * sizeof(Record));
    return copied;
}

// The returned number can be below the vertex count when the script's array is too short, so the
// script should go by it and not by the array length.
int TextGenerator_GetVerts(MonoObject* self, MonoArray* vertices)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? CopyRecords(vertices, generator->GetVertices(), generator->GetVertexCount()) : 0;
}

int TextGenerator_GetCharacters(MonoObject* self, MonoArray* characters)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? CopyRecords(characters, generator->GetCharacters(), generator->GetCharacterCount())
                                : 0;
}

int TextGenerator_GetLines(MonoObject* self, MonoArray* lines)
{
    NativeTextGenerator* generator = GetRef(self);
    return generator != nullptr ? CopyRecords(lines, generator->GetLines(), generator->GetLineCount()) : 0;
}

}  // namespace

// The strings are the link to the managed declarations: renaming a method there without changing
// its string here leaves the managed call unresolved.
void RegisterTextGeneratorBindings()
{
    AddScriptingInternalCall("OrvelEngine.TextGenerator::Init", reinterpret_cast<const void*>(&TextGenerator_Init));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::Dispose", reinterpret_cast<const void*>(&TextGenerator_Dispose));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::INTERNAL_CALL_Populate_Internal",
                             reinterpret_cast<const void*>(&TextGenerator_INTERNAL_CALL_Populate_Internal));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::get_rectExtents",
                             reinterpret_cast<const void*>(&TextGenerator_get_rectExtents));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::get_vertexCount",
                             reinterpret_cast<const void*>(&TextGenerator_get_vertexCount));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::get_characterCount",
                             reinterpret_cast<const void*>(&TextGenerator_get_characterCount));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::get_lineCount",
                             reinterpret_cast<const void*>(&TextGenerator_get_lineCount));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::GetVerts", reinterpret_cast<const void*>(&TextGenerator_GetVerts));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::GetCharacters",
                             reinterpret_cast<const void*>(&TextGenerator_GetCharacters));
    AddScriptingInternalCall("OrvelEngine.TextGenerator::GetLines", reinterpret_cast<const void*>(&TextGenerator_GetLines));
}
