// Package linking: the graphs of the listed materials' packages are pushed into one linker, every
// output gets its format and channel mapping, the wanted outputs are selected, and the linked data
// becomes one engine handle that the materials share (LinkedPackage). Failures are logged and set
// flag 0x800 on the materials concerned. One pass runs at a time: callers hold the input-value lock.
#pragma once

#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceContext;
struct SubstanceInput;
struct SubstanceLinkerHandle;

/// Links the materials with the engine context and attaches the linked package to each that
/// succeeds. An empty list does nothing.
void PackSubstances(std::vector<ProceduralMaterial*>& materials, SubstanceContext* engineContext);

/// Sets the format and channel mapping of every output texture; 0 or the linker's error code.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs);

/// The kit format code of a texture format.
int32_t GetSubstanceFormatCode(int textureFormat);
