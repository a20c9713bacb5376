// The OpenGL ES 3.0 capability probe: the entry-point table, the common probe, then the texture
// limits, the feature flags and formats of a 3.0 context (the few extensions it reads decide the
// compressed formats, anisotropy and float render targets) and the uniform-block, mapping and
// skinning choices.
#pragma once

struct GraphicsCaps;

/// Probes the current OpenGL ES 3.0 context into `caps`; logs the renderer, vendor and version
/// lines.
void InitGraphicsCapsGLES30(GraphicsCaps& caps, int systemMemoryMB);
