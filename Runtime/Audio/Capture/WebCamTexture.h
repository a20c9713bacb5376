// The camera texture: a texture whose pixels come from one of the device's cameras through a
// capture controller. Readable (the default), each frame is copied into the image buffer and
// uploaded, and can be read back; not readable, the texture ID names the GL texture the
// texture cache made of the newest frame, and nothing is copied. The first frame after a start
// sizes the texture. No script reaches it. Main thread.
#pragma once

#include "Runtime/Audio/Capture/BaseVideoTexture.h"
#include "Runtime/Objects/ClassIDs.h"

#include <memory>
#include <string>
#include <vector>

class MyAVController;

struct WebCamDevice {
    std::string name;
    bool isFrontFacing = false;
};

/// The cameras, their names made unique with " 1", " 2", ...; an error and none without the
/// capture classes.
void GetWebCamDevices(std::vector<WebCamDevice>& devices);

class BaseWebCamTexture : public BaseVideoTexture {
public:
    using BaseVideoTexture::BaseVideoTexture;
    const std::string& GetDevice() const { return m_DeviceName; }
    /// Empty: the first camera.
    void SetDevice(const std::string& name) { m_DeviceName = name; }

private:
    std::string m_DeviceName;
};

class WebCamTexture : public BaseWebCamTexture {
public:
    typedef BaseWebCamTexture Super;
    enum { kClassID = kWebCamTextureClassID };

    explicit WebCamTexture(MemoryLabel label);
    /// Stops and releases the capture.
    ~WebCamTexture() override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// The capture first (it lets go of the GL texture behind the ID), then the device texture.
    bool CleanupBeforeDelete() override;

    void Update() override;
    /// Creates the capture the first time; playing in every case.
    void Play() override;
    void Pause() override;
    /// Releases the capture and the image buffer.
    void Stop() override;
    /// Degrees by the screen orientation and the camera's side.
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetUploadFormat() const override;
    bool CanSetReadable(bool value) const override;
    bool IsCaptureCreated() const override { return m_IsCaptureCreated; }

    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFrameRate; }
    void SetRequestedFPS(float fps) { m_RequestedFrameRate = fps; }

    /// The index of the named camera (the first for an empty name); -1, with an error, when
    /// there is none.
    static int FindDevice(const std::string& name);
    void CreateCapture();
    /// Null while stopped.
    MyAVController* GetController() const { return m_Controller.get(); }

    /// The preset table and the video-texture list, at start-up.
    static void InitializeClass();
    static void CleanupClass();

private:
    void ReleaseController();

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFrameRate = 0.0f;
    bool m_IsCaptureCreated = false;
    std::unique_ptr<MyAVController> m_Controller;
};

void RegisterClass_WebCamTexture();
