// WWW bindings: the managed request holds one reference on its download object through its first
// field, from InitWWW until DestroyWWW (Dispose, or the finalizer) clears the field. Request headers reach the connection as
// they are written, so a header that could end its line early or name a second header is refused
// before any request starts, as is a missing URL.
#include "Runtime/ScriptBindings/WWWBindings.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Networking/WWW.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

const char* const kDisposedMessage = "WWW class has already been disposed.";
const char* const kBundleOnlyMessage = "The bytes of a download that serves the asset-bundle loader cannot be read.";
const char* const kAccessDeniedMessage = "The bytes of this download may not be read.";

WWW* GetDownload(MonoObject* self)
{
    return static_cast<WWW*>(GetNativeRecordOfScriptingObject(self));
}

WWW* GetDownloadForBinding(MonoObject* self)
{
    WWW* download = GetDownload(self);
    if (download == nullptr)
        RaiseNullException("%s", kDisposedMessage);
    return download;
}

// CR, LF and NUL end a header line early; a name with ':' would be read as a name and a value.
bool IsSafeHeaderText(MonoString* text, bool isName)
{
    if (text == nullptr)
        return true;
    const mono_unichar2* units = mono_string_chars(text);
    const int length = mono_string_length(text);
    for (int i = 0; i < length; ++i)
    {
        const mono_unichar2 unit = units[i];
        if (unit == '\r' || unit == '\n' || unit == 0 || (isName && unit == ':'))
            return false;
    }
    return true;
}

// Pairs of the array: headers[i] -> headers[i + 1] for even i; a later equal name wins and an odd
// last element is ignored. False (with the argument exception raised) for an unsafe pair.
bool ReadHeaders(MonoArray* headers, WWWHeaders& out)
{
    const int count = GetScriptingArraySizeOrZero(headers);
    for (int i = 0; i + 1 < count; i += 2)
    {
        MonoString* name = GetScriptingArrayElement<MonoString*>(headers, i);
        MonoString* value = GetScriptingArrayElement<MonoString*>(headers, i + 1);
        if (!IsSafeHeaderText(name, true) || !IsSafeHeaderText(value, false))
        {
            RaiseArgumentException("The request header \"%s\" holds a line break, a NUL or, in its name, a colon.",
                                   ConvertScriptingStringToUtf8(name).c_str());
            return false;
        }
        out[ConvertScriptingStringToUtf8(name)] = ConvertScriptingStringToUtf8(value);
    }
    return true;
}

void WWW_InitWWW(MonoObject* self, MonoString* url, MonoArray* postData, MonoArray* headers)
{
    if (self == nullptr)
        return;
    if (url == nullptr)
    {
        RaiseArgumentException("The URL of a WWW request cannot be null.");
        return;
    }
    WWWHeaders headerMap;
    if (!ReadHeaders(headers, headerMap))
        return;
    const void* data = nullptr;
    int length = -1;
    if (postData != nullptr)
    {
        length = GetScriptingArraySize(postData);
        data = length > 0 ? GetScriptingArrayElementAddress(postData, 0, 1) : nullptr;
    }
    WWW* download = WWW::Create(ConvertScriptingStringToUtf8(url).c_str(), data, length, headerMap, false, 0, 0);
    // A constructor run twice on one object must not leak the first download.
    if (WWW* previous = GetDownload(self))
        previous->Release();
    SetNativeRecordOfScriptingObject(self, download);
}

void WWW_DestroyWWW(MonoObject* self, MonoBoolean cancel)
{
    WWW* download = GetDownload(self);
    SetNativeRecordOfScriptingObject(self, nullptr);
    if (download == nullptr)
        return;
    if (cancel && !download->IsDone())
        download->RequestAbort();
    // The finalizer thread lets go too: the download ends on the main thread.
    ReleaseDownloadOnMainThread(download);
}

MonoString* WWW_get_responseHeadersString(MonoObject* self)
{
    WWW* download = GetDownloadForBinding(self);
    if (download == nullptr)
        return nullptr;
    return CreateScriptingStringFromUtf8(download->ResponseHeadersText().c_str());
}

MonoArray* WWW_get_bytes(MonoObject* self)
{
    WWW* download = GetDownloadForBinding(self);
    if (download == nullptr)
        return nullptr;
    switch (download->GetScriptBytesAccess())
    {
        case WWWScriptBytes::kBundleOnly:
            RaiseOrvelException("%s", kBundleOnlyMessage);
            return nullptr;
        case WWWScriptBytes::kAccessDenied:
            RaiseSecurityException("%s", kAccessDeniedMessage);
            return nullptr;
        case WWWScriptBytes::kNotTransferred:
            return mono_array_new(mono_domain_get(), mono_get_byte_class(), 0);
        case WWWScriptBytes::kReadable:
            break;
    }
    download->LockPartial();
    const uint8_t* bytes = download->ReceivedBytes();
    const size_t size = bytes != nullptr ? download->ReceivedSize() : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), size);
    if (array != nullptr && size > 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, 1), bytes, size);
    download->UnlockPartial();
    return array;
}

MonoBoolean WWW_get_isDone(MonoObject* self)
{
    WWW* download = GetDownloadForBinding(self);
    return download != nullptr && download->IsDone();
}

void WaitForScriptDownload(void* download, void (*continuation)(Object*, void*), Object* behaviour, void* userData,
                           void (*cleanup)(void*))
{
    WaitForDownloadInCoroutine(static_cast<WWW*>(download), continuation, behaviour, userData, cleanup);
}

}  // namespace

void RegisterWWWBindings()
{
    Add("OrvelEngine.WWW::InitWWW", reinterpret_cast<const void*>(&WWW_InitWWW));
    Add("OrvelEngine.WWW::DestroyWWW", reinterpret_cast<const void*>(&WWW_DestroyWWW));
    Add("OrvelEngine.WWW::get_responseHeadersString", reinterpret_cast<const void*>(&WWW_get_responseHeadersString));
    Add("OrvelEngine.WWW::get_bytes", reinterpret_cast<const void*>(&WWW_get_bytes));
    Add("OrvelEngine.WWW::get_isDone", reinterpret_cast<const void*>(&WWW_get_isDone));
    SetCoroutineDownloadWait(&WaitForScriptDownload);
}
