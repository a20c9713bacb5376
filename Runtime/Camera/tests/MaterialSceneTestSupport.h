// A camera test scene of renderers drawing with test shaders and materials: the renderer
// component, the script mapper the shaders need, and the shaders, materials and renderers the
// test made, destroyed after it.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Camera/tests/CameraRenderingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"

/// A renderer component drawing with the materials it is given, on a layer.
class MaterialRenderer : public RendererComponent {
public:
    explicit MaterialRenderer(MemoryLabel label) : RendererComponent(label) {}
    // The count comes from the ID list, so a renderer that was given no materials reports zero.
    int GetMaterialCount() const override { return int(materials.size()); }
    // The stored ID is wrapped in a PPtr on each call. There is no range check, so index must lie
    // in [0, GetMaterialCount()).
    PPtr<Object> GetMaterial(int index) const override { return PPtr<Object>(materials[size_t(index)]); }
    int GetLayer() const override { return layer; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    // Instance IDs, one for each material slot, rather than pointers.
    std::vector<int32_t> materials;
    int layer = 0;
};

class MaterialSceneTest : public CameraRenderingTest {
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        InitQuelmarGlobals();
        // Produced after the base set-up and put into the manager context below, where code that
        // asks for the script mapper finds it.
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemShader, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
    }
    void TearDown() override
    {
        // Tear-down runs from user to used: renderers first, as they name materials by ID, then
        // the materials, then the shaders those were created from.
        RemoveRenderers();
        for (Object* object : m_Materials)
            DestroySingleObject(object);
        for (Object* object : m_Shaders)
            DestroySingleObject(object);
        // The context slot is emptied before the mapper is destroyed, so the context does not keep
        // a pointer to a dead object.
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
        CameraRenderingTest::TearDown();
    }
    void RegisterExtraClasses() override
    {
        RegisterShadersClasses();
        // NewMaterialRenderer produces its object with this same ID, kRendererComponentClassID +
        // 1, so the two places must change together.
        Object::RegisterClass(kRendererComponentClassID + 1, Behaviour::kClassID, "MaterialRenderer",
                              sizeof(MaterialRenderer), CreateObjectOfClass<MaterialRenderer>, false);
    }
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScriptText(EngineString(text.c_str()));
        // The fixture owns the shader from here and destroys it in TearDown, so a test must not
        // destroy it as well.
        m_Shaders.push_back(shader);
        return shader;
    }
    /// A material of the shader; a name and a custom queue when given.
    Material* MakeMaterial(Shader* shader, const char* name = nullptr, int customQueue = -1)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        if (name != nullptr)
            material->SetName(name);
        // The default of -1 leaves the material on its shader's own queue.
        material->SetCustomRenderQueue(customQueue);
        m_Materials.push_back(material);
        return material;
    }
    MaterialRenderer& NewMaterialRenderer(const char* name, const Vector3f& position, std::vector<Material*> materials,
                                          int layer = 0)
    {
        GameObject& gameObject = NewGameObject(name, position);
        MaterialRenderer* renderer = static_cast<MaterialRenderer*>(
            Object::Produce(kRendererComponentClassID + 1, 0, kMemBaseObject, kCreateObjectDefault));
        renderer->Reset();
        // Layer and materials are both filled in before AddRenderer, so the scene meets a renderer
        // that is already complete.
        renderer->layer = layer;
        gameObject.AddComponentInternal(renderer);
        gameObject.Activate();
        for (Material* material : materials)
            renderer->materials.push_back(material->GetInstanceID());
        // The renderer has to keep the handle the scene returns, since removal from the scene goes
        // by handle.
        renderer->handle = GetRendererScene().AddRenderer(*renderer);
        m_Renderers.push_back(renderer);
        return *renderer;
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Materials;
    std::vector<Object*> m_Shaders;
};
