// Resource images read whole into memory, or kept as a path for streaming.
#include "Runtime/Transfer/ResourceImage.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cstring>

const char* const kResourceImageExtensions[kResourceImageCount] = {"resG", "res", "resS"};

ResourceImage::ResourceImage(const std::string& path, bool streamed) : m_Path(path)
{
    if (streamed)
        return;
    const int64_t length = GetFileLength(path);
    m_Size = length > 0 && length <= int64_t(UINT32_MAX) ? size_t(length) : 0;
    if (m_Size > 0)
        m_Data = static_cast<uint8_t*>(ORVEL_MALLOC_ALIGNED(kMemResource, m_Size, 16));
    if (m_Data == nullptr)
        m_Size = 0;
    if (!ReadFileIntoBuffer(path, m_Data, m_Size))
    {
        ErrorString("Resource image couldn't be loaded completely");
        // What could not be read is zeros, never uninitialised memory.
        if (m_Data)
            std::memset(m_Data, 0, m_Size);
    }
}

ResourceImage::~ResourceImage()
{
    ORVEL_FREE(kMemResource, m_Data);
}
