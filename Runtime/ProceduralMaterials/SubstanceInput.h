// The inputs of a procedural material's graph: a value (four floats and a texture), the kit's input
// type, the input's UIDs in the package, the current linked data and engine handle, its range and
// enumeration items, and the outputs it changes.
#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transfer/TransferFlags.h"

#include <cfloat>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// `type` values with a meaning of their own.
enum { kSubstanceInputTypeEnumeration = 7, kSubstanceInputTypeTexture = 8 };

/// Input flags.
enum {
    /// A value was applied.
    kSubstanceInputValueApplied = 0x2,
    kSubstanceInputFlag4 = 0x4,
    /// The value must be sent to the engine handle again.
    kSubstanceInputResend = 0x8,
    /// Values are clamped to [minimum, maximum].
    kSubstanceInputClamp = 0x10
};

/// The number of floats an input of the kit's type has: 0 for images, strings and unknown types.
int GetSubstanceInputComponentCount(int internalType);
/// Types 4, 8, 9 and 10.
bool IsSubstanceInputInteger(int internalType);

struct SubstanceValue {
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

/// A value handed to SetInputValue: four floats and a texture instance ID.
struct SubstanceInputValue {
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t texture = 0;
};

struct SubstanceEnumItem {
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
        transfer.Align();
    }
};

struct SubstanceInput {
    std::string name;
    std::string label;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    /// The UID in the current linked data; not serialized.
    uint32_t linkedIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = -FLT_MAX;
    float maximum = FLT_MAX;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kSubstanceInputResend;
    /// Package UIDs of the outputs the input changes.
    std::set<uint32_t> alteredTexturesUID;

    /// Brings the four floats into the input's allowed set.
    void ClampValue(float value[4]) const;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(label, "label");
        transfer.Align();
        transfer.Transfer(group, "group");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }
};
