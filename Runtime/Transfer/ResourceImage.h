// Resource images: side files of a serialized file whose bytes some fields refer to by offset
// instead of holding them inline. "resG" and "res" images are read whole; "resS" is streamed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// The three images of a serialized file, in the order the stream keeps them.
enum ActiveResourceImage {
    kResourceImageNotActive = -1,
    kGPUResourceImage = 0,
    kResourceImage = 1,
    kStreamingResourceImage = 2,
    kResourceImageCount = 3
};

/// File-name extensions of the images, indexed by ActiveResourceImage.
extern const char* const kResourceImageExtensions[kResourceImageCount];

/// Where a streamed field's bytes lie.
struct StreamedResourceInfo
{
    size_t offset = 0;
    size_t size = 0;
    std::string path;
};

class ResourceImage
{
public:
    /// A streamed image keeps only the path; any other reads the whole file into memory.
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    /// Null for a streamed image.
    const uint8_t* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPath() const { return m_Path; }

private:
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    std::string m_Path;
};
