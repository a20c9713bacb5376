// TextAsset bindings: scripts read the asset as text (up to the first zero byte) or as bytes.
#include "Runtime/ScriptBindings/TextAssetBindings.h"

#include <cstring>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"

namespace {

// Offers one stored byte string to scripts in two forms, as text and as raw bytes. The two can
// differ in length: for the five bytes "ab", zero, "cd" the text has 2 characters and the byte
// array 5 elements.
MonoString* TextAsset_get_text(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectRef<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    const EngineString& script = asset->GetScriptText();
    // strnlen is bounded by the stored size, so text without a zero byte is taken whole.
    size_t length = strnlen(script.data(), script.size());
    // Only the bytes before the first zero are checked; if they are not valid UTF-8, the script
    // gets an empty string, not null.
    if (!IsValidUtf8(script.data(), length))
        return mono_string_new(mono_domain_get(), "");
    return mono_string_new_len(mono_domain_get(), script.data(), unsigned(length));
}

MonoArray* TextAsset_get_bytes(MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectRef<TextAsset>(self);
    if (asset == nullptr)
        return nullptr;
    size_t size = asset->GetScriptText().size();
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    // An empty asset yields a zero-length array, and the copy is skipped.
    if (size > 0)
        std::memcpy(mono_array_addr_with_size(bytes, 1, 0), asset->GetScriptText().data(), size);
    return bytes;
}

}  // namespace

void RegisterTextAssetBindings()
{
    AddScriptingInternalCall("OrvelEngine.TextAsset::get_text", reinterpret_cast<const void*>(&TextAsset_get_text));
    AddScriptingInternalCall("OrvelEngine.TextAsset::get_bytes", reinterpret_cast<const void*>(&TextAsset_get_bytes));
}
