// Shared set-up of the procedural-material tests: the texture, shader and procedural classes
// (registered once per test program), a queue that records what it is asked, a package asset of
// the kit tests' package, and materials with output textures made in code and destroyed at the end.
#pragma once

#include "Platform/Substance/tests/SubstanceTestPackage.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialsClassRegistration.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Provides the common ground of the procedural tests: one-time class registration, a queue that
// only writes down what it is asked, and a fixture that makes objects and destroys them at the
// end. Objects made through the fixture go into one list, which the tear-down walks after it has
// emptied the global queue slot, so a queue local to a test body is no longer reached. Materials
// are built from a package, their output textures and a final SetupTextures call, so a test
// receives them ready for requests.
inline void EnsureProceduralTestClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Other tests in the same program may already have created the map.
    if (!InstanceIDMap::Exists())
        InstanceIDMap::Create();
    RegisterTexturesClasses(nullptr);
    RegisterShadersClasses();
    RegisterProceduralMaterialsClasses();
    // Comes after the three registrations, because it initialises the classes known by then. The
    // hooks run last.
    Object::InitializeAllClasses();
    CallInitializeClassHooks();
}

/// Records every request as "<operation> <material name>".
class RecordingProceduralQueue : public ProceduralQueue {
public:
    int32_t GetLoadCounter() const override { return loadCounter; }
    void IncrementLoadCounter() override { ++loadCounter; }
    // There is no engine behind this queue: it links and renders nothing.
    SubstanceContext* GetEngineContext() const override { return nullptr; }
    void Update(bool cancelRequests) override { calls.push_back(cancelRequests ? "Update true" : "Update false"); }
    void RequestLink(ProceduralMaterial& material) override { Record("RequestLink", material); }
    void RequestGeneration(ProceduralMaterial& material) override { Record("RequestGeneration", material); }
    void QueueInputValue(ProceduralMaterial& material, const char* name, const SubstanceInputValue& value) override
    {
        // Only the first component is written, in the six decimals of std::to_string: 0.5 for
        // "tint" of "M" gives "QueueInputValue tint 0.500000 M". The value itself is not applied
        // to the material.
        Record((std::string("QueueInputValue ") + name + " " + std::to_string(value.scalar[0])).c_str(), material);
    }
    void RegisterAnimated(ProceduralMaterial& material) override
    {
        // A material without the animated flag leaves no record, so a test can see from the list
        // whether registration had an effect.
        if (material.GetFlags() & kProceduralFlagAnimated)
            Record("RegisterAnimated", material);
    }
    void RemoveMaterial(ProceduralMaterial& material) override
    {
        Record("RemoveMaterial", material);
        material.SetFlags(material.GetFlags() | kProceduralFlagRemoved);
    }
    void WaitForLoadedMaterials(LoadProgress*) override { calls.push_back("WaitForLoadedMaterials"); }
    // No load is ever pending, so code asking this never has to wait.
    bool IsLoadDone() override { return true; }

    void Record(const char* operation, ProceduralMaterial& material)
    {
        calls.push_back(std::string(operation) + " " + material.GetName());
    }
    std::vector<std::string> calls;
    int32_t loadCounter = 7;
};

class ProceduralFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureProceduralTestClasses(); }
    void TearDown() override
    {
        // Cleared before anything is destroyed, so the destructions below do not report to a queue
        // that may be gone already.
        SetProceduralQueue(nullptr);
        SetPackSubstancesFunction(nullptr);
        // Materials first: their textures are told nothing once the owner is gone.
        for (int pass = 0; pass < 2; ++pass)
            for (Object*& object : m_Objects)
                if (object != nullptr && (pass == 1 || object->IsDerivedFrom(ProceduralMaterial::kClassID))) {
                    // The first pass takes only materials and the second whatever is left. Entries
                    // are null where a test destroyed the object early.
                    DestroySingleObject(object);
                    object = nullptr;
                }
        m_Objects.clear();
    }
    template <class T>
    T& Make(const char* name = "")
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        object->SetName(name);
        m_Objects.push_back(object);
        return *object;
    }
    // Hands over an object made elsewhere. The tear-down will destroy it, so the caller must not.
    void Adopt(Object* object) { m_Objects.push_back(object); }
    SubstanceArchive& MakePackage()
    {
        SubstanceArchive& package = Make<SubstanceArchive>("package");
        package.SetPackageBytes(TestPackage());
        return package;
    }
    /// A material of graph "wood" with `outputs` textures of package UIDs 100, 101, ... set up.
    ProceduralMaterial& MakeMaterial(const char* name, int outputs = 1)
    {
        ProceduralMaterial& material = Make<ProceduralMaterial>(name);
        // Each material gets a package of its own, so destroying or changing one does not touch
        // another.
        material.SetSubstancePackageReference(PPtr<SubstanceArchive>(&MakePackage()));
        material.SetPrototypeName("wood");
        for (int i = 0; i < outputs; ++i) {
            ProceduralTexture& texture = Make<ProceduralTexture>((std::string(name) + "_out").c_str());
            // The package UID goes into the upper 32 bits and the lower ones stay 0. With two
            // outputs the UIDs are 100 and 101 and the types 1 and 2.
            texture.SetSubstanceTextureUID(uint64_t(100 + i) << 32);
            texture.SetType(i + 1);
            texture.SetFormat(1);
            texture.ChooseTextureFormat();
            material.GetTextureReferences().push_back(PPtr<ProceduralTexture>(&texture));
        }
        material.SetFlags(0);
        // Needs the texture references pushed above, so it comes after the loop.
        material.SetupTextures(false);
        return material;
    }
    // The resend flag is the default, so a new input is due to be sent to the engine.
    static SubstanceInput Input(const char* name, int internalType, uint32_t flags = kSubstanceInputResend)
    {
        SubstanceInput input;
        input.name = name;
        input.internalType = internalType;
        input.flags = flags;
        return input;
    }

    // The fixture owns these objects. An entry is null once its object has been destroyed ahead of
    // time.
    std::vector<Object*> m_Objects;
};
