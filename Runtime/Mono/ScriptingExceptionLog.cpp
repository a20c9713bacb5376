// Managed exception text through the engine module's stack-trace helpers.
#include "Runtime/Mono/ScriptingExceptionLog.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Reads a string property of System.Exception, ignoring anything it throws.
EngineString ReadExceptionProperty(MonoObject* exception, const char* getter)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_get_exception_class(), getter, 0);
    if (method == nullptr)
        return EngineString();
    // Giving Mono a place for the exception makes it hand back whatever the getter throws; the
    // value is then disregarded and an empty string returned.
    MonoObject* thrown = nullptr;
    MonoObject* value = mono_runtime_invoke(method, exception, nullptr, &thrown);
    return thrown == nullptr ? ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(value)) : EngineString();
}

// One "(at file:line" location starting the search at `from`; false without one.
bool ReadLocation(const char* from, EngineString& file, int& line, const char*& colon)
{
    const char* at = std::strstr(from, "(at ");
    if (at == nullptr)
        return false;
    const char* start = at + 4;
    colon = std::strchr(start, ':');
    if (colon == nullptr)
        return false;
    file.assign(start, size_t(colon - start));
    for (char& c : file)
    {
        if (c == '\\')
            c = '/';
    }
    // atoi stops at the first character that is not a digit, so the closing bracket needs no
    // handling.
    line = std::atoi(colon + 1);
    return true;
}

}

// The result alone does not tell whether a location was found. True means the first location is an
// absolute path outside the current directory; false can still come with `file` and `line` filled
// in, for a relative path or one inside that directory. Callers therefore check `file` as well.
bool ExtractFileAndLine(const char* stackTrace, int& line, EngineString& file)
{
    if (stackTrace == nullptr)
        return false;
    EngineString firstFile;
    int firstLine = 0;
    const char* colon = nullptr;
    if (!ReadLocation(stackTrace, firstFile, firstLine, colon))
        return false;
    // Written before the path is judged, so the first location stands whenever no better one is
    // found.
    file = firstFile;
    line = firstLine;

    // GetCurrentDirectory's text is compared as a plain prefix of the path; an empty directory
    // would be a prefix of everything, hence the test for it.
    const EngineString currentDirectory = GetCurrentDirectory();
    const bool insideCurrentDirectory =
        !currentDirectory.empty() && firstFile.compare(0, currentDirectory.size(), currentDirectory) == 0;
    if (insideCurrentDirectory || !IsAbsolutePath(firstFile))
        return false;

    // The first frame lies outside the project (the engine module's own code, say): prefer the
    // first later frame that names a project-relative file.
    EngineString laterFile;
    int laterLine = 0;
    // Each search resumes just after the colon of the previous location, and that colon is then
    // replaced by the new one. With "/build/Log.cs:10" first and "Assets/A.cs:5" later, the result
    // is "Assets/A.cs" and 5.
    while (ReadLocation(colon + 1, laterFile, laterLine, colon))
    {
        if (!IsAbsolutePath(laterFile))
        {
            file = laterFile;
            line = laterLine;
            break;
        }
    }
    return true;
}

// Prefers the engine module's managed helper, which gives message and stack trace in one call, and
// reads the exception's own properties if there is none. A null exception gives a default record.
ScriptingExceptionInfo ExtractExceptionInfo(ScriptingObjectPtr exception)
{
    ScriptingExceptionInfo info;
    if (exception == nullptr)
        return info;

    MonoManager* manager = FindMonoManager();
    ScriptingMethodPtr extract = manager != nullptr ? manager->GetCommonClasses().extractStringFromExceptionInternal
                                                    : nullptr;
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    if (extract != nullptr)
    {
        // The helper fills in the last two arguments, so the addresses of the local string
        // pointers are passed, while the exception goes in as the object itself.
        void* arguments[3] = {exception, &message, &stackTrace};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(extract->method, nullptr, arguments, &thrown);
        if (thrown != nullptr)
        {
            ErrorString(("Couldn't extract exception string from exception (another exception of class '" +
                         EngineString(mono_class_get_name(mono_object_get_class(thrown))) +
                         "' was thrown while processing the stack trace)").c_str());
            // The record goes back still in its default state, so the caller logs an empty message
            // after the error above.
            return info;
        }
        info.message = ConvertScriptingStringToUtf8(message);
        info.stackTrace = ConvertScriptingStringToUtf8(stackTrace);
    }
    else
    {
        // Without the engine module's helper the class library's own texts stand in.
        info.message = EngineString(mono_class_get_name(mono_object_get_class(exception))) + ": " +
                       ReadExceptionProperty(exception, "get_Message");
        info.stackTrace = ReadExceptionProperty(exception, "get_StackTrace");
    }

    if (!info.stackTrace.empty())
    {
        // The location is then searched in the processed trace, not in the raw one; both are kept
        // for the log.
        PostprocessScriptingStackTrace(info.stackTrace.c_str(), info.processedStackTrace);
        int line = -1;
        EngineString file;
        // The second condition catches the ordinary case of a project-relative first frame, where
        // the function returns false but has set the file.
        if (ExtractFileAndLine(info.processedStackTrace.c_str(), line, file) || !file.empty())
        {
            info.file = file;
            info.line = line;
        }
    }
    return info;
}

void LogScriptingException(ScriptingObjectPtr exception, ScriptingInstanceID context, const char* prefix)
{
    ScriptingExceptionInfo info = ExtractExceptionInfo(exception);
    // The prefix is joined directly to the message, so any separator has to be part of the prefix.
    EngineString message = prefix != nullptr && prefix[0] != '\0' ? EngineString(prefix) + info.message : info.message;
    LogOutput(message.c_str(), info.processedStackTrace.c_str(), info.stackTrace.c_str(), 0, info.file.c_str(),
              info.line, kLogModeScriptingException, nullptr, context);
}

EngineString BuildUnsupportedEnumMessage(ScriptingFieldPtr field)
{
    MonoType* type = mono_field_get_type(field);
    char* typeName = mono_type_get_name(type);
    EngineString message = "Unsupported enum type '" + EngineString(typeName != nullptr ? typeName : "") +
                           "' used for field '" + mono_field_get_name(field) + "' in class '" +
                           mono_class_get_name(mono_field_get_parent(field)) + "'";
    // mono_type_get_name returns memory owned by the caller. It is released only here, after the
    // text has been copied into the message.
    mono_free(typeName);
    return message;
}
