// The base of textures fed by video frames (the camera texture). Every instance is in one
// process-wide list that the audio module drives once a frame (update), before a level loads
// (pause) and at quit (stop). In the readable mode it owns an image buffer of the frame plus,
// where the texture is padded to a power of two, one repeated column and row; the buffer is
// uploaded into a texture of the padded size, and the UV scale maps the video part. Frames are
// copied into the buffer on another thread: the image lock spans every copy, upload and free.
// Not registered as a class of its own. Main thread, apart from the image lock's holders.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

class BaseVideoTexture : public Texture {
public:
    typedef Texture Super;

    explicit BaseVideoTexture(MemoryLabel label);
    /// Leaves the list and deletes the device texture.
    ~BaseVideoTexture() override;
    /// The device texture goes before the texture ID does.
    bool CleanupBeforeDelete() override;

    // Video texture operations, in this order. The base's play, pause and stop only set the
    // playing flag.
    virtual void Update() {}
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetUploadFormat() const;
    virtual bool CanSetReadable(bool value) const { return value; }
    virtual bool IsCaptureCreated() const { return false; }

    // Texture operations.
    int GetRuntimeMemoryBytes() const override;
    int GetDimension() const override;
    /// The video-size image of the buffer; false without one.
    bool ExtractImage(PixelImage& image, int imageIndex) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountDataMipmaps() const override { return 1; }
    /// Nothing: the next frame uploads again.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    /// Sizes the texture for frames of width x height and creates it. A size outside 1 to the
    /// largest texture side, or whose bytes overflow, is reported and leaves no buffer and no
    /// texture; false then.
    bool InitVideoMemory(int width, int height);
    /// The device texture at the padded size (readable: from the buffer), its parameters and
    /// the UV scale; with `upload` the buffer is uploaded after.
    void CreateGfxTexture(bool upload);
    /// A new device texture of the padded size from `pixels` (padded size, upload format).
    void UploadTextureData(const uint32_t* pixels);
    /// Repeats the last row and column into the margin, then uploads the buffer's part.
    void UploadImageBuffer();
    void FreeImageBuffer();

    bool IsReadable() const { return m_IsReadable; }
    /// Stores the value when CanSetReadable allows it; false (the state unchanged) otherwise.
    bool SetReadable(bool readable)
    {
        if (!CanSetReadable(readable))
            return false;
        m_IsReadable = readable;
        return true;
    }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    /// bufferWidth x bufferHeight pixels, or null (non-readable, or not sized yet).
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    /// Guards the buffer, its size and its contents between the frame copies and the main thread.
    Mutex& GetImageLock() { return m_ImageLock; }

    /// Clears every texture's update flag, then updates those playing.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();
    /// The list is made at start-up and let go at clean-up.
    static void InitializeClass();
    static void CleanupClass();

protected:
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;

private:
    /// Deletes the texture's own device texture; true when there was one.
    bool DeleteVideoTexture();

    mutable Mutex m_ImageLock;
    std::vector<uint32_t> m_ImageStorage;
    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_PaddedWidth = 16;
    int m_PaddedHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    bool m_IsReadable = true;
};
