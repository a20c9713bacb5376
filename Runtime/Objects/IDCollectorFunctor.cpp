// Dependency collection through the remapping transfer.
#include "Runtime/Objects/IDCollectorFunctor.h"

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Transfer/TransferFlags.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t oldInstanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaStrongReference) == 0)
        return oldInstanceID;
    Object* object = ResolveInstanceID(oldInstanceID);
    if (object == nullptr)
        return oldInstanceID;
    // Inserting before the walk ends cycles: with A to B to A, the second A fails to insert and
    // returns. An ID already in the caller's set is not walked either.
    if (!m_InstanceIDs.insert(oldInstanceID).second)
        return oldInstanceID;
    PPtrRemapTransfer transfer(kTransferNoFlags, false);
    transfer.SetGenerateIDFunctor(this);
    object->TransferRemapPPtrs(transfer);
    return oldInstanceID;
}

void CollectDependencies(Object& object, std::set<int32_t>& instanceIDs)
{
    IDCollectorFunctor collector(instanceIDs);
    // The root is passed as a strong reference, since the flag test would otherwise skip it.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}
