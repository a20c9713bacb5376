// Tells the blob transfers (BlobWriter, BlobSizeTransfer) from the others: a blob transfer visits
// records exactly as they lie in memory, without the counts a stored array carries in a file.
#pragma once

#include <type_traits>

/// True for a transfer that declares kIsBlobTransfer true.
template <class TransferFunction, class = void>
struct IsBlobTransfer : std::false_type
{
};
template <class TransferFunction>
struct IsBlobTransfer<TransferFunction, std::void_t<decltype(TransferFunction::kIsBlobTransfer)>>
    : std::bool_constant<TransferFunction::kIsBlobTransfer>
{
};
