// How object references are visited: a node "PPtr<ClassName>" holding "m_FileID" and "m_PathID";
// each transfer kind stores, reads, remaps or describes the reference's instance ID.
#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transfer/SerializeTraits.h"

#include <string>

template <class T>
struct SerializeTraits<PPtr<T>>
{
    /// "PPtr<" + the registered class name + ">"; the name is taken once the class is registered.
    static const char* GetTypeString()
    {
        static std::string typeString;
        if (typeString.empty())
        {
            const EngineString& className = Object::ClassIDToString(T::GetClassIDStatic());
            if (className.empty())
                return "PPtr<>";
            typeString = "PPtr<" + className + ">";
        }
        return typeString.c_str();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumByteSize = 8;

    template <class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        transfer.TransferPPtr(data);
    }
};
