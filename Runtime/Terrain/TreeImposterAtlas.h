// The pictures distant trees show: one render texture per tree renderer holding every tree
// prototype side by side in a strip of its own, drawn by a hidden orthographic camera with the
// orientation of the camera that renders the trees, and drawn again only when that camera has
// turned by a tenth of a degree or the texture lost its device surfaces. Exists only where the
// device renders into textures. Main thread only.
#pragma once

#include <limits>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class Camera;
class GameObject;
class RenderTexture;
class TreeStore;
struct TreeRuntimePrototype;

/// Atlas height in texels, and the height of every prototype picture.
enum { kTreeAtlasHeight = 256, kTreeAtlasMaxWidth = 2048 };

class TreeImposterAtlas {
public:
    explicit TreeImposterAtlas(const TreeStore& store);
    /// Destroys the camera's game object and the texture at once.
    ~TreeImposterAtlas();
    TreeImposterAtlas(const TreeImposterAtlas&) = delete;
    TreeImposterAtlas& operator=(const TreeImposterAtlas&) = delete;

    /// Draws every prototype again when the camera's x or y angle turned by 0.1 degree or more
    /// since the last drawing, on the first call, or when the texture lost its surfaces.
    void Refresh(Camera& camera);
    /// (1 - cos(pitch), the squash of billboards seen from above: 0.1 up to 40 degrees of pitch,
    /// then smoothly up to 1 at 90).
    void GetViewFactors(float& cosTerm, float& squashFactor) const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    /// One area per run-time prototype, in normalised texture coordinates.
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    /// The hidden camera's camera-to-world matrix at the last drawing: columns 0-2 are its right,
    /// up and forward axes.
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    Camera* GetCamera() const { return m_Camera; }
    /// How many times the prototypes were drawn.
    int GetRedrawCount() const { return m_RedrawCount; }

    /// The atlas width for the prototypes' crown aspects, and their areas in it.
    static int ComputeLayout(const std::vector<float>& crownAspects, std::vector<Rectf>& areas);

private:
    void DrawPrototype(const Rectf& area, const TreeRuntimePrototype& prototype);

    const TreeStore& m_Store;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    GameObject* m_CameraObject = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Supported = false;
    float m_AngleX = std::numeric_limits<float>::infinity();
    float m_AngleY = std::numeric_limits<float>::infinity();
    Matrix4x4f m_CameraToWorld;
    int m_RedrawCount = 0;
};
