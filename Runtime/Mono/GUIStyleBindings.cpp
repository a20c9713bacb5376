/*
 * Gives the managed GUIStyle, GUIStyleState, RectOffset and GUIUtility classes their native
 * functions. Calls that need a record arrive in two forms: with the managed object, from which the
 * native record is fetched, or with the style's address passed as an integer. In both forms a
 * missing record raises a null exception, and the function then returns a fallback or does
 * nothing. Calls that take a content first convert it into the one shared temporary content and
 * use it at once, before another conversion overwrites it. Registration ties each function to a
 * managed name and has to come before scripts call it.
 */
#include "Runtime/Mono/GUIStyleBindings.h"

#include <cstdint>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/GUIBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"

namespace {

// The cast is unchecked: Record must be the type that backs the managed class of `self`, which
// each caller fixes by naming it. The null record is still returned after the raise, so callers
// have to test it before they touch a member.
template <class Record>
Record* RecordOf(ScriptingObjectPtr self)
{
    Record* record = static_cast<Record*>(GetNativeRecordOfScriptingObject(self));
    if (record == nullptr)
        RaiseNullExceptionNoMessage();
    return record;
}

GUIStyle* Style(ScriptingObjectPtr self)
{
    return RecordOf<GUIStyle>(self);
}

// The address goes to the script as an integer; 0 is returned along with the raised exception when
// the record is missing.
intptr_t GUIStyle_GetStyleStatePtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? reinterpret_cast<intptr_t>(style->GetStyleStatePtr(index)) : 0;
}

intptr_t GUIStyle_GetRectOffsetPtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? reinterpret_cast<intptr_t>(style->GetRectOffsetPtr(index)) : 0;
}

// The member pointer is a template argument, so each field gets a plain function of its own whose
// address can be registered. T must be the member's exact declared type. For a missing record T()
// gives 0 or 0.0f.
template <class T, T GUIStyle::*Member>
T GUIStyle_Get(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? style->*Member : T();
}

// Stores the value as given, with no range test; a missing record raises and nothing is written.
template <class T, T GUIStyle::*Member>
void GUIStyle_Set(ScriptingObjectPtr self, T value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value;
}

// Flags have their own pair of templates because a managed bool crosses as MonoBoolean, not as C++
// bool. The condition groups as (style exists && flag) ? 1 : 0, so the member is not read when the
// record is missing.
template <bool GUIStyle::*Member>
MonoBoolean GUIStyle_GetFlag(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr && style->*Member ? 1 : 0;
}

// Any non-zero value counts as true, so a managed 2 is stored as true as well.
template <bool GUIStyle::*Member>
void GUIStyle_SetFlag(ScriptingObjectPtr self, MonoBoolean value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value != 0;
}

// The vector travels by address and the result is written through `value`; with a missing record
// `value` keeps what the caller had in it.
void GUIStyle_INTERNAL_get_contentOffset(ScriptingObjectPtr self, Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        *value = style->m_ContentOffset;
}

void GUIStyle_INTERNAL_set_contentOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        style->m_ContentOffset = *value;
}

void GUIStyle_INTERNAL_set_Internal_clipOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        style->m_ClipOffset = *value;
}

// A null or destroyed font, or an object that is no font, falls back on the built-in one.
void GUIStyle_SetDefaultFont(ScriptingObjectPtr font)
{
    // Fetched as a plain Object so that the class is tested before the downcast; static_cast
    // itself checks nothing.
    Object* object = ScriptingObjectToObject<Object>(font);
    GUIStyle::SetDefaultFont(object != nullptr && object->IsDerivedFrom(Font::kClassID) ? static_cast<Font*>(object)
                                                                                         : nullptr);
}

// Takes the style's address, not the managed object, so the integer itself is tested: 0 raises and
// gives 0.0f.
float GUIStyle_Internal_GetLineHeight(intptr_t target)
{
    const GUIStyle* style = reinterpret_cast<const GUIStyle*>(target);
    if (style == nullptr) {
        RaiseNullExceptionNoMessage();
        return 0.0f;
    }
    return style->GetLineHeight();
}

