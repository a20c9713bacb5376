// Shared set-up of the texture tests: the object registry and the texture classes (registered
// once per test program), a recording device that also keeps a copy of every 2D upload's pixels,
// and a fixture that gives each test a fresh device and capabilities of its choosing.
#pragma once

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/// Registers the texture classes and the extra hooks once, then builds the class table.
inline void EnsureTextureTestClasses(ActiveColorSpaceQuery colorSpaceQuery = nullptr, void (*extraHooks)() = nullptr)
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        RegisterTexturesClasses(colorSpaceQuery);
    }
    if (colorSpaceQuery != nullptr)
        SetActiveColorSpaceQuery(colorSpaceQuery);
    if (extraHooks != nullptr)
        extraHooks();
    Object::InitializeAllClasses();
}

class PixelRecordingGfxDevice : public RecordingGfxDevice {
public:
    struct Upload {
        int width, height, format, mipCount;
        uint32_t flags;
        std::vector<uint8_t> pixels;
    };
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                            uploadFlags, skipMipLevels, usage, colorSpace);
        uploads[texture] = Upload{width, height, format, mipCount, uploadFlags,
                                  std::vector<uint8_t>(data, data + dataSize)};
    }
    std::map<TextureID, Upload> uploads;
};

class TextureFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTextureTestClasses(); }
    void SetUp() override
    {
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        m_Device = new PixelRecordingGfxDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        SetGfxDevice(nullptr);
        m_Caps.reset();
    }
    GraphicsCaps& Caps() { return m_Caps->Caps(); }
    template <class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemTexture, kCreateObjectDefault));
        m_Objects.push_back(object);
        return *object;
    }
    void Forget(Object* object)
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (m_Objects[i] == object)
                m_Objects.erase(m_Objects.begin() + long(i));
    }

    PixelRecordingGfxDevice* m_Device = nullptr;
    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    std::vector<Object*> m_Objects;
};
