// The text of a built-in shader of the project's content, for tests that build shaders from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

/// A built-in shader text of the project's content, read beside the test's source folder
/// (ORVEL_TEST_SOURCE_DIR, which ctest sets). A file that cannot be read fails the test, naming
/// the path, rather than giving an empty text whose shader would draw nothing.
inline std::string ReadContentShader(const char* fileName)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    const std::string path = std::string(sourceDir != nullptr ? sourceDir : ".") + "/../../Content/Shaders/" + fileName;
    std::ifstream file(path);
    if (!file) {
        ADD_FAILURE() << "cannot read the content shader " << path
                      << (sourceDir == nullptr ? " (ORVEL_TEST_SOURCE_DIR is not set: the test runs through ctest)" : "");
        return std::string();
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
