// FastPropertyName: a shader property named by its ID from the process-wide name table. Sheets,
// materials and parsers store and compare IDs; files store the name ("name", a string aligned
// to 4), so an ordinary ID never reaches a file and may differ from run to run.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"

struct FastPropertyName {
    /// -1 while unset.
    ShaderPropertyID index = kNoShaderPropertyID;

    FastPropertyName() = default;
    explicit FastPropertyName(ShaderPropertyID id) : index(id) {}
    explicit FastPropertyName(const char* name) : index(GetShaderPropertyID(name)) {}

    void Init(const char* name) { index = GetShaderPropertyID(name); }
    /// "<noninit>" while unset.
    const char* GetName() const { return GetShaderPropertyName(index); }
    bool IsValid() const { return index != kNoShaderPropertyID; }
    bool IsBuiltin() const { return IsValid() && IsBuiltinShaderPropertyID(index); }
    bool IsBuiltinVector() const { return IsValid() && (index & kBuiltinKindMask) == kBuiltinVectorBit; }
    bool IsBuiltinMatrix() const { return IsValid() && (index & kBuiltinKindMask) == kBuiltinMatrixBit; }
    bool IsBuiltinTexture() const { return IsValid() && (index & kBuiltinKindMask) == kBuiltinTextureBits; }
    /// The slot of a built-in ID (the low 30 bits).
    int BuiltinIndex() const { return index & ~kBuiltinKindMask; }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }

    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        EngineString name;
        if (!transfer.IsReading())
            name = GetName();
        transfer.Transfer(name, "name");
        transfer.Align();
        if (transfer.IsReading())
            Init(name.c_str());
    }
};
