// Native side of the managed tests of the bindings the player registers: the engine's classes
// and the player's internal calls are set up before the assemblies load, and the tests reach
// what scripts cannot make themselves through internal calls of the test assembly's
// "PlayerBindingTests.NativeHooks": a dynamic font over a DejaVu face filling its own texture,
// and screen rectangles standing in for GUI textures (no GUI element component exists), each
// on a game object of its own at a local z and registered with the GUI layers.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GUIElement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerClassHooks.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

/// Large enough for a dynamic font texture to grow.
constexpr int kTestMaxTextureSize = 4096;

// A GUI element of a fixed screen rectangle, registered under the GUI texture's class.
class RectangleGUIElement : public Behaviour, public GUIElement {
public:
    typedef Behaviour Super;
    enum { kClassID = kGUITextureClassID };

    explicit RectangleGUIElement(MemoryLabel label) : Behaviour(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    Rectf ComputeScreenRect(const Rectf&) override { return m_ScreenRect; }

    Rectf m_ScreenRect;
};

void RegisterClass_RectangleGUIElement()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(RectangleGUIElement::kClassID, Behaviour::kClassID, "GUITexture", sizeof(RectangleGUIElement),
                          CreateObjectOfClass<RectangleGUIElement>, false);
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A dynamic font of the size over the DejaVu face file, with a Texture2D of its own.
MonoObject* NativeHooks_MakeDynamicFont(MonoString* faceFile, int size)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    if (texture == nullptr || font == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    font->Reset();
    font->SetName("Test Dynamic Font");
    font->SetConvertCase(kConvertCaseDynamicFont);
    font->SetFontNames({"DejaVu Sans"});
    font->SetFontSize(size);
    font->SetTexture(PPtr<Object>(texture->GetInstanceID()));
    font->SetFontData(ReadBytes(std::string(ORVEL_DEJAVU_FOLDER) + "/" + ConvertScriptingStringToUtf8(faceFile).c_str()));
    font->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    return GetScriptingWrapperForObject(font);
}

// A material without a shader: enough to be referenced.
MonoObject* NativeHooks_MakeMaterial()
{
    Object* material = Object::Produce(Material::kClassID, 0, kMemShader, kCreateObjectDefault);
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return GetScriptingWrapperForObject(material);
}

// A game object holding a GUI texture of the screen rectangle at the local z.
MonoObject* NativeHooks_MakeGUITexture(MonoString* name, const Rectf* screenRect, float z)
{
    GameObject* gameObject =
        CreateGameObject(ConvertScriptingStringToUtf8(name).c_str(), "Transform", "GUITexture", nullptr);
    if (gameObject == nullptr)
        return nullptr;
    RectangleGUIElement* element = gameObject->QueryComponent<RectangleGUIElement>();
    if (element == nullptr)
        return nullptr;
    element->m_ScreenRect = *screenRect;
    gameObject->QueryComponent<Transform>()->SetLocalPosition(Vector3f(0.0f, 0.0f, z));
    GUILayer::AddElement(element->GetInstanceID());
    GUILayer::ApplyPendingElements();
    return GetScriptingWrapperForObject(element);
}

// The camera's transparency sort mode as the render loop reads it.
int NativeHooks_CameraSortMode(MonoObject* camera)
{
    Camera* native = ScriptingObjectToObject<Camera>(camera);
    return native != nullptr ? native->GetTransparencySortMode() : -1;
}

}  // namespace

extern "C" void OrvelManagedTestHostPrepare()
{
    RuntimeStaticInitialize();
    GetGraphicsCaps().maxTextureSize = kTestMaxTextureSize;
    AddClassRegistrationHook(kGUITextureClassID, RegisterClass_RectangleGUIElement, nullptr, nullptr, nullptr);
    RegisterEngineClasses();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    InstallAsyncOperationScripting();
    InstallScriptBindings();
    AddScriptingInternalCall("PlayerBindingTests.NativeHooks::MakeDynamicFont",
                             reinterpret_cast<const void*>(&NativeHooks_MakeDynamicFont));
    AddScriptingInternalCall("PlayerBindingTests.NativeHooks::MakeMaterial",
                             reinterpret_cast<const void*>(&NativeHooks_MakeMaterial));
    AddScriptingInternalCall("PlayerBindingTests.NativeHooks::MakeGUITexture",
                             reinterpret_cast<const void*>(&NativeHooks_MakeGUITexture));
    AddScriptingInternalCall("PlayerBindingTests.NativeHooks::CameraSortMode",
                             reinterpret_cast<const void*>(&NativeHooks_CameraSortMode));
}
