// Fixtures of the font tests: the class table with Font and two stand-ins of the texture and
// material classes (a width and a main texture the font services read; fixtures may register
// the real texture classes instead), a driven frame counter, and fonts made and filled in code.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/TextClassRegistration.h"
#include "Runtime/TestSupport/LogCapture.h"

class StandInTexture : public Object {
public:
    enum { kClassID = kTexture2DClassID };
    explicit StandInTexture(MemoryLabel label) : Object(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    int width = 0;
};

class StandInMaterial : public Object {
public:
    enum { kClassID = kMaterialClassID };
    explicit StandInMaterial(MemoryLabel label) : Object(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    PPtr<Object> mainTexture;
};

inline int& TestFrameCount()
{
    static int frame = 0;
    return frame;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClassRegistryForTests();
        RegisterTextClasses();
        AddTextureClassHooks();
        Object::InitializeAllClasses();
        FontServices services;
        services.frameCounter = [] { return TestFrameCount(); };
        services.textureWidth = [](Object* texture) {
            return texture->GetClassID() == StandInTexture::kClassID ? static_cast<StandInTexture*>(texture)->width : 0;
        };
        services.materialMainTexture = [](Object* material) -> Object* {
            return static_cast<StandInMaterial*>(material)->mainTexture;
        };
        SetFontServices(services);
        TestFrameCount() = 0;
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
        {
            Object::PrepareForDelete(object);
            Object::DestroyAndFree(object);
        }
        SetFontServices(FontServices());
        ResetClassRegistryForTests();
    }

    /// The texture and material classes of the test: the stand-ins.
    virtual void AddTextureClassHooks()
    {
        AddClassRegistrationHook(StandInTexture::kClassID, RegisterStandIns, nullptr, nullptr, nullptr);
    }

    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }

    /// A font as a script creates it: constructed, reset and awoken with mode 0.
    Font& MakeFont()
    {
        Font& font = Make<Font>();
        font.Reset();
        font.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return font;
    }

    static CharacterInfo Entry(uint32_t index, float width, int size = 0, int style = 0)
    {
        CharacterInfo entry;
        entry.index = index;
        entry.uv = Rectf(0.25f, 0.5f, 0.125f, 0.0625f);
        entry.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
        entry.width = width;
        entry.size = size;
        entry.style = style;
        return entry;
    }

private:
    static void RegisterStandIns()
    {
        if (!Object::IsClassIDRegistered(kObjectClassID))
            RegisterClass_Object();
        Object::RegisterClass(StandInTexture::kClassID, kObjectClassID, "Texture2D", sizeof(StandInTexture),
                              CreateObjectOfClass<StandInTexture>, false);
        Object::RegisterClass(StandInMaterial::kClassID, kObjectClassID, "Material", sizeof(StandInMaterial),
                              CreateObjectOfClass<StandInMaterial>, false);
    }

    std::vector<Object*> m_Objects;
};
