/*
 * Instantiates the header's field visitors with a BlobWriter, starting at the avatar's memory.
 */
#include "Runtime/Animator/EvaluationMemoryBlob.h"

void WriteEvaluationMemoryBlob(AvatarEvalMemory& memory, BlobBytes& blob)
{
    BlobWriter writer(blob, 0, kTargetPlatformRunning);
    writer.Transfer(memory, "Base");
}
