/*
 * Orders shader messages and collects them in a set, whose first entry shows whether errors exist.
 */
#include "Runtime/Shaders/Parser/ShaderErrors.h"

bool ShaderError::operator<(const ShaderError& other) const
{
    if (warning != other.warning)
        return !warning;
    if (line != other.line)
        return line < other.line;
    return message < other.message;
}

void ShaderErrors::AddShaderError(const EngineString& message, int line, bool warning)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    m_Errors.insert(error);
}

bool ShaderErrors::HasErrors() const
{
    // Errors sort before warnings, so if the first entry is a warning, all are.
    return !m_Errors.empty() && !m_Errors.begin()->warning;
}
