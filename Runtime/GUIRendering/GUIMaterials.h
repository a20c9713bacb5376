// The three built-in GUI materials, each made on first need from its built-in shader and kept
// for the run: the blit material scripts ask for, the blend material of every clipped texture
// draw and the clip-text material of text meshes. Making one also makes the clip texture. Null
// while the shader resource is missing. Main thread only.
#pragma once

class Material;
class Shader;

/// Finds a built-in GUI shader by its resource name.
typedef Shader* (*GUIShaderLookupFunction)(const char* resourceName);

Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
Material* GetGUIClipTextMaterial();
/// Replaces the lookup of the GUI shaders; null: the built-in resources.
void SetGUIShaderLookup(GUIShaderLookupFunction lookup);
/// Forgets the materials (the object registry owns them); for engine clean-up and tests.
void ForgetGUIMaterials();
