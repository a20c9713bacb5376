// Font bindings over the font asset: creation from scripts, names, character records and the
// dynamic texture's character requests. A rebuilt dynamic texture calls the managed wrapper's
// InvokeFontTextureRebuildCallback_Internal.
#include "Runtime/ScriptBindings/FontBindings.h"

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/TextFormat.h"

namespace {

// The managed record has no last-used frame, so that field starts at 0. The index changes only its
// signedness: -1 becomes 0xFFFFFFFF, and ToScriptingRecord turns it back into -1.
CharacterInfo ToNativeRecord(const ScriptingCharacterInfo& info)
{
    CharacterInfo record;
    record.index = uint32_t(info.index);
    record.uv = info.uv;
    record.vert = info.vert;
    record.width = info.width;
    record.size = info.size;
    record.style = info.style;
    record.lastUsedInFrame = 0;
    record.flipped = info.flipped;
    return record;
}

// Drops lastUsedInFrame, which scripts do not see. Reading the records and setting them again
// therefore keeps the glyph data but resets that field to 0.
ScriptingCharacterInfo ToScriptingRecord(const CharacterInfo& record)
{
    ScriptingCharacterInfo info;
    info.index = int32_t(record.index);
    info.uv = record.uv;
    info.vert = record.vert;
    info.width = record.width;
    info.size = record.size;
    info.style = record.style;
    info.flipped = record.flipped;
    return info;
}

// The managed constructor's `this`, not yet bound to anything.
void Font_Internal_CreateFont(MonoObject* wrapper, MonoString* name)
{
    // If no font is produced, the managed object stays unbound and no exception is raised here.
    Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    if (font == nullptr)
        return;
    // The font is reset and awakened before it gets its name, and the wrapper is attached last, so
    // managed code is bound only to a font that has finished its set-up.
    ResetComponentAndAwake(*font);
    font->SetName(name != nullptr ? ConvertScriptingStringToUtf8(name).c_str() : "");
    if (wrapper != nullptr)
        AttachScriptingWrapper(wrapper, font);
}

// The script names only a character, so the remaining arguments are fixed: 0 and the default
// style. The answer therefore does not depend on a size or style chosen by the script.
MonoBoolean Font_HasCharacter(MonoObject* self, mono_unichar2 character)
{
    Font* font = Self<Font>(self);
    return font != nullptr && font->HasCharacter(int(character), 0, kStyleDefault);
}

// Builds a new managed array on every call. Changing its elements does not touch the font; the
// script has to assign the array back through set_fontNames.
MonoArray* Font_get_fontNames(MonoObject* self)
{
    Font* font = Self<Font>(self);
    if (font == nullptr)
        return nullptr;
    const Font::FontNames& names = font->GetFontNames();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    // References are stored with mono_array_setref, which informs the garbage collector of the
    // write; a plain store into the array would bypass that.
    for (size_t i = 0; i < names.size(); ++i)
        mono_array_setref(array, i, CreateScriptingStringFromUtf8(names[i].c_str()));
    return array;
}

// A null array is an empty list.
void Font_set_fontNames(MonoObject* self, MonoArray* value)
{
    Font* font = Self<Font>(self);
    if (font == nullptr)
        return;
    // The whole list is converted first and handed over in one call, so the font does not see a
    // partly built list.
    std::vector<EngineString> names;
    const int count = GetScriptingArraySizeOrZero(value);
    for (int i = 0; i < count; ++i)
        names.push_back(ConvertScriptingStringToUtf8(mono_array_get(value, MonoString*, i)));
    font->SetFontNames(names);
}

// Like get_fontNames, this returns a fresh copy. The elements are value types stored inside the
// array, so ScriptingCharacterInfo must have the layout of the managed characterInfo class.
MonoArray* Font_get_characterInfo(MonoObject* self)
{
    Font* font = Self<Font>(self);
    if (font == nullptr)
        return nullptr;
    const Font::CharacterTable& records = font->GetCharacterRects();
    MonoArray* array =
        mono_array_new(mono_domain_get(), GetScriptingManager().GetCommonClasses().characterInfo, records.size());
    for (size_t i = 0; i < records.size(); ++i)
        SetScriptingArrayElement(array, int(i), ToScriptingRecord(records[i]));
    return array;
}

// Each element is converted by value, and the font receives the finished list in one call. A null
// array counts as zero elements and so passes an empty list.
void Font_set_characterInfo(MonoObject* self, MonoArray* value)
{
    Font* font = Self<Font>(self);
    if (font == nullptr)
        return;
    std::vector<CharacterInfo> records;
    const int count = GetScriptingArraySizeOrZero(value);
    records.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        records.push_back(ToNativeRecord(GetScriptingArrayElement<ScriptingCharacterInfo>(value, i)));
    font->SetCharacterRects(records);
}

// A null text requests nothing.
void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font* font = Self<Font>(self);
    if (font == nullptr)
        return;
    // The units are the managed string's own UTF-16 storage, not a copy, so they are valid only
    // while that string is alive.
    const uint16_t* units = characters != nullptr ? reinterpret_cast<const uint16_t*>(mono_string_chars(characters)) : nullptr;
    // Counted in UTF-16 units, not in characters: the letter A followed by one character outside
    // the basic plane gives a length of 3, since the latter takes a surrogate pair.
    const int length = characters != nullptr ? mono_string_length(characters) : 0;
    // The text is requested in one size and style; the default-constructed format changes add
    // nothing of the script's.
    font->RequestCharactersInTexture(units, length, size, unsigned(style), TextFormatChanges());
}

