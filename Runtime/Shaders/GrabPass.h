// Grab passes: a pass that copies what the current camera has drawn so far into a temporary
// render texture and publishes it as a global texture for the passes after it. The camera and
// the temporary textures are the rendering core's and the render-texture pool's, reached through
// the services they install here; without them a grab pass captures nothing. Main thread only.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

class Texture;

namespace Quelmar {
class Pass;
}

/// Depth and colour formats of the temporary textures grabs ask for.
const int kGrabDepthFormat = 2;
const int kGrabColorFormat = 7;
const int kGrabHDRColorFormat = 9;
/// Tex-gen mode of the published grab texture: eye linear.
const int kGrabTexGenMode = 3;

/// What a grab needs of the camera being rendered.
struct GrabCameraInfo {
    /// Size of the active render texture; 0 when the camera draws to the screen.
    int targetWidth = 0;
    int targetHeight = 0;
    /// The camera's pixel rectangle (with the render target offset).
    Rectf pixelRect;
    /// The rectangle to grab, in pixels: the viewport, or the whole target for a camera that
    /// renders into a texture of its own.
    Rectf grabRect;
    bool hdr = false;
    Matrix4x4f projection;
};

class GrabPassServices {
public:
    /// False without a current camera.
    virtual bool GetCurrentCamera(GrabCameraInfo& info) = 0;
    /// A temporary render texture from the pool, or null when it gives none.
    virtual Texture* GetTemporaryTexture(int width, int height, int depthFormat, int colorFormat) = 0;
    virtual void ReleaseTemporaryTexture(Texture* texture) = 0;
    /// Copies the rectangle of the current target into the texture (its texel size corrected
    /// without flipping).
    virtual void GrabIntoTexture(Texture* texture, int x, int y, int width, int height) = 0;

protected:
    ~GrabPassServices() = default;
};

/// Installed by the rendering core; null removes them.
void SetGrabPassServices(GrabPassServices* services);
GrabPassServices* GetGrabPassServices();

/// The grab-pass branch of drawing a pass.
void GrabPassCapture(const Quelmar::Pass& pass);
/// Gives every grab texture of the camera back to the pool; after each camera has rendered.
void ReleaseGrabTextures();
/// Forgets the grab textures without releasing them (player start-up).
void ResetGrabTextures();

/// B x P for a projection P: clip space to texture space, Y up or down with the device's flip.
Matrix4x4f ComputeGrabTextureMatrix(const Matrix4x4f& projection, bool flipY);
