// The renderers' part of the program's class list.
#pragma once

/// Adds the registration hooks of Renderer (25, abstract; its initialise function registers its
/// message handlers and animation bindings and installs the mesh drawing and batch vertex writers,
/// its post-initialisation makes the shared identity transform), MeshRenderer (23), MeshFilter
/// (33), SpriteRenderer (212) and Sprite (213).
void RegisterRenderersClasses();
