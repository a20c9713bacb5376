// Registration of a member function as a class's handler of an engine message, from the class's
// initialise function:
//     RegisterMessageHandler<&Camera::TransformChanged>(kOnTransformChanged);
// The class is the method's class (its kClassID); the parameter type follows from the method's
// argument: none (0), int, bool, float, or a pointer to an engine class (that class's ID). Other
// arguments (records passed by pointer) name their parameter type explicitly.
#pragma once

#include <type_traits>

#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Object.h"

template <class Argument, class Enable = void>
struct MessageParameterTypeOf;

template <>
struct MessageParameterTypeOf<int> {
    static constexpr int value = kMessageParameterInt;
};
template <>
struct MessageParameterTypeOf<bool> {
    static constexpr int value = kMessageParameterBool;
};
template <>
struct MessageParameterTypeOf<float> {
    static constexpr int value = kMessageParameterFloat;
};
template <class T>
struct MessageParameterTypeOf<T*, typename std::enable_if<std::is_base_of<Object, T>::value>::type> {
    static constexpr int value = T::kClassID;
};

template <auto Method>
struct MessageMethod;

template <class T, void (T::*Method)()>
struct MessageMethod<Method> {
    typedef T Class;
    static constexpr int ParameterType() { return kMessageParameterNone; }
    static void Handle(Object* receiver, int, MessageData&) { (static_cast<T*>(receiver)->*Method)(); }
};

template <class T, class Argument, void (T::*Method)(Argument)>
struct MessageMethod<Method> {
    typedef T Class;
    /// A template so that arguments without a known type fail only when the type is asked for.
    template <class A = Argument>
    static constexpr int ParameterType()
    {
        return MessageParameterTypeOf<A>::value;
    }
    static void Handle(Object* receiver, int, MessageData& data)
    {
        (static_cast<T*>(receiver)->*Method)(data.GetData<Argument>());
    }
};

/// Registers the method with the parameter type its argument implies.
template <auto Method>
void RegisterMessageHandler(const MessageIdentifier& message)
{
    typedef MessageMethod<Method> Traits;
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->RegisterHandler(Traits::Class::kClassID, message, &Traits::Handle, Traits::ParameterType());
}

/// Registers the method with an explicit parameter type (records passed by pointer).
template <auto Method>
void RegisterMessageHandler(const MessageIdentifier& message, int parameterType)
{
    typedef MessageMethod<Method> Traits;
    if (MessageRegistry* registry = GetMessageRegistry())
        registry->RegisterHandler(Traits::Class::kClassID, message, &Traits::Handle, parameterType);
}
