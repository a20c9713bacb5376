// The errors and warnings of one shader build: an ordered set without duplicates. Errors come
// before warnings, then by line, then by message bytes.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <set>

struct ShaderError {
    EngineString message;
    int line = 0;
    bool warning = false;

    bool operator<(const ShaderError& other) const;
};

class ShaderErrors {
public:
    typedef std::set<ShaderError>::const_iterator const_iterator;

    /// An entry equal in all three fields to an existing one is not added again.
    void AddShaderError(const EngineString& message, int line, bool warning);
    void Clear() { m_Errors.clear(); }
    /// At least one entry that is not a warning.
    bool HasErrors() const;
    bool IsEmpty() const { return m_Errors.empty(); }
    size_t Size() const { return m_Errors.size(); }
    const_iterator begin() const { return m_Errors.begin(); }
    const_iterator end() const { return m_Errors.end(); }

private:
    std::set<ShaderError> m_Errors;
};
