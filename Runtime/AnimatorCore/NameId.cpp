#include "Runtime/AnimatorCore/NameId.h"

#include <cstring>

namespace {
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

NameId ComputeNameId(const void* bytes, size_t length)
{
    return ComputeCRC32(bytes, length);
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
