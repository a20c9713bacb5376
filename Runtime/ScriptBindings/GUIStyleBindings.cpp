// GUIStyle bindings: the native-backed record's set-up, copy, clean-up and name, its fields, the
// default font and line height, the draws and measurements of content, and the cursor flash.
#include "Runtime/ScriptBindings/GUIStyleBindings.h"

#include <cstdint>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/GUIScripting.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Text/Font.h"

namespace {

// Gives managed GUIStyle objects access to their native records. The calls reach a record in two
// ways: set-up, copy, clean-up and field access start from the managed object and look its record
// up, while line height, drawing and measuring receive the record's address directly as target.
// Content calls convert the managed content first, then check the target, then call the GUIStyle
// method; draws also pass the current GUI state. Init or InitCopy has to come before the other
// uses of a style, and Cleanup ends them. Errors raise a managed exception but native code carries
// on, so each path tests for null and returns a neutral value.
GUIStyle* Style(ScriptingObjectPtr self)
{
    return GetNativeRecordForBinding<GUIStyle>(self);
}

// A state index outside 0..7 or an offset index outside 0..3 raises IndexOutOfRangeException:
// the handle a script would make of the address would reach outside the record.
intptr_t GUIStyle_GetStyleStatePtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return 0;
    // The upper bound is exclusive: with a count of 8, index 7 passes and index 8 raises. The
    // explicit return of 0 is needed because the raise does not leave the function.
    if (index < 0 || index >= GUIStyle::kStateCount) {
        RaiseOutOfRangeException("GUIStyle state index %d is outside 0 to %d", index, GUIStyle::kStateCount - 1);
        return 0;
    }
    // This is an address within the style's own record, not a copy, so writes through it change
    // the style. It must not be used once the record is gone.
    return reinterpret_cast<intptr_t>(&style->GetState(index));
}

intptr_t GUIStyle_GetRectOffsetPtr(ScriptingObjectPtr self, int index)
{
    GUIStyle* style = Style(self);
    if (style == nullptr)
        return 0;
    // Same check as for the states, with the smaller count: index 3 passes and index 4 raises.
    if (index < 0 || index >= GUIStyle::kOffsetCount) {
        RaiseOutOfRangeException("GUIStyle offset index %d is outside 0 to %d", index, GUIStyle::kOffsetCount - 1);
        return 0;
    }
    return reinterpret_cast<intptr_t>(&style->GetOffset(index));
}

// The unused-asset collection reports the instances of the style's class to the liveness scan
// (it visits the textures and font of the native style each holds).
void GUIStyle_RegisterObjectForAssetGarbageCollection(ScriptingObjectPtr self)
{
    RegisterAlwaysReportedClass(self);
}

// The field is a template argument, so each use yields a separate plain function whose address can
// be registered. A missing record reads as T(), which is 0 for the number types used below.
template <class T, T GUIStyle::*Member>
T GUIStyle_Get(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? style->*Member : T();
}

// Counterpart of GUIStyle_Get: stores the value without a range check and does nothing when there
// is no record.
template <class T, T GUIStyle::*Member>
void GUIStyle_Set(ScriptingObjectPtr self, T value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value;
}

// Bool fields have their own accessors because the managed side exchanges a MonoBoolean; the
// result is exactly 1 or 0. The condition groups as (record and field) ? 1 : 0, so the field is
// not read without a record.
template <bool GUIStyle::*Member>
MonoBoolean GUIStyle_GetFlag(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr && style->*Member ? 1 : 0;
}

// Any nonzero value sets the field to true.
template <bool GUIStyle::*Member>
void GUIStyle_SetFlag(ScriptingObjectPtr self, MonoBoolean value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value != 0;
}

// Without a record nothing is written, so value keeps what the caller had in it.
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

// Write-only from scripts: the table below registers no getter for the clip offset.
void GUIStyle_INTERNAL_set_Internal_clipOffset(ScriptingObjectPtr self, const Vector2f* value)
{
    if (GUIStyle* style = Style(self))
        style->m_ClipOffset = *value;
}

// A null or destroyed font, or an object that is no font, falls back on the built-in one.
void GUIStyle_SetDefaultFont(ScriptingObjectPtr font)
{
    // The object is fetched as a plain Object and its class is tested before the cast to Font,
    // because static_cast itself checks nothing.
    Object* object = ScriptingObjectToObject<Object>(font);
    GUIStyle::SetDefaultFont(object != nullptr && object->IsDerivedFrom(Font::kClassID) ? static_cast<Font*>(object)
                                                                                         : nullptr);
}

