// Fixtures of the font tests: the class table with Font and two stand-ins of the texture and
// material classes (a width and a main texture the font services read; fixtures may register
// the real texture classes instead), a driven frame counter, and fonts made and filled in code,
// among them a bitmap font of known widths.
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

/// Line spacing and size of the bitmap font: one line is 12 high.
constexpr float kBitmapLineHeight = 12.0f;
/// The quad every bitmap glyph has: one right of the pen, from 2 below to 8 above it.
const Rectf kBitmapGlyphQuad(1.0f, 8.0f, 4.0f, 10.0f);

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

    /// A 10-point bitmap font of known widths: space, a 5, b 6, c 3, d 4, f 5.4.
    Font& MakeBitmapFont(float spaceWidth = 3.0f)
    {
        Font& font = MakeFont();
        font.SetFontSize(10);
        font.SetLineSpacing(kBitmapLineHeight);
        font.SetAscent(8.0f);
        std::vector<CharacterInfo> entries;
        const std::pair<char, float> widths[] = {{' ', spaceWidth}, {'a', 5.0f}, {'b', 6.0f}, {'c', 3.0f},
                                                 {'d', 4.0f},       {'f', 5.4f}};
        for (const auto& width : widths)
        {
            CharacterInfo entry = Entry(uint32_t(width.first), width.second);
            entry.vert = Rectf(kBitmapGlyphQuad.x, kBitmapGlyphQuad.y, kBitmapGlyphQuad.width, -kBitmapGlyphQuad.height);
            entries.push_back(entry);
        }
        font.SetCharacterRects(entries);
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
