// The OpenGL ES 2.0 capability probe: the entry-point table and multisample paths, the common
// probe, then the extension flags, the texture formats the GPU samples and the render-texture
// formats whose trial framebuffer completes.
#pragma once

struct GraphicsCaps;

/// Probes the current OpenGL ES 2.0 context into `caps`; logs the renderer, vendor and version
/// lines.
void InitGraphicsCapsGLES20(GraphicsCaps& caps, int systemMemoryMB);

/// Whether an 8 x 8 texture of the GL format and type, with a 16-bit depth buffer, makes a
/// complete framebuffer. Leaves the framebuffer, render buffer and 2D texture bindings as found.
bool IsTrialFramebufferComplete(unsigned format, unsigned type);