// The target has to be null or the address of a live GUIStyle; null is the one bad value this can
// recognise, and it gives 0 after raising.
float GUIStyle_Internal_GetLineHeight(intptr_t target)
{
    const GUIStyle* style = reinterpret_cast<const GUIStyle*>(target);
    if (style == nullptr) {
        RaiseNullExceptionNoMessage();
        return 0.0f;
    }
    return style->GetLineHeight();
}

/// The managed argument blocks of the style draws, field for field.
struct ScriptingDrawArguments {
    // The address comes first and takes 8 bytes, the rectangle 16 and the four flags 16, which
    // makes the 40 bytes asserted below.
    intptr_t target;
    Rectf position;
    // The flags are 32-bit integers to match the managed block; a one-byte bool here would shift
    // the fields after it.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};

// Fields must keep the managed order. The offsets run: target 0, position 8, firstPos 24, lastPos
// 28, cursorColor 32, selectionColor 48, then the five flags from 64.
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
    // Ends at byte 84; the 8-byte alignment of target pads the struct to 88.
    int32_t drawSelectionAsComposition;
};

/// The managed blocks' sizes on a 64-bit runtime; the binding tests compare them.
static_assert(sizeof(ScriptingDrawArguments) == 40, "Internal_DrawArguments is 40 bytes");
// The asserts compare sizes only. Swapping two fields of equal size, such as the two colours,
// would still compile and silently exchange their values, so the order has to be kept by hand.
// With 4-byte pointers the sizes would differ and the build would stop here.
static_assert(sizeof(ScriptingDrawWithTextSelectionArguments) == 88,
              "Internal_DrawWithTextSelectionArguments is 88 bytes");

// Raises for a null target and still returns null, so that callers skip the draw or fall back on a
// zero result.
const GUIStyle* StyleOfTarget(intptr_t target)
{
    const GUIStyle* style = reinterpret_cast<const GUIStyle*>(target);
    if (style == nullptr)
        RaiseNullExceptionNoMessage();
    return style;
}

// The arguments block is read through its pointer during the call and is not kept.
void GUIStyle_Internal_Draw(ScriptingObjectPtr content, const ScriptingDrawArguments* arguments)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(arguments->target))
        style->Draw(GetGUIState(), arguments->position, native, arguments->isHover != 0, arguments->isActive != 0,
                    arguments->on != 0, arguments->hasKeyboardFocus != 0);
}

// Takes a control id where Internal_Draw takes hover, active and keyboard focus flags; the id goes
// to DrawForControl together with the GUI state.
void GUIStyle_INTERNAL_CALL_Internal_Draw2(intptr_t target, const Rectf* position, ScriptingObjectPtr content,
                                           int controlID, MonoBoolean on)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    if (const GUIStyle* style = StyleOfTarget(target))
        style->DrawForControl(GetGUIState(), *position, native, controlID, on != 0);
}

// The native parameters follow another order than the block: all five flags come first, then the
// two positions, then the colours. Neighbouring arguments share a type, so a mix-up would not be
// caught by the compiler.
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

// size is written in every case: a null target gives (0, 0).
void GUIStyle_Internal_CalcSize(intptr_t target, ScriptingObjectPtr content, Vector2f* size)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    *size = style != nullptr ? style->CalcSize(native) : Vector2f(0, 0);
}

float GUIStyle_Internal_CalcHeight(intptr_t target, ScriptingObjectPtr content, float width)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    return style != nullptr ? style->CalcHeight(native, width) : 0.0f;
}

// Both widths are set to 0 before the style is checked, so the outputs are defined even when the
// target is null and CalcMinMaxWidth is not run.
void GUIStyle_Internal_CalcMinMaxWidth(intptr_t target, ScriptingObjectPtr content, float* minWidth, float* maxWidth)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    *minWidth = *maxWidth = 0.0f;
    if (const GUIStyle* style = StyleOfTarget(target))
        style->CalcMinMaxWidth(native, *minWidth, *maxWidth);
}

// Goes from a string index to a point for content laid out in position; a null target gives (0,
// 0).
void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(intptr_t target, const Rectf* position,
                                                            ScriptingObjectPtr content, int index, Vector2f* value)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    *value = style != nullptr ? style->GetCursorPixelPosition(*position, native, index) : Vector2f(0, 0);
}

// The opposite direction of the call above: from a point to a string index. A null target gives 0,
// which by itself cannot be told from an index of 0.
int GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(intptr_t target, const Rectf* position,
                                                         ScriptingObjectPtr content, const Vector2f* point)
{
    const GUIContent& native = ManagedGUIContentToTempNative(content);
    const GUIStyle* style = StyleOfTarget(target);
    return style != nullptr ? style->GetCursorStringIndex(*position, native, *point) : 0;
}

