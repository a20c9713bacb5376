// TextAsset: an asset holding a block of text or raw bytes read from a data file, with the path
// it came from. Scripts read it as text (up to the first zero byte) or as bytes. Main thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectSerialize.h"

class TextAsset : public NamedObject {
public:
    typedef NamedObject Super;
    enum { kClassID = kTextAssetClassID };
    explicit TextAsset(MemoryLabel label) : NamedObject(label) {}
    ~TextAsset() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// Stores the text; text that is not valid UTF-8 keeps only its bytes 0-126 unless it is
    /// marked binary.
    virtual void SetScriptText(const EngineString& text, bool isBinary);
    void SetScriptText(const EngineString& text) { SetScriptText(text, false); }
    /// Stores the text unchanged.
    void SetScriptTextDirect(const EngineString& text) { m_Script = text; }
    const EngineString& GetScriptText() const { return m_Script; }
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const EngineString& path) { m_PathName = path; }
    /// Empty for a text asset.
    virtual EngineString GetScriptClassName() const { return EngineString(); }

    /// NamedObject's fields, "m_Script", then "m_PathName", each string aligned to 4.
    DECLARE_OBJECT_SERIALIZE()

private:
    EngineString m_PathName;
    EngineString m_Script;
};

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 0x1);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", 0x1);
    transfer.Align();
}

/// Registers class 49 "TextAsset" (NamedObject first when needed).
void RegisterClass_TextAsset();
