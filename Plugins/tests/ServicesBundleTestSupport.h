// Runs of orvel-player in batch mode on a bundle of the test's own: a temporary folder whose
// bundle/Data links the build's managed assemblies and native libraries and holds the product
// settings and a "mainData" orvel-databuilder bakes from a text description, with one device
// root beside the bundle for every run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <sys/wait.h>
#include <unistd.h>

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ServicesBundleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }

    // Makes the bundle with the product settings' text and the files of the description.
    void MakeBundle(const std::string& productSettings, const std::string& description)
    {
        std::string pattern = ::testing::TempDir() + "orvel-services-run-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_Folder = pattern;
        const std::string data = m_Folder + "/bundle/Data";
        std::error_code error;
        ASSERT_TRUE(std::filesystem::create_directories(data, error)) << error.message();
        for (const char* folder : {"/Managed", "/lib"})
            ASSERT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data" + folder).c_str(), (data + folder).c_str()));
        std::ofstream(data + "/ProductSettings.txt") << productSettings;
        std::ofstream(m_Folder + "/scene.txt") << description;
        const std::string command = "'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + m_Folder + "/scene.txt' '" + data +
                                    "' >'" + m_Folder + "/builder.out' 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << ReadFile(m_Folder + "/builder.out");
    }

    // One run of the player for `frames` frames, after the environment settings given
    // ("NAME='value' "); its standard output and error together. A failed run fails the test.
    std::string RunPlayer(int frames, const std::string& environment = "")
    {
        const std::string out = m_Folder + "/player.out";
        const std::string command = environment + "ORVEL_DEVICE_ROOT='" + m_Folder + "/device' ORVEL_BUNDLE_PATH='" +
                                    m_Folder + "/bundle' '" + ORVEL_PLAYER_PATH + "' -batchmode -frames " +
                                    std::to_string(frames) + " >'" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = ReadFile(out);
        EXPECT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(0, WIFEXITED(status) ? WEXITSTATUS(status) : -1) << output;
        return output;
    }

    std::string m_Folder;
};
