// The interface through which other subsystems' properties become animatable by the animator:
// a custom binding recognises curve attributes, binds them to a target object and reads and
// writes the bound values. The generic binding cache holds one per custom binding type.
#pragma once

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>

class Object;
struct GenericBoundValue;

class IAnimationBinding {
public:
    virtual ~IAnimationBinding() = default;
    virtual float GetFloat(const GenericBoundValue& bound) const = 0;
    virtual void SetFloat(const GenericBoundValue& bound, float value) const = 0;
    virtual void SetObjectReference(const GenericBoundValue& bound, int32_t instanceID) const = 0;
    virtual int32_t GetObjectReference(const GenericBoundValue& bound) const = 0;
    /// True when the attribute text is recognised; fills the binding's attribute hash.
    virtual bool AttributeToBinding(const EngineString& attribute, bool isPPtrCurve, GenericBinding& out) const = 0;
    /// 100002 for a float value, 100001 for a Boolean one, -1 when the target has no such
    /// property; fills the record's value field.
    virtual int Bind(Object& target, const GenericBinding& binding, GenericBoundValue& bound) const = 0;
    /// The curve attribute text of a serialized property path of the target, or empty.
    virtual void PropertyPathToAttribute(EngineString& out, Object& target, const EngineString& path) const = 0;
    /// The serialized property path of a bound value, or empty.
    virtual void BoundValueToPropertyPath(EngineString& out, const GenericBoundValue& bound) const = 0;
};
