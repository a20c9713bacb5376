// The three built-in GUI materials, each made on first need from its built-in shader and kept
// for the run: the blit material scripts ask for, the blend material of every clipped texture
// draw and the clip-text material of text meshes. Making one also makes the clip texture. Null
// while the shader resource is missing. Main thread only.
#pragma once

class Material;

Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
Material* GetGUIClipTextMaterial();
/// Forgets the materials (the object registry owns them); for engine clean-up and tests.
void ForgetGUIMaterials();
