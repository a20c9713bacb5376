// The internal calls of Renderer.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterRendererBindings();
