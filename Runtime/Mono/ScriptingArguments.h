// The arguments of one invocation of a managed method: up to ten values or references in fixed
// storage, so building a call allocates nothing but the managed strings it passes.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingArguments {
    enum { kMaxArguments = 10 };
    enum Kind { kBoolean = 0, kInteger = 1, kFloat = 2, kString = 3, kObject = 4, kArray = 6 };

    ScriptingArguments();

    /// Each add fills the next slot; past the tenth the argument is refused and an error logged.
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    /// A new managed string of the UTF-8 text (the empty string for null or malformed text).
    void AddString(const char* text);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(ScriptingArrayPtr array);

    void** GetArgumentPointers() { return arguments; }
    /// Lowers the count to the method's parameter count when that is smaller.
    void LimitToMethod(const ScriptingMethod* method);
    /// The count equals the parameter count and every object argument's class derives from
    /// its parameter's class (null objects and other kinds pass).
    bool MatchesMethod(const ScriptingMethod* method) const;
    void Clear();

    /// Storage for arguments passed by value.
    uint32_t values[kMaxArguments];
    /// What the runtime receives: a value's address, or the managed object itself.
    void* arguments[kMaxArguments];
    int32_t kinds[kMaxArguments];
    int32_t count;

private:
    bool ReserveSlot();
};
