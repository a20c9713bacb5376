// The plugin's reading of its text arguments.
#pragma once

#include <string>

inline bool IsEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

inline std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