// `self` is the managed state object here, so the record is asked for as GUIStyleState, not as
// GUIStyle.
void GUIStyleState_INTERNAL_set_textColor(ScriptingObjectPtr self, const ColorRGBA* value)
{
    if (GUIStyleState* state = RecordOf<GUIStyleState>(self))
        state->m_TextColor = *value;
}

int RectOffset_get_horizontal(ScriptingObjectPtr self)
{
    RectOffset* offset = RecordOf<RectOffset>(self);
    return offset != nullptr ? offset->GetHorizontal() : 0;
}

int RectOffset_get_vertical(ScriptingObjectPtr self)
{
    RectOffset* offset = RecordOf<RectOffset>(self);
    return offset != nullptr ? offset->GetVertical() : 0;
}

// Grows the rectangle outwards: the origin moves by left and top, and the size takes the full
// horizontal and vertical sums, because moving the origin alone would drag the far edges along.
// With left 2 and GetHorizontal() 5, x 10 and width 100 become 8 and 105, so the right edge goes
// from 110 to 113. Without a record the rectangle comes back unchanged.
Rectf RectOffset_INTERNAL_CALL_Add(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = RecordOf<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x - offset->m_Left, rect->y - offset->m_Top, rect->width + offset->GetHorizontal(),
                 rect->height + offset->GetVertical());
}

// The inverse of Add: with the same offsets, x 8 and width 105 become 10 and 100 again. The result
// is not clamped, so width 4 with GetHorizontal() 5 gives -1.
Rectf RectOffset_INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = RecordOf<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x + offset->m_Left, rect->y + offset->m_Top, rect->width - offset->GetHorizontal(),
                 rect->height - offset->GetVertical());
}

// A missing skin gives null without an exception, and the wrapper is not asked for.
ScriptingObjectPtr GUIUtility_Internal_GetBuiltinSkin(int index)
{
    Object* skin = GetBuiltinSkin(index);
    return skin != nullptr ? GetScriptingWrapperForObject(skin) : nullptr;
}

// The default skin is the built-in one at index 0.
ScriptingObjectPtr GUIUtility_Internal_GetDefaultSkin()
{
    return GUIUtility_Internal_GetBuiltinSkin(0);
}

/// The managed argument blocks of the style draws, field for field.
struct ScriptingDrawArguments {
    intptr_t target;
    Rectf position;
    // The flags are 32-bit integers, not bool, to keep the layout of the managed block. The order
    // and width of the fields are part of the contract: 8 + 16 + 4 * 4 = 40 bytes.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// The fields take 8 + 16 + 2 * 4 + 2 * 16 + 5 * 4 = 84 bytes, and the 8-byte alignment of `target`
// pads the block to 88. One more 4-byte field at the end would fit into that padding and still
// pass the size check, so compare the fields themselves when the managed block changes.
struct ScriptingDrawWithTextSelectionArguments {
    intptr_t target;
    Rectf position;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBA cursorColor;
    ColorRGBA selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};

/// The managed blocks' sizes on a 64-bit runtime; the binding tests compare them.
static_assert(sizeof(ScriptingDrawArguments) == 40, "Internal_DrawArguments is 40 bytes");
static_assert(sizeof(ScriptingDrawWithTextSelectionArguments) == 88,
              "Internal_DrawWithTextSelectionArguments is 88 bytes");

// The counterpart of RecordOf for calls that carry the address: 0 raises and gives null, and
// callers test the result before use.
const GUIStyle* StyleOfTarget(intptr_t target)
{
    const GUIStyle* style = reinterpret_cast<const GUIStyle*>(target);
    if (style == nullptr)
        RaiseNullExceptionNoMessage();
    return style;
}

// The content is converted before the style is tested, so a null content is warned about even when
// the target is null too. `native` refers to the shared content: converting another one before
// Draw returns would change what is being drawn.
void GUIStyle_Internal_Draw(ScriptingObjectPtr content, const ScriptingDrawArguments* arguments)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(arguments->target))
        style->Draw(GetGUIState(), arguments->position, native, arguments->isHover != 0, arguments->isActive != 0,
                    arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

// Passes a control ID where Internal_Draw passes hover, active and focus flags; only `on` still
// comes from the script.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(intptr_t target, const Rectf* position, ScriptingObjectPtr content,
                                           int controlID, MonoBoolean on)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(target))
        style->DrawForControl(GetGUIState(), *position, native, controlID, on != 0);
}

