// Linked programs kept as driver binaries in files of the device's caches folder, loaded instead
// of compiling on later runs. A file carries a header with the digest of everything the binary
// was built from (driver strings, variant, both sources) and a checksum of the binary; a file
// that does not match in every respect is a miss. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <vector>

/// Whether program binaries can be cached with the current context's driver, through the binary
/// entry points of the program table (`LoadProgramBinaryFunctions` first); also builds and creates
/// the folder. On OpenGL ES 2.0 the extension list must offer the binary extension.
bool SetupShaderBinaryCache(int apiLevel, const EngineString& renderer, const EngineString& extensions);

/// The folder the last successful set-up chose (empty before); tests may point it elsewhere.
const EngineString& GetShaderBinaryCacheFolder();
void SetShaderBinaryCacheFolder(const EngineString& folder);

/// The 32 hexadecimal digits naming the cache file of a program variant.
EngineString ShaderBinaryCacheKey(const EngineString& vertexSource, const EngineString& fragmentSource, int variant);
EngineString ShaderBinaryCachePath(const EngineString& key);

/// Reads and checks the variant's file; false (nothing to load) on any mismatch.
bool ReadCachedProgramBinary(const EngineString& key, uint32_t& format, std::vector<uint8_t>& binary);
/// Loads the binary into the program; true when it then reports linked.
bool LoadProgramBinary(GLuint program, uint32_t format, const std::vector<uint8_t>& binary);
/// Writes the program's binary to the variant's file (through a temporary file); silent on failure.
void StoreCachedProgram(GLuint program, const EngineString& key);