// The font is converted even when info is null, so a bad self still raises its exception. With a
// null info the call reports false without querying the font.
MonoBoolean Font_GetCharacterInfo(MonoObject* self, mono_unichar2 character, ScriptingCharacterInfo* info, int size,
                                  int style)
{
    Font* font = Self<Font>(self);
    if (font == nullptr || info == nullptr)
        return false;
    return font->GetCharacterInfoForScript(int(character), *info, size, unsigned(style));
}

MonoObject* Font_get_material(MonoObject* self)
{
    Font* font = Self<Font>(self);
    return font != nullptr ? GetScriptingWrapperForObject(font->GetMaterial()) : nullptr;
}

// Stores a reference by instance ID; the material object is not resolved by this call. A null
// material goes through the same ID lookup.
void Font_set_material(MonoObject* self, MonoObject* material)
{
    if (Font* font = Self<Font>(self))
        font->SetMaterial(PPtr<Object>(GetInstanceIDFromScriptingWrapper(material)));
}

MonoBoolean Font_get_dynamic(MonoObject* self)
{
    Font* font = Self<Font>(self);
    return font != nullptr && font->IsDynamic();
}

// Only a font with a managed wrapper has listeners to call.
void TellScriptsTheTextureWasRebuilt(Font* font)
{
    // The font code calls this through the font services, not a script, so it cannot assume that a
    // scripting manager exists.
    ScriptingManager* manager = FindScriptingManager();
    if (font == nullptr || manager == nullptr)
        return;
    // Reads the cached wrapper and does not ask for a new one, so a rebuild does not create
    // managed objects for fonts that no script has touched.
    ScriptingObjectPtr wrapper = static_cast<ScriptingObjectPtr>(font->GetCachedScriptingObject());
    // The method comes from the common classes and may be null; the rebuild then passes without a
    // notification.
    ScriptingMethodPtr method = manager->GetCommonClasses().invokeFontTextureRebuildCallback;
    if (wrapper == nullptr || method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    // The font's instance ID is given as context, which ties the invocation to this font.
    invocation.context = font->GetInstanceID();
    // The caller is native text code with no script above it to catch anything, so an exception
    // from a listener is marked for logging.
    invocation.logException = true;
    invocation.InvokeChecked();
}

}  // namespace

void RegisterFontBindings()
{
    AddScriptingInternalCall("OrvelEngine.Font::Internal_CreateFont", reinterpret_cast<const void*>(&Font_Internal_CreateFont));
    AddScriptingInternalCall("OrvelEngine.Font::HasCharacter", reinterpret_cast<const void*>(&Font_HasCharacter));
    AddScriptingInternalCall("OrvelEngine.Font::get_fontNames", reinterpret_cast<const void*>(&Font_get_fontNames));
    AddScriptingInternalCall("OrvelEngine.Font::set_fontNames", reinterpret_cast<const void*>(&Font_set_fontNames));
    AddScriptingInternalCall("OrvelEngine.Font::get_characterInfo", reinterpret_cast<const void*>(&Font_get_characterInfo));
    AddScriptingInternalCall("OrvelEngine.Font::set_characterInfo", reinterpret_cast<const void*>(&Font_set_characterInfo));
    AddScriptingInternalCall("OrvelEngine.Font::RequestCharactersInTexture",
                             reinterpret_cast<const void*>(&Font_RequestCharactersInTexture));
    AddScriptingInternalCall("OrvelEngine.Font::GetCharacterInfo", reinterpret_cast<const void*>(&Font_GetCharacterInfo));
    AddScriptingInternalCall("OrvelEngine.Font::get_dynamic", reinterpret_cast<const void*>(&Font_get_dynamic));
    AddScriptingInternalCall("OrvelEngine.Font::get_material", reinterpret_cast<const void*>(&Font_get_material));
    AddScriptingInternalCall("OrvelEngine.Font::set_material", reinterpret_cast<const void*>(&Font_set_material));

    // The current services are read, one entry is replaced and the set is written back, so the
    // other entries keep their values. Writing a fresh FontServices would wipe them. A
    // textureRebuilt handler installed earlier is replaced, not chained.
    FontServices services = GetFontServices();
    services.textureRebuilt = TellScriptsTheTextureWasRebuilt;
    SetFontServices(services);
}
