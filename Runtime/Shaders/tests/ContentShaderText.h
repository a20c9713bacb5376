// The text of a built-in shader of the project's content, for tests that build shaders from it.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

/// A built-in shader text of the project's content; empty when the file is missing.
inline std::string ReadContentShader(const char* fileName)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    std::ifstream file(std::string(sourceDir != nullptr ? sourceDir : ".") + "/../../Content/Shaders/" + fileName);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
