#include "Runtime/AnimatorCore/NameId.h"

#include <cstring>

namespace {
struct CRC32Table {
    uint32_t entries[256];

    CRC32Table()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1u) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            entries[i] = value;
        }
    }
};

const char* const kBuiltinNames[kBuiltinNameIdCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin",
    "MinMax", "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA",
    "WeightB", "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem",
    "DampTime", "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX",
    "RefWeight", "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime",
    "DoTransition", "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime",
    "StateMachineWeight", "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX",
    "LeftFoot.WeightT", "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt",
    "LeftFootX", "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ",
    "LeftFootStableT", "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ",
    "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX",
    "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ",
    "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};

struct BuiltinNameIdTable {
    BuiltinNameIdEntry entries[kBuiltinNameIdCount];

    BuiltinNameIdTable()
    {
        for (int i = 0; i < kBuiltinNameIdCount; ++i)
            entries[i] = BuiltinNameIdEntry{ComputeNameId(kBuiltinNames[i]), kBuiltinNames[i]};
    }
};
}

const uint32_t* GetCRC32Table()
{
    static const CRC32Table table;
    return table.entries;
}

NameId ComputeNameId(const void* bytes, size_t length)
{
    const uint32_t* table = GetCRC32Table();
    const uint8_t* byte = static_cast<const uint8_t*>(bytes);
    uint32_t value = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        value = table[(value ^ byte[i]) & 0xFFu] ^ (value >> 8);
    return ~value;
}

NameId ComputeNameId(const char* name)
{
    return ComputeNameId(name, std::strlen(name));
}

const BuiltinNameIdEntry* GetBuiltinNameIdTable()
{
    static const BuiltinNameIdTable table;
    return table.entries;
}

NameId GetBuiltinNameId(int index)
{
    return GetBuiltinNameIdTable()[index].id;
}
