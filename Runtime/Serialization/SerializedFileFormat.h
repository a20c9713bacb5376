// The layout constants of serialized files shared by the reader (SerializedFile) and the writer
// (SerializedFileWriter): header, format version, build target, record sizes and the opening options.
#pragma once

#include <cstdint>

#include "Runtime/Core/Strings/EngineString.h"

enum {
    /// Four big-endian words and the byte-order byte, padded to 20 bytes.
    kSerializedFileHeaderSize = 20,
    /// The only version that keeps its metadata after the header; older ones keep it at the end.
    kCurrentSerializedFileVersion = 9,
    /// The build target every file of this player is made for.
    kSerializedFileTargetPlatform = 9,
    kObjectRecordSize = 20,
    kObjectRecordSizeLongPathID = 24,
    /// The part of an external-file record that has a fixed size (guid and type).
    kExternalRecordFixedSize = 20
};

/// Options of an opened file; the other bits pass through to the transfers of its objects.
enum SerializedFileOptions : uint32_t {
    /// Added to the options of every opened file.
    kSerializedFileOpened = 0x100,
    /// Added to an object read made for the loading thread.
    kSerializedFileLoadingThreadRead = 0x800000,
    /// The built-in resources file: the release check is skipped and every object read is hidden.
    kSerializedFileBuiltinResources = 0x1000000
};

/// The release string of this engine, written into every file it makes and required of every file
/// it reads (major.minor.patch, a release letter and a number).
extern const char* const kEngineReleaseString;

/// Whether a file's release string may be read by this engine: the engine's own release, or any
/// text whose part after its first line break is exactly "1".
bool IsCompatibleEngineRelease(const EngineString& release);

/// The three side files of a serialized file, in resource-image order: "resG", "res", "resS".
EngineString ResourceImagePath(const EngineString& filePath, int image);