// The order of the call differs from that of the block: the state flags and the composition flag
// go before the selection range and the colours. Neighbouring arguments share types, so the
// compiler would not notice a swap.
void GUIStyle_Internal_DrawWithTextSelection(ScriptingObjectPtr content,
                                             const ScriptingDrawWithTextSelectionArguments* arguments)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(arguments->target))
        style->DrawWithTextSelection(GetGUIState(), arguments->position, native, arguments->isHover != 0,
                                     arguments->isActive != 0, arguments->on != 0, arguments->hasKeyboardFocus != 0,
                                     arguments->drawSelectionAsComposition != 0, arguments->firstPos,
                                     arguments->lastPos, arguments->cursorColor, arguments->selectionColor);
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(intptr_t target, const Rectf* position, ScriptingObjectPtr content,
                                                int index, const ColorRGBA* cursorColor)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(target))
        style->DrawCursor(GetGUIState(), *position, native, index, *cursorColor);
}

void GUIStyle_Internal_CalcSize(intptr_t target, ScriptingObjectPtr content, Vector2f* size)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    // The size is written on both paths; a null target gives (0, 0) beside the raised exception.
    const GUIStyle* style = StyleOfTarget(target);
    *size = style != nullptr ? style->CalcSize(native) : Vector2f(0, 0);
}

float GUIStyle_Internal_CalcHeight(intptr_t target, ScriptingObjectPtr content, float width)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    return style != nullptr ? style->CalcHeight(native, width) : 0.0f;
}

// Both outputs are zeroed before the style test, because a null target skips the call that fills
// them.
void GUIStyle_Internal_CalcMinMaxWidth(intptr_t target, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    *minWidth = *maxWidth = 0.0f;
    if (const GUIStyle* style = StyleOfTarget(target))
        style->CalcMinMaxWidth(native, *minWidth, *maxWidth);
}

// Maps a string index to a position; the next function goes the other way, from a point to an
// index.
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(intptr_t target, const Rectf* position,
                                                            ScriptingObjectPtr content, int index, Vector2f* value)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    *value = style != nullptr ? style->GetCursorPixelPosition(*position, native, index) : Vector2f(0, 0);
}

int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(intptr_t target, const Rectf* position,
                                                         ScriptingObjectPtr content, const Vector2f* point)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    // The 0 given for a null target looks like an ordinary index; the raised exception is what
    // marks the failure.
    return style != nullptr ? style->GetCursorStringIndex(*position, native, *point) : 0;
}

// The function is reduced to an untyped address, so the compiler cannot compare its parameters
// with the managed declaration: a changed signature above has to be changed on the managed side
// too.
void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

}  // namespace

