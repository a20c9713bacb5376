/*
 * Connects the managed GUI class to the native materials and clip texture; the getters wrap the
 * native material for scripts and pass a missing one on as null.
 */
#include "Runtime/GUIRendering/GUIRenderingBindings.h"

#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"

namespace {

ScriptingObjectPtr GUI_get_blitMaterial()
{
    Material* material = GetGUIBlitMaterial();
    return material != nullptr ? GetScriptingWrapperForObject(material) : nullptr;
}

ScriptingObjectPtr GUI_get_blendMaterial()
{
    Material* material = GetGUIBlendMaterial();
    return material != nullptr ? GetScriptingWrapperForObject(material) : nullptr;
}

void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

}  // namespace

void RegisterGUIRenderingInternalCalls()
{
    // The cast discards the function's type, so the compiler cannot check it against the managed
    // declaration. A changed signature or name has to be changed on both sides.
    AddScriptingInternalCall("OrvelEngine.GUI::get_blitMaterial", reinterpret_cast<const void*>(&GUI_get_blitMaterial));
    AddScriptingInternalCall("OrvelEngine.GUI::get_blendMaterial", reinterpret_cast<const void*>(&GUI_get_blendMaterial));
    AddScriptingInternalCall("OrvelEngine.GUI::InitializeGUIClipTexture",
                             reinterpret_cast<const void*>(&GUI_InitializeGUIClipTexture));
}
