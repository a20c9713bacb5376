// The fixture of the services plugin's tests: a temporary device root, every stand-in the
// plugin reaches back to its start, a recording receiver of plugin messages, and helpers that
// let the game service's completions reach the main thread.
#pragma once

#include "Classes/Orvel/PluginMessageQueue.h"
#include "Platform/Foundation/tests/DeviceRootTestSupport.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct PluginMessage {
    std::string object;
    std::string method;
    std::string text;
    bool operator==(const PluginMessage& other) const
    {
        return object == other.object && method == other.method && text == other.text;
    }
};

std::ostream& operator<<(std::ostream& stream, const PluginMessage& message);

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The messages queued since the last call, in order; the queue is emptied.
    std::vector<PluginMessage> TakeQueuedMessages();
    /// Lets every running completion of the game service finish and runs what it handed to
    /// the main thread, until nothing is left.
    void Settle();
    /// The lines of a record file of the device root.
    std::vector<std::string> RecordLines(const std::string& relativePath) const;

    std::unique_ptr<TemporaryDeviceRoot> root;
};