// Each string is the key under which Mono looks the function up, written as namespace, class and
// method, and must match the managed declaration letter for letter.
void RegisterGUIStyleInternalCalls()
{
    Add("OrvelEngine.GUIStyle::GetStyleStatePtr", reinterpret_cast<const void*>(&GUIStyle_GetStyleStatePtr));
    Add("OrvelEngine.GUIStyle::GetRectOffsetPtr", reinterpret_cast<const void*>(&GUIStyle_GetRectOffsetPtr));
    Add("OrvelEngine.GUIStyle::get_imagePosition",
        reinterpret_cast<const void*>(&GUIStyle_Get<int32_t, &GUIStyle::m_ImagePosition>));
    // The member named in the instantiation decides which field the managed property touches;
    // another member of the same type would compile just as well.
    Add("OrvelEngine.GUIStyle::set_alignment",
        reinterpret_cast<const void*>(&GUIStyle_Set<int32_t, &GUIStyle::m_Alignment>));
    Add("OrvelEngine.GUIStyle::get_wordWrap", reinterpret_cast<const void*>(&GUIStyle_GetFlag<&GUIStyle::m_WordWrap>));
    Add("OrvelEngine.GUIStyle::INTERNAL_get_contentOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_get_contentOffset));
    Add("OrvelEngine.GUIStyle::INTERNAL_set_contentOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_set_contentOffset));
    Add("OrvelEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_set_Internal_clipOffset));
    Add("OrvelEngine.GUIStyle::get_fixedWidth",
        reinterpret_cast<const void*>(&GUIStyle_Get<float, &GUIStyle::m_FixedWidth>));
    Add("OrvelEngine.GUIStyle::get_fixedHeight",
        reinterpret_cast<const void*>(&GUIStyle_Get<float, &GUIStyle::m_FixedHeight>));
    Add("OrvelEngine.GUIStyle::get_stretchWidth",
        reinterpret_cast<const void*>(&GUIStyle_GetFlag<&GUIStyle::m_StretchWidth>));
    Add("OrvelEngine.GUIStyle::set_stretchWidth",
        reinterpret_cast<const void*>(&GUIStyle_SetFlag<&GUIStyle::m_StretchWidth>));
    Add("OrvelEngine.GUIStyle::get_stretchHeight",
        reinterpret_cast<const void*>(&GUIStyle_GetFlag<&GUIStyle::m_StretchHeight>));
    Add("OrvelEngine.GUIStyle::set_stretchHeight",
        reinterpret_cast<const void*>(&GUIStyle_SetFlag<&GUIStyle::m_StretchHeight>));
    Add("OrvelEngine.GUIStyle::SetDefaultFont", reinterpret_cast<const void*>(&GUIStyle_SetDefaultFont));
    Add("OrvelEngine.GUIStyle::Internal_GetLineHeight", reinterpret_cast<const void*>(&GUIStyle_Internal_GetLineHeight));
    Add("OrvelEngine.GUIStyle::Internal_Draw", reinterpret_cast<const void*>(&GUIStyle_Internal_Draw));
    Add("OrvelEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_Draw2));
    Add("OrvelEngine.GUIStyle::Internal_DrawWithTextSelection",
        reinterpret_cast<const void*>(&GUIStyle_Internal_DrawWithTextSelection));
    Add("OrvelEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_DrawCursor));
    Add("OrvelEngine.GUIStyle::Internal_CalcSize", reinterpret_cast<const void*>(&GUIStyle_Internal_CalcSize));
    Add("OrvelEngine.GUIStyle::Internal_CalcHeight", reinterpret_cast<const void*>(&GUIStyle_Internal_CalcHeight));
    Add("OrvelEngine.GUIStyle::Internal_CalcMinMaxWidth",
        reinterpret_cast<const void*>(&GUIStyle_Internal_CalcMinMaxWidth));
    Add("OrvelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition));
    Add("OrvelEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex));
    Add("OrvelEngine.GUIStyleState::INTERNAL_set_textColor",
        reinterpret_cast<const void*>(&GUIStyleState_INTERNAL_set_textColor));
    Add("OrvelEngine.RectOffset::get_horizontal", reinterpret_cast<const void*>(&RectOffset_get_horizontal));
    Add("OrvelEngine.RectOffset::get_vertical", reinterpret_cast<const void*>(&RectOffset_get_vertical));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Add", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Add));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Remove", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Remove));
    // These two belong to GUIUtility although they are registered here; the copy buffer calls of
    // that class are registered separately.
    Add("OrvelEngine.GUIUtility::Internal_GetBuiltinSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetBuiltinSkin));
    Add("OrvelEngine.GUIUtility::Internal_GetDefaultSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetDefaultSkin));
}
