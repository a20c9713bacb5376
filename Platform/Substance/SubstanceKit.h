// The procedural-texture kit: a linker that turns packages of graphs into linked data, and an
// engine that renders the outputs of linked data from their input values. Every operation returns
// 0 on success and an error code otherwise. Graph outputs render as solid colours or horizontal
// gradients of colour inputs, or as an image input scaled to the output; 32-bit RGBA, DXT1, DXT5 and
// ETC1 outputs carry every texel, 4-bit PVRTC outputs render as blocks of one colour. The package and
// linked-data layouts are in SubstancePackage.h. A context or handle is used by one thread at a
// time; different handles may be used on different threads.
#pragma once

#include <cstddef>
#include <cstdint>

enum SubstanceError {
    kSubstanceOK = 0,
    kSubstanceErrorInvalidArgument = 1,
    /// A package whose magic, version, counts, offsets or lengths do not fit its bytes.
    kSubstanceErrorBadPackage = 2,
    kSubstanceErrorUnknownUID = 3,
    /// Link with every output unselected.
    kSubstanceErrorNothingSelected = 4,
    kSubstanceErrorBadLinkedData = 5,
    kSubstanceErrorIndexOutOfRange = 6,
    kSubstanceErrorUnsupportedFormat = 7,
    kSubstanceErrorBufferTooSmall = 8,
    /// Linked data handed to the engine that is not 4-byte aligned.
    kSubstanceErrorMisaligned = 9
};

/// The arguments a linker context accepts.
const uint32_t kSubstanceLinkerAPIVersion = 0x10001;
const uint32_t kSubstanceLinkerPlatform = 19;

/// The callback kind of UID changes.
const uint32_t kSubstanceLinkerCallbackUIDChanged = 4;
/// The change kinds the UID callback is given.
enum { kSubstanceUIDChangedOutput = 0, kSubstanceUIDChangedInput = 1 };

/// Output selection modes.
enum { Substance_Linker_Select_Select = 1, Substance_Linker_Select_Reset = 2 };

/// Kit output format codes.
enum { kSubstanceFormatRGBA8 = 0, kSubstanceFormatBC1 = 1, kSubstanceFormatPVRTC4 = 7, kSubstanceFormatETC1 = 11,
       kSubstanceFormatBC3 = 17 };

/// Input types: 0-3 float with 1-4 components, 4 and 8-10 integers with 1-4 components, 5 an image.
enum { kSubstanceInputFloat1 = 0, kSubstanceInputFloat2 = 1, kSubstanceInputFloat3 = 2, kSubstanceInputFloat4 = 3,
       kSubstanceInputInteger1 = 4, kSubstanceInputImage = 5, kSubstanceInputInteger2 = 8,
       kSubstanceInputInteger3 = 9, kSubstanceInputInteger4 = 10 };

/// One byte of a formatted output: taken from a channel (0-3) of an output, and with the remap flag
/// mapped to first + (second - first) * value.
struct SubstanceChannelEntry {
    uint32_t outputUID;
    int32_t channel;
    float first;
    float second;
};

/// The four bytes of a formatted output in their order in memory, then the remap flag.
struct SubstanceChannelDescriptor {
    SubstanceChannelEntry entries[4];
    uint32_t remap;
};
static_assert(sizeof(SubstanceChannelDescriptor) == 68, "the descriptor is 68 bytes");

struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;
struct SubstanceContext;
struct SubstanceHandle;

/// (user data, change kind, old UID, new UID); called while a package is pushed.
typedef void (*SubstanceLinkerUIDCallback)(void* userData, uint32_t kind, uint32_t oldUID, uint32_t newUID);

// Linker.
int substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t apiVersion, uint32_t platform);
/// Only kSubstanceLinkerCallbackUIDChanged is a known kind.
int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t kind,
                                      SubstanceLinkerUIDCallback callback, void* userData);
int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context);
/// Adds one instance of every graph of the package. UIDs already used in the handle are renamed,
/// each rename reported to the context's callback.
int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* bytes, uint32_t count);
/// A new output made from the outputs the descriptor names, with the format and mip count; its UID
/// is stored in `newUID`. `mode` must be 2.
int substanceLinkerHandleSetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int32_t format,
                                         int32_t mipmaps, int32_t mode, const SubstanceChannelDescriptor* descriptor);
/// Reset (UID 0) unselects every output; Select adds one, with the outputs formatted from it. Before
/// the first call every output of the pushed graphs is selected.
int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t uid);
/// The input keeps these values and is no input of the linked data.
int substanceLinkerHandleMakeInputConstant(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
/// The linked data of the selected outputs; it stays valid until the handle is released.
int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** data, uint32_t* count);
int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle);
int substanceLinkerContextRelease(SubstanceLinkerContext* context);

// Engine.
struct SubstanceInputDesc {
    /// The first word, as the engine's users read it.
    uint32_t inputUID;
    uint32_t inputType;
    float minimum;
    float maximum;
    float defaultValue[4];
    /// The input's identifier, valid while the handle lives.
    const char* identifier;
};

/// The image of an image input.
enum { kSubstanceImageRGBA8 = 0 };
struct SubstanceImageDesc {
    uint32_t width;
    uint32_t height;
    /// kSubstanceImageRGBA8: 4 bytes a texel, row by row.
    uint32_t format;
};

struct SubstanceOutputDesc {
    uint32_t outputUID;
    int32_t type;
    int32_t format;
    int32_t mipmaps;
};

int substanceContextInit(SubstanceContext** context);
int substanceContextRelease(SubstanceContext* context);
/// An engine handle on linked data, which must be 4-byte aligned and outlive the handle; `reserved`
/// must be null.
int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, uint32_t count,
                        void* reserved);
/// Fails with kSubstanceErrorIndexOutOfRange once the index reaches the input count.
int substanceHandleGetInputDesc(SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc);
int substanceHandleGetOutputDesc(SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc);
/// As many values as the input type has components are read (none for an image input).
int substanceHandleSetInputValue(SubstanceHandle* handle, uint32_t index, const float* values);
/// The image of an image input (kSubstanceInputImage); the kit copies the texels. A width or height
/// of 0 clears it: the input then renders opaque white.
int substanceHandleSetInputImage(SubstanceHandle* handle, uint32_t index, const SubstanceImageDesc* desc,
                                 const uint8_t* pixels);
/// The bytes of the output's mip chain (mipCount 0: the full chain) at the size.
int substanceHandleGetOutputSize(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                 int32_t mipCount, uint32_t* byteCount);
/// Renders the chain into the buffer, which holds at least GetOutputSize's byte count.
int substanceHandleRenderOutput(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                int32_t mipCount, uint8_t* buffer, uint32_t capacity);
int substanceHandleRelease(SubstanceHandle* handle);

/// What the kit holds and has done since the last reset; tests compare them.
struct SubstanceKitCounters {
    int linkerContexts;
    int linkerHandles;
    int pushes;
    int links;
    int engineContexts;
    int engineHandles;
};
SubstanceKitCounters substanceKitGetCounters();
/// Zeroes the pushes and links; live counts stay.
void substanceKitResetCounters();
/// While set, every Select of substanceLinkerHandleSelectOutputs fails with kSubstanceErrorUnknownUID
/// (the linker's failure paths are otherwise out of reach of a valid package).
void substanceKitSetSelectFailure(bool fail);
