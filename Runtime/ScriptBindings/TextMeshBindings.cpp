// TextMesh binding: the mesh's text.
#include "Runtime/ScriptBindings/TextMeshBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Text/TextMesh.h"

namespace {

// Passes a script's string to the native TextMesh as UTF-8; registration ties this one function to
// its managed name, and a self that yields no native mesh leaves everything as it was.
void TextMesh_set_text(MonoObject* self, MonoString* text)
{
    if (TextMesh* mesh = ScriptingObjectToObjectRef<TextMesh>(self))
        mesh->SetText(ConvertScriptingStringToUtf8(text));
}

}  // namespace

void RegisterTextMeshBindings()
{
    Add("OrvelEngine.TextMesh::set_text", reinterpret_cast<const void*>(&TextMesh_set_text));
}