// Init and Cleanup use the same record helpers as InitCopy, so the record's lifetime is handled in
// one place.
void GUIStyle_Init(ScriptingObjectPtr self) { InitNativeRecordOfScriptingObject<GUIStyle>(self); }
void GUIStyle_Cleanup(ScriptingObjectPtr self) { CleanupNativeRecordOfScriptingObject<GUIStyle>(self); }

/// A copy of the other style's record; a null other style raises the null-reference error and
/// leaves a default record.
void GUIStyle_InitCopy(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    // The record is created before the other style is looked at, which is why self ends up with a
    // default record even when the copy fails.
    InitNativeRecordOfScriptingObject<GUIStyle>(self);
    GUIStyle* style = static_cast<GUIStyle*>(GetNativeRecordOfScriptingObject(self));
    const GUIStyle* source = GetNativeRecordForBinding<GUIStyle>(other);
    // Assigns into the record self already has, so the two styles keep separate records and
    // cleaning up one leaves the other's in place.
    if (style != nullptr && source != nullptr)
        *style = *source;
}

// A style without a record gives a null string.
ScriptingStringPtr GUIStyle_get_name(ScriptingObjectPtr self)
{
    GUIStyle* style = GetNativeRecordForBinding<GUIStyle>(self);
    return style != nullptr ? CreateScriptingStringFromUtf8(style->m_Name.c_str()) : nullptr;
}

// The UTF-8 conversion makes the record hold its own text, independent of the managed string.
void GUIStyle_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    if (GUIStyle* style = GetNativeRecordForBinding<GUIStyle>(self))
        style->m_Name = ConvertScriptingStringToUtf8(name);
}

// Belongs to the GUI manager and not to a style, hence no self or target; without a manager the
// offset is 0.
float GUIStyle_Internal_GetCursorFlashOffset()
{
    GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr ? manager->GetCursorFlashOffset() : 0.0f;
}

}  // namespace

// The casts to const void* drop the function types, so the compiler cannot notice a signature that
// disagrees with the managed declaration. Changing a parameter above means changing the managed
// method with it.
void RegisterGUIStyleBindings()
{
    Add("OrvelEngine.GUIStyle::Init", reinterpret_cast<const void*>(&GUIStyle_Init));
    Add("OrvelEngine.GUIStyle::InitCopy", reinterpret_cast<const void*>(&GUIStyle_InitCopy));
    Add("OrvelEngine.GUIStyle::Cleanup", reinterpret_cast<const void*>(&GUIStyle_Cleanup));
    Add("OrvelEngine.GUIStyle::get_name", reinterpret_cast<const void*>(&GUIStyle_get_name));
    Add("OrvelEngine.GUIStyle::set_name", reinterpret_cast<const void*>(&GUIStyle_set_name));
    Add("OrvelEngine.GUIStyle::RegisterObjectForAssetGarbageCollection",
        reinterpret_cast<const void*>(&GUIStyle_RegisterObjectForAssetGarbageCollection));
    Add("OrvelEngine.GUIStyle::GetStyleStatePtr", reinterpret_cast<const void*>(&GUIStyle_GetStyleStatePtr));
    Add("OrvelEngine.GUIStyle::GetRectOffsetPtr", reinterpret_cast<const void*>(&GUIStyle_GetRectOffsetPtr));
    // Registered as a 32-bit integer, the type of the native field; the managed side has to use a
    // type of the same size.
    Add("OrvelEngine.GUIStyle::get_imagePosition",
        reinterpret_cast<const void*>(&GUIStyle_Get<int32_t, &GUIStyle::m_ImagePosition>));
    // Alignment has a setter only and imagePosition a getter only; a new accessor needs just
    // another template use and a matching name.
    Add("OrvelEngine.GUIStyle::set_alignment",
        reinterpret_cast<const void*>(&GUIStyle_Set<int32_t, &GUIStyle::m_Alignment>));
    // Bool fields have to go through the flag templates, so that a MonoBoolean is returned.
    Add("OrvelEngine.GUIStyle::get_wordWrap", reinterpret_cast<const void*>(&GUIStyle_GetFlag<&GUIStyle::m_WordWrap>));
    Add("OrvelEngine.GUIStyle::INTERNAL_get_contentOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_get_contentOffset));
    Add("OrvelEngine.GUIStyle::INTERNAL_set_contentOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_set_contentOffset));
    Add("OrvelEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
        reinterpret_cast<const void*>(&GUIStyle_INTERNAL_set_Internal_clipOffset));
    // Only the template argument links the name to the field. Width and height are both floats, so
    // exchanging them here would compile.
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
    // Static on the managed side, as the function takes no object.
    Add("OrvelEngine.GUIStyle::Internal_GetCursorFlashOffset", reinterpret_cast<const void*>(&GUIStyle_Internal_GetCursorFlashOffset));
}
