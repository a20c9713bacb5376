// The flag words of a transfer: transfer flags given when a transfer is built, and the meta
// flags attached to each visited field (kept in its type-tree node).
#pragma once

#include <cstdint>

namespace plenwick {
namespace memory {
class Allocator;
}
}

/// Transfer flags with an effect. Other bits of a serialized file's options are carried unchanged.
enum TransferFlags : uint32_t {
    kTransferNoFlags = 0,
    /// Object references travel as ("m_FileID", "m_PathID") pairs relative to the file.
    kTransferFileReferences = 0x1,
    /// Added by every opened serialized file; no transfer tests it.
    kTransferFileOpened = 0x100,
    /// The data's byte order is the reverse of the machine's.
    kTransferSwapByteOrder = 0x200,
    /// Passed by the unused-asset collection to its remap pass; no transfer tests it.
    kTransferDependencyTracking = 0x2000,
    /// The transfer copies one live object into another: scene links are skipped.
    kTransferCopyLiveObject = 0x4000,
    /// Object data is read on the loading thread.
    kTransferOnLoadingThread = 0x800000,
    /// Passed by the unused-asset collection to its remap pass; no transfer tests it.
    kTransferUnusedAssetScan = 0x2000000
};

/// Meta flags with an effect, and those the type tree sets itself.
enum TransferMetaFlags : uint32_t {
    kMetaNone = 0,
    /// Carried by file and path IDs and names; only stored.
    kMetaFileIdentity = 0x1,
    /// The object reference is followed by dependency collection.
    kMetaStrongReference = 0x40,
    /// A "UInt8" field that animation bindings treat as a boolean.
    kMetaIntegerAsBoolean = 0x100,
    /// Fields shown in the simple inspector view; only stored.
    kMetaSimpleEditorField = 0x800,
    /// The stream was aligned to 4 bytes directly after this node.
    kMetaAlignBytes = 0x4000,
    /// Some node below this one carries kMetaAlignBytes.
    kMetaChildAligned = 0x8000,
    /// Set on the node of a vector, quaternion or colour value.
    kMetaValueTypeNode = 0x200000,
    /// The field is left out of animation bindings.
    kMetaDontAnimate = 0x800000
};

/// Target platform code of the running platform, the only one writers here use.
enum { kTargetPlatformRunning = -2 };

/// The transfer flags every transfer kind carries, and the questions field lists ask of them.
class TransferBase
{
public:
    explicit TransferBase(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    bool NeedsFileReferences() const { return (m_Flags & kTransferFileReferences) != 0; }
    bool IsCopyingLiveObject() const { return (m_Flags & kTransferCopyLiveObject) != 0; }

    /// The allocator that records read through offset pointers come from (null: none; such
    /// records are read and dropped). The object that owns a record blob sets it before
    /// transferring the blob.
    plenwick::memory::Allocator* GetAllocator() const { return m_Allocator; }
    void SetAllocator(plenwick::memory::Allocator* allocator) { m_Allocator = allocator; }

protected:
    uint32_t m_Flags;
    plenwick::memory::Allocator* m_Allocator = nullptr;
};
