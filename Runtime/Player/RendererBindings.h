// The internal calls of Renderer and TextMesh, Graphics.DrawTexture and the Screen size.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterRendererInternalCalls();
