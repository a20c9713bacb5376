// The reference-remapping transfer.
#include "Runtime/Transfer/PPtrRemapTransfer.h"

// Seeds the meta flag stack with 0, so reading its top is valid from the start.
PPtrRemapTransfer::PPtrRemapTransfer(uint32_t flags, bool writeBack) : TransferBase(flags), m_WriteBack(writeBack)
{
    m_MetaFlags.reserve(4);
    m_MetaFlags.push_back(0);
}
