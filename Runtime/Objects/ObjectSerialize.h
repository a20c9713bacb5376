// Declaring and implementing a class's four transfer operations from its one field list.
//
// In the class body:               DECLARE_OBJECT_SERIALIZE()
// In the class's header:           template <class TransferFunction>
//                                  void Class::Transfer(TransferFunction& transfer)
//                                  { Super::Transfer(transfer); ...own fields... }
// In a source file that includes the four transfer kinds: IMPLEMENT_OBJECT_SERIALIZE(Class)
//
// A field list may use, on every transfer kind:
//   transfer.Transfer(field, "m_Name", metaFlags)  a leaf value, string, container or PPtr
//   transfer.Align()                               pad/skip to 4 bytes (after strings, byte runs)
//   transfer.IsReading(), transfer.IsWriting()     which direction the values travel
//   transfer.GetFlags()                            the transfer flags (0x4000: copying a live object)
//   transfer.SetVersion(version)                   the serialized version of the class node
// and the type-tree kind also provides BeginNode(name, typeName, fieldAddress, metaFlags) and
// EndNode(), which IMPLEMENT_OBJECT_SERIALIZE uses to root the tree at "Base".
#pragma once

#include "Runtime/Objects/Object.h"

#define DECLARE_OBJECT_SERIALIZE()                                   \
public:                                                              \
    template <class TransferFunction>                                \
    void Transfer(TransferFunction& transfer);                       \
    void TransferWrite(BinaryWriteTransfer& transfer) override;      \
    void TransferRead(BinaryReadTransfer& transfer) override;        \
    void TransferRemapPPtrs(PPtrRemapTransfer& transfer) override;   \
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

#define IMPLEMENT_OBJECT_SERIALIZE(Class)                                                  \
    void Class::TransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }       \
    void Class::TransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }         \
    void Class::TransferRemapPPtrs(PPtrRemapTransfer& transfer) { Transfer(transfer); }    \
    void Class::TransferTypeTree(TypeTreeTransfer& transfer)                               \
    {                                                                                      \
        transfer.BeginNode("Base", #Class, this, 0);                                       \
        Transfer(transfer);                                                                \
        transfer.EndNode();                                                                \
    }
