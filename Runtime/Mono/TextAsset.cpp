// Text assets: the ASCII fallback for text that is not UTF-8.
#include "Runtime/Mono/TextAsset.h"

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

TextAsset::~TextAsset() {}

void TextAsset::SetScriptText(const EngineString& text, bool isBinary)
{
    // The unsigned cast matters: with a signed char, bytes from 128 up would be negative and pass
    // the test. Byte 127 is dropped as well, so the bytes 41 7F C3 42 (hex) are stored as 41 42.
    if (isBinary || IsValidUtf8(text.data(), text.size()))
    {
        m_Script = text;
        return;
    }
    EngineString ascii;
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) <= 126)
            ascii += c;
    }
    m_Script = ascii;
}

void RegisterClass_TextAsset()
{
    // The base class must be known before its ID is named as the parent below; the check keeps it
    // from being registered twice.
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(TextAsset::kClassID, NamedObject::kClassID, "TextAsset", sizeof(TextAsset),
                          CreateObjectOfClass<TextAsset>, false);
}
