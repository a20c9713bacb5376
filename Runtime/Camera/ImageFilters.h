// The image effects of one camera: script components whose "OnRenderImage" receives the picture so
// far and writes the result. Effects marked opaque run between the opaque and the transparent
// geometry, the others after all geometry; each stage ping-pongs between temporaries of the
// render-texture pool and returns them before it ends. Also the blit, a full-screen quad drawn with
// a material pass. Main thread only.
#pragma once

#include <vector>

class Material;
class Object;
class RenderTexture;

/// Invokes the behaviour's "OnRenderImage" with (source, destination).
typedef void (*ImageFilterCallback)(Object* component, RenderTexture* source, RenderTexture* destination);

struct ImageFilter {
    Object* component = nullptr;
    ImageFilterCallback callback = nullptr;
    /// Its output is low dynamic range.
    bool transformsToLDR = false;
    /// Runs after the opaque geometry.
    bool opaque = false;
};

class ImageFilters {
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    /// Inserts after the last filter whose component sits at the same or an earlier position in
    /// its game object; before all when none does.
    void Add(const ImageFilter& filter);
    /// Removes every filter with that component and callback.
    void Remove(Object* component, ImageFilterCallback callback);
    bool HasOpaqueFilters() const { return !m_OpaqueFilters.empty(); }
    bool HasFinalFilters() const { return !m_FinalFilters.empty(); }
    bool HasFilters() const { return HasOpaqueFilters() || HasFinalFilters(); }
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

    /// Takes the two frame temporaries when there are effects or the camera renders through an
    /// intermediate texture; logs once per run when render textures cannot be used.
    void Prepare(bool throughIntermediate, bool hdr, int antiAliasing);
    /// Runs the opaque list (opaqueStage) or the final list into the destination (null: back buffer).
    void RenderStage(RenderTexture* destination, bool throughIntermediate, bool opaqueStage, bool resolvePending,
                     bool hdr);
    /// The texture holding the picture after the opaque stage.
    RenderTexture* GetPictureTexture(bool throughIntermediate, bool forResolve) const;
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    RenderTexture* GetSecondTemporary() const { return m_SecondTemporary; }
    RenderTexture* GetCurrentTarget() const { return m_CurrentTarget; }
    /// Returns both frame temporaries (a render that ended early).
    void ReleaseFrameTemporaries();

private:
    RenderTexture* GetTemporary(bool depth, bool hdr, bool linear, int antiAliasing) const;
    void ReleaseUnlessFrameTemporary(RenderTexture* texture);

    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_FinalFilters;
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
    RenderTexture* m_CurrentTarget = nullptr;
    int m_AntiAliasing = 1;
};

/// Whether render textures can carry image effects (non-power-of-two targets, enabled).
bool CanUseImageFilters();

/// Set while an effect's callback runs, with the stage's first source and final destination.
struct ImageFilterBlitState {
    bool inEffect = false;
    RenderTexture* firstSource = nullptr;
    RenderTexture* finalDestination = nullptr;
};
ImageFilterBlitState& GetImageFilterBlitState();

/// Draws the material into the destination (null: back buffer) with the source as "_MainTex";
/// pass -1 draws every pass. An invalid pass logs "Invalid pass number for Graphics.Blit".
void BlitWithMaterial(RenderTexture* source, RenderTexture* destination, Material* material, int pass,
                      bool setRenderTarget);
/// Copies with the "Hidden/BlitCopy" material.
void BlitCopy(RenderTexture* source, RenderTexture* destination);
/// The full-screen quad of the blit, at depth 0.1 in a 0..1 orthographic projection.
void DrawBlitQuad(bool flipVertically, float u, float v);
/// Makes the destination active for an effect: its colour with the first source's depth when it
/// is the stage's final destination of the same size.
void SetImageFilterDestinationActive(RenderTexture* destination);
