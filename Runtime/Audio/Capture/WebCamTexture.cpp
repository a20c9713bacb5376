/*
 * Drives a camera capture for a texture: Play picks a camera and builds the controller, the
 * controller takes in frames, and Update brings the newest one into the texture under the image
 * lock. The controller uses the texture's lock and, when readable, its image buffer, so it is torn
 * down before either. The playing flag is separate from the capture: it is also true after a start
 * that found no camera.
 */
#include "Runtime/Audio/Capture/WebCamTexture.h"

#include "Platform/AVFoundation/AVCaptureDevice.h"
#include "Runtime/Audio/Capture/MyAVController.h"
#include "Runtime/Audio/Capture/VideoTextureCache.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/ScreenManager.h"

#include <algorithm>

void GetWebCamDevices(std::vector<WebCamDevice>& devices)
{
    devices.clear();
    if (!AVCaptureDevice::IsAvailable()) {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return;
    }
    for (const AVCaptureDeviceRef& camera : AVCaptureDevice::devicesWithMediaType(AVMediaTypeVideo)) {
        const auto taken = [&devices](const std::string& name) {
            return std::any_of(devices.begin(), devices.end(),
                               [&name](const WebCamDevice& device) { return device.name == name; });
        };
        WebCamDevice device;
        device.name = camera->localizedName();
        // The suffix is added to the camera's own name and counts up until no earlier entry has
        // the result: cameras X, X and X 1 are listed as X, X 1 and X 1 1.
        for (int suffix = 1; taken(device.name); ++suffix)
            device.name = camera->localizedName() + " " + std::to_string(suffix);
        device.isFrontFacing = camera->position() == AVCaptureDevicePositionFront;
        // The position in this list becomes the camera index given to initCapture, so no camera
        // may be skipped or reordered here.
        devices.push_back(device);
    }
}

WebCamTexture::WebCamTexture(MemoryLabel label) : BaseWebCamTexture(label) {}

WebCamTexture::~WebCamTexture()
{
    ReleaseController();
}

bool WebCamTexture::CleanupBeforeDelete()
{
    ReleaseController();
    return Super::CleanupBeforeDelete();
}

void WebCamTexture::InitializeClass()
{
    InitializeCapturePresets();
    BaseVideoTexture::InitializeClass();
}

void WebCamTexture::CleanupClass()
{
    BaseVideoTexture::CleanupClass();
}

int WebCamTexture::FindDevice(const std::string& name)
{
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    if (!name.empty()) {
        for (size_t i = 0; i < devices.size(); ++i) {
            if (devices[i].name == name)
                return int(i);
        }
        ErrorString(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (devices.empty()) {
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                    "other applications (like Skype).");
        return -1;
    }
    return 0;
}

void WebCamTexture::CreateCapture()
{
    const int index = FindDevice(GetDevice());
    if (index == -1)
        return;
    m_Controller.reset(new MyAVController(GetImageLock()));
    // The requested size and rate are read only here, so changes made during a capture wait for
    // the next Stop and Play. The rate loses its fraction: 29.97 asks for 29.
    m_IsCaptureCreated = m_Controller->initCapture(index, m_RequestedWidth, m_RequestedHeight,
                                                   int(m_RequestedFrameRate), IsReadable());
    if (!m_IsCaptureCreated)
        Stop();
}

void WebCamTexture::Play()
{
    // After a failed start the flag is still false, so another Play looks for the camera again;
    // after a pause it is true and the same controller resumes.
    if (!m_IsCaptureCreated)
        CreateCapture();
    if (m_IsCaptureCreated)
        m_Controller->start();
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_IsCaptureCreated)
        m_Controller->pause();
    m_IsPlaying = false;
}

void WebCamTexture::ReleaseController()
{
    // Not under the image lock: stopping waits for a frame copy, which takes it.
    if (m_Controller) {
        m_Controller->stop();
        m_Controller.reset();
    }
    m_IsCaptureCreated = false;
}

void WebCamTexture::Stop()
{
    // The controller goes first because a frame copy writes straight into the image buffer, which
    // must not be freed under it.
    ReleaseController();
    FreeImageBuffer();
    m_IsPlaying = false;
}

void WebCamTexture::Update()
{
    // Held to the end, so that no frame copy lands between the upload and ClearUpdated, which
    // would then discard a frame never shown.
    MutexLocker locker(GetImageLock());
    MyAVController* controller = m_Controller.get();
    if (controller == nullptr || !controller->IsUpdated())
        return;
    if (controller->needInitTexture()) {
        // A frame whose size cannot size the texture is dropped; the next one tries again.
        if (!InitVideoMemory(controller->GetWidth(), controller->GetHeight())) {
            controller->ClearUpdated();
            return;
        }
        controller->initTexture(GetImageBuffer(), GetBufferWidth(), GetBufferHeight());
    }
    controller->updateTexture(GetTextureID());
    UploadImageBuffer();
    controller->ClearUpdated();
}

int WebCamTexture::GetVideoRotationAngle() const
{
    // Without a controller the camera counts as a back one. The side matters only in orientations
    // 3 and 4, where the two differ by half a turn.
    const bool front = m_Controller && m_Controller->isFrontFacing();
    switch (GetScreenManager().GetScreenOrientation()) {
    case 1: return 90;
    case 2: return 270;
    case 3: return front ? 180 : 0;
    case 4: return front ? 0 : 180;
    default: return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_Controller && CVOpenGLESTextureIsFlipped(m_Controller->GetCacheTexture());
}

int WebCamTexture::GetUploadFormat() const
{
    return kTexFormatBGRA32;
}

bool WebCamTexture::CanSetReadable(bool value) const
{
    if (IsPlaying()) {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    // Only turning readable off needs the cache, since readable frames are copied instead.
    if (value || IsCVTextureCacheSupported())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

void RegisterClass_WebCamTexture()
{
    // The parent class is registered first, and only if nothing else has done so already.
    if (!Object::IsClassIDRegistered(Texture::kClassID))
        RegisterClass_Texture();
    Object::RegisterClass(WebCamTexture::kClassID, Texture::kClassID, "WebCamTexture", sizeof(WebCamTexture),
                          CreateObjectOfClass<WebCamTexture>, false);
}
