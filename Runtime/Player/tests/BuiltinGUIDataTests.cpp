// What the GUI finds among the built-in resources the build bakes, in a process of its own: the
// built-in font "Arial.ttf" (a dynamic font embedding Liberation Sans) is the default GUI font
// after graphics start and lays out text, the three GUI materials build from their shaders, and
// the built-in skin is a GUISkin script object with its styles and the built-in font.
#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Starts the engine on the build's data inside a death test's child process, then looks up fonts,
// materials and the skin, adding one to a counter for each check that does not hold. The order is
// fixed: engine, GL context, device, then graphics, since the graphics start works on the device
// already set and gives the GUI its default font. The exit code carries the verdict to the parent:
// 0 for no failures, 1 for some, 2 when the start itself did not succeed.
void FindTheBuiltinGUIResources()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    std::unique_ptr<EAGLContext> context = MakeCurrentGLES2Context();
    SetGfxDevice(CreateGLESDevice(2, 512));
    StartEngineGraphics();
    int failures = 0;
    // Fetched after the graphics start and kept as the reference that the later font checks
    // compare against by pointer, so an equal copy of the font would not pass.
    Font* builtin = GetBuiltinFont();
    failures += Check(builtin != nullptr, "the built-in font is found");
    failures += Check(builtin != nullptr && builtin->IsDynamic(), "the built-in font is dynamic");
    failures += Check(GUIStyle::GetBuiltinFont() == builtin, "styles find the same font");
    failures += Check(builtin != nullptr && GUIStyle::GetDefaultFont() == builtin,
                      "graphics start makes it the default GUI font");
    // Nothing is set on the style, so the measurement rests on its defaults.
    GUIStyle style;
    GUIContent content;
    content.text = UTF16String("Hello");
    const Vector2f size = style.CalcSize(content);
    // Both bounds are exclusive and leave room for small differences in rasterising: a width of 21
    // passes, 20 does not.
    failures += Check(size.x > 20 && size.x < 60, "a word measures with the embedded face");
    failures += Check(size.y > 15 && size.y < 25, "one line of the font at its own size");
    for (Material* material : {GetGUIBlitMaterial(), GetGUIBlendMaterial(), GetGUIClipTextMaterial()})
        failures += Check(material != nullptr && material->GetShader() != nullptr &&
                              material->GetShader()->IsSupported(),
                          "a GUI material builds from its built-in shader");
    failures += Check(GetGUIClipTexture() != nullptr, "the clip texture exists");

    Object* skin = GetDefaultSkin();
    failures += Check(skin != nullptr && skin->IsDerivedFrom(MonoBehaviour::kClassID), "the built-in skin is found");
    // The class test guards the static_cast. A skin that fails it has already been counted by the
    // check above, so skipping the block does not hide the failure.
    if (skin != nullptr && skin->IsDerivedFrom(MonoBehaviour::kClassID)) {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(skin);
        failures += Check(behaviour.GetScriptClassName() == "GUISkin", "the skin is a GUISkin");
        MonoObject* instance = behaviour.GetInstance();
        MonoClass* klass = instance != nullptr ? mono_object_get_class(instance) : nullptr;
        MonoObject* button = nullptr;
        MonoObject* font = nullptr;
        // Without a managed instance there is no class to ask for fields; button and font then
        // stay null.
        if (klass != nullptr) {
            // For a field of reference type Mono writes the object reference itself into the
            // variable, hence the address of a MonoObject pointer.
            mono_field_get_value(instance, mono_class_get_field_from_name(klass, "m_button"), &button);
            mono_field_get_value(instance, mono_class_get_field_from_name(klass, "m_Font"), &font);
        }
        // The managed style object is only a handle here: the name and alignment are read from the
        // native GUIStyle record behind it. This pointer hides the outer style used for measuring.
        const GUIStyle* style = static_cast<const GUIStyle*>(GetNativeRecordOfScriptingObject(button));
        failures += Check(style != nullptr && style->m_Name == "button" && style->m_Alignment == 4,
                          "the skin's button style is read from the baked fields");
        failures += Check(ScriptingObjectToObject<Object>(font) == builtin, "the skin's font is the built-in one");
    }
    // A death test fails if its statement returns, so the function has to end the process.
    // std::exit does not destroy locals, so the context object still exists while exit handlers
    // run.
    std::exit(failures == 0 ? 0 : 1);
}

TEST(BuiltinGUIDataTest, TheBuiltinFontTheGUIShadersAndTheSkinAreFound)
{
    // In this style the child runs the test binary afresh up to this test instead of continuing
    // from a bare fork, so threads in the parent cannot disturb the engine's start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FindTheBuiltinGUIResources(), testing::ExitedWithCode(0), "");
}

}  // namespace
