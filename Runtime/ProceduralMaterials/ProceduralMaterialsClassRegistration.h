// The procedural materials' classes (the package asset, the material and its textures) and the
// hooks they install: the instance copy of materials and the reload of textures.
#pragma once

void RegisterProceduralMaterialsClasses();
