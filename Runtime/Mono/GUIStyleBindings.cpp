#include "Runtime/Mono/GUIStyleBindings.h"

#include <cstdint>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/RectOffset.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"

namespace {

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

template <class T, T GUIStyle::*Member>
T GUIStyle_Get(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr ? style->*Member : T();
}

template <class T, T GUIStyle::*Member>
void GUIStyle_Set(ScriptingObjectPtr self, T value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value;
}

template <bool GUIStyle::*Member>
MonoBoolean GUIStyle_GetFlag(ScriptingObjectPtr self)
{
    GUIStyle* style = Style(self);
    return style != nullptr && style->*Member ? 1 : 0;
}

template <bool GUIStyle::*Member>
void GUIStyle_SetFlag(ScriptingObjectPtr self, MonoBoolean value)
{
    if (GUIStyle* style = Style(self))
        style->*Member = value != 0;
}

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
    Object* object = ScriptingObjectToObject<Object>(font);
    GUIStyle::SetDefaultFont(object != nullptr && object->IsDerivedFrom(Font::kClassID) ? static_cast<Font*>(object)
                                                                                         : nullptr);
}

float GUIStyle_Internal_GetLineHeight(intptr_t target)
{
    const GUIStyle* style = reinterpret_cast<const GUIStyle*>(target);
    if (style == nullptr) {
        RaiseNullExceptionNoMessage();
        return 0.0f;
    }
    return style->GetLineHeight();
}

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

Rectf RectOffset_INTERNAL_CALL_Add(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = RecordOf<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x - offset->m_Left, rect->y - offset->m_Top, rect->width + offset->GetHorizontal(),
                 rect->height + offset->GetVertical());
}

Rectf RectOffset_INTERNAL_CALL_Remove(ScriptingObjectPtr self, const Rectf* rect)
{
    const RectOffset* offset = RecordOf<RectOffset>(self);
    if (offset == nullptr)
        return *rect;
    return Rectf(rect->x + offset->m_Left, rect->y + offset->m_Top, rect->width - offset->GetHorizontal(),
                 rect->height - offset->GetVertical());
}

ScriptingObjectPtr GUIUtility_Internal_GetBuiltinSkin(int index)
{
    Object* skin = GetBuiltinSkin(index);
    return skin != nullptr ? GetScriptingWrapperForObject(skin) : nullptr;
}

ScriptingObjectPtr GUIUtility_Internal_GetDefaultSkin()
{
    return GUIUtility_Internal_GetBuiltinSkin(0);
}

void Add(const char* name, const void* function) { AddScriptingInternalCall(name, function); }

}  // namespace

void RegisterGUIStyleInternalCalls()
{
    Add("OrvelEngine.GUIStyle::GetStyleStatePtr", reinterpret_cast<const void*>(&GUIStyle_GetStyleStatePtr));
    Add("OrvelEngine.GUIStyle::GetRectOffsetPtr", reinterpret_cast<const void*>(&GUIStyle_GetRectOffsetPtr));
    Add("OrvelEngine.GUIStyle::get_imagePosition",
        reinterpret_cast<const void*>(&GUIStyle_Get<int32_t, &GUIStyle::m_ImagePosition>));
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
    Add("OrvelEngine.GUIStyleState::INTERNAL_set_textColor",
        reinterpret_cast<const void*>(&GUIStyleState_INTERNAL_set_textColor));
    Add("OrvelEngine.RectOffset::get_horizontal", reinterpret_cast<const void*>(&RectOffset_get_horizontal));
    Add("OrvelEngine.RectOffset::get_vertical", reinterpret_cast<const void*>(&RectOffset_get_vertical));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Add", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Add));
    Add("OrvelEngine.RectOffset::INTERNAL_CALL_Remove", reinterpret_cast<const void*>(&RectOffset_INTERNAL_CALL_Remove));
    Add("OrvelEngine.GUIUtility::Internal_GetBuiltinSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetBuiltinSkin));
    Add("OrvelEngine.GUIUtility::Internal_GetDefaultSkin",
        reinterpret_cast<const void*>(&GUIUtility_Internal_GetDefaultSkin));
}
