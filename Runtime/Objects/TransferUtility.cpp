// Whole-object transfers over memory streams.
#include "Runtime/Objects/TransferUtility.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags, DefaultArrayElements* defaults)
{
    tree.Reset();
    const RTTI* rtti = Object::ClassIDToRTTI(object.GetClassID());
    // An unregistered class, or one without a positive size, is passed on as size 0.
    const size_t objectSize = rtti && rtti->size > 0 ? size_t(rtti->size) : 0;
    TypeTreeTransfer transfer(tree, flags, &object, objectSize);
    transfer.SetDefaultArrayElements(defaults);
    object.TransferTypeTree(transfer);
}

void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    // Earlier contents are dropped, so the vector ends up holding this object alone.
    bytes.clear();
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags, kTargetPlatformRunning);
    transfer.SetCacheWriter(writer);
    object.TransferWrite(transfer);
    CacheStreamWriter& stream = transfer.GetCachedWriter();
    // The position is taken before finishing and compared afterwards with what reached the vector:
    // 40 bytes written must leave a size of 40, else the error is logged.
    const size_t written = stream.GetPosition();
    if (!stream.FinishWriting() || written != bytes.size())
        ErrorString("Error while writing serialized data.");
}

void ReadObjectFromVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(flags);
    CacheStreamReader& stream = transfer.GetCachedReader();
    // The stream is limited to the buffer, from offset 0 to its size.
    stream.Init(reader, 0, bytes.size());
    object.TransferRead(transfer);
    const size_t end = stream.End();
    // Stopping short of the end is accepted; only reading beyond it is reported.
    if (end > bytes.size() || stream.IsOutOfBounds())
        ErrorString("Error while reading serialized data.");
}

void CopySerialized(Object& source, Object& destination)
{
    // Tested before anything is written, so a mismatch leaves the destination unchanged.
    if (source.GetClassID() != destination.GetClassID())
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    // One class has one layout, except script components, whose fields come from their scripts.
    if (source.IsScriptBehaviour())
    {
        TypeTree sourceTree;
        TypeTree destinationTree;
        // The trees are built with the same flags as the copy below, so they describe the layout
        // that the copied bytes will have.
        GenerateTypeTree(source, sourceTree, kTransferCopyLiveObject);
        GenerateTypeTree(destination, destinationTree, kTransferCopyLiveObject);
        if (!IsEqualTypeTree(sourceTree, destinationTree))
        {
            ErrorString("Source and Destination Types do not match");
            return;
        }
    }
    dynamic_array<uint8_t> buffer(kMemSerialization);
    // Writing and reading must use the same flags, because the buffer holds bare field data and
    // nothing that describes its layout.
    WriteObjectToVector(source, buffer, kTransferCopyLiveObject);
    ReadObjectFromVector(destination, buffer, kTransferCopyLiveObject);
    // Comes last, so that the destination reacts to its new field values and not to the old ones.
    destination.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
