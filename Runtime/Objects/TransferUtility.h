// Whole-object transfers: type trees of live objects, writing an object into a byte vector and
// reading it back, and the deep copy of one object into another of the same class through them.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cstdint>

class Object;
class TypeTree;
struct DefaultArrayElements;

/// Resets the tree and builds it from the object's TransferTypeTree, with the object's address and
/// the size registered for its class, so nodes of its fields carry their byte offsets. When
/// `defaults` is given it receives the default element of each array the class transfers.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags = kTransferNoFlags,
                      DefaultArrayElements* defaults = nullptr);

/// Empties the vector, writes the object through TransferWrite and leaves exactly the written bytes.
void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags = kTransferNoFlags);
/// Reads the object through TransferRead from the start of the vector; a read that needs more
/// bytes than the vector holds logs an error and leaves zeros in the missing values.
void ReadObjectFromVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t flags = kTransferNoFlags);

/// Copies every serialized field of `source` into `destination`, which must be of the same class
/// (and, for script components, of the same field layout), then awakens the destination with
/// mode 4. Scene links are not copied; references still name the same objects. Main thread only.
void CopySerialized(Object& source, Object& destination);
