// A graphics device of just the operations the shell and the minimal player loop use, over
// OpenGL ES 2.0 or 3.0, until the graphics device subsystem's devices replace it. It records
// display surfaces, binds their framebuffers as render targets, clears, draws a texture over
// the target and hands each presented frame to the shell. Main thread only.
#pragma once

#include "Classes/PluginBase/OrvelFrameStats.h"
#include "Runtime/Player/ShellGfxDevice.h"

struct RenderSurfaceBase {
    unsigned textureName = 0;
    unsigned renderbufferName = 0;
    unsigned framebuffer = 0;
    unsigned width = 0;
    unsigned height = 0;
    int samples = 1;
    bool isColor = false;
    bool backBuffer = false;
    /// 32-bit colour (colour surfaces) or 24-bit depth (depth surfaces).
    bool highPrecision = false;
};

class GlesStandInDevice : public ShellGfxDevice {
public:
    explicit GlesStandInDevice(int apiLevel);
    ~GlesStandInDevice() override;

    int GetApiLevel() const override { return m_ApiLevel; }
    void BeginFrame() override {}
    void ResetFrameStats() override { m_Stats = OrvelFrameStats(); }
    void FinishRendering() override;
    void ClearColorBlack() override;
    void SetDepthTestAndWritesOff() override;
    void SetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    RenderSurfaceBase* GetActiveColorSurface() const override { return m_ActiveColor; }
    RenderSurfaceBase* GetActiveDepthSurface() const override { return m_ActiveDepth; }
    void DrawTextureFullScreen(unsigned textureName) override;
    void PresentFrame() override;

    RenderSurfaceBase* CreateDisplayColorSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                 unsigned renderbufferName, unsigned width, unsigned height,
                                                 bool use32bitColor, int samples, bool backBuffer) override;
    RenderSurfaceBase* CreateDisplayDepthSurface(RenderSurfaceBase* existing, unsigned textureName,
                                                 unsigned renderbufferName, unsigned width, unsigned height,
                                                 bool use24bitDepth, int samples, bool backBuffer) override;
    void DestroyDisplaySurface(RenderSurfaceBase* surface) override;
    void SetDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, unsigned framebuffer) override;
    int GetDisplaySurfaceCount() const override { return m_LiveSurfaces; }

    unsigned GetPresentedFrameCount() const { return m_PresentedFrames; }

private:
    RenderSurfaceBase* MakeSurface(RenderSurfaceBase* existing, unsigned textureName, unsigned renderbufferName,
                                   unsigned width, unsigned height, bool highPrecision, int samples, bool backBuffer,
                                   bool isColor);
    bool PrepareBlitProgram();

    int m_ApiLevel;
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    int m_LiveSurfaces = 0;
    unsigned m_BlitProgram = 0;
    unsigned m_BlitBuffer = 0;
    int m_BlitTextureUniform = -1;
    OrvelFrameStats m_Stats;
    unsigned m_PresentedFrames = 0;
};

