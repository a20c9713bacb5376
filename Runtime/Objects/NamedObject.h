// The abstract base of assets that carry a name stored in their files ("m_Name"), kept as a
// ConstantString charged to the object's own memory label.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ConstantString.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ObjectSerialize.h"

class NamedObject : public EditorExtension {
public:
    typedef EditorExtension Super;
    enum { kClassID = kNamedObjectClassID };

    explicit NamedObject(MemoryLabel label) : EditorExtension(label) {}

    const char* GetName() const override { return m_Name.c_str(); }
    /// Nothing happens when the text equals the current name.
    void SetName(const char* name) override;
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// The field list: Object's fields (none), then "m_Name" as a string, aligned to 4.
    DECLARE_OBJECT_SERIALIZE()

private:
    ConstantString m_Name;
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    EngineString name;
    if (!transfer.IsReading())
        name = m_Name.c_str();
    transfer.Transfer(name, "m_Name", 0x1);
    transfer.Align();
    if (transfer.IsReading())
        m_Name.Create(name.c_str(), GetMemoryLabel());
}

void RegisterClass_NamedObject();
