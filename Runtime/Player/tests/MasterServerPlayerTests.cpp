// The master-server client in the player, in a process of its own: once the graphics start has
// loaded the global managers, the game's first data file has put it in slot 14; the loop's
// networking pass runs its per-frame update (a query's connection is accepted and the query sent
// only by the frames), and quitting runs its quit reset (its peer closes the connection with a
// notice the master server hears).
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/tests/FakeMasterServer.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {
/// Frames (while the engine runs) and the master server's packets until `done` holds.
bool RunUntil(FakeMasterServer& master, bool frames, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (frames)
            PlayerLoop();
        master.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void RunMasterServerInThePlayer()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    std::unique_ptr<EAGLContext> context = MakeCurrentGLES2Context();
    SetGfxDevice(CreateGLESDevice(2, 512));
    StartEngineGraphics();
    MasterServerInterface* client = GetMasterServerInterfacePtr();
    int failures = Check(client != nullptr, "the first data file's client in slot 14");
    if (client == nullptr)
        std::exit(1);
    FakeMasterServer master;
    client->SetMasterAddress(master.Address().binaryAddress);
    client->SetMasterPort(master.Address().port);
    client->QueryHostList("Orvel.Quiz");
    failures += Check(RunUntil(master, true, [&] { return !master.Messages(RakNet::kDatabaseQueryRequest).empty(); }),
                      "the frames sent the query");
    PlayerCleanup(true);
    RuntimeStaticCleanup();
    failures += Check(RunUntil(master, false, [&] { return !master.Messages(RakNet::kDisconnectionNotification).empty(); }),
                      "quitting closed the client's connection with a notice");
    std::exit(failures == 0 ? 0 : 1);
}

TEST(MasterServerPlayerTest, TheLoopRunsTheClientAndQuittingResetsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunMasterServerInThePlayer(), testing::ExitedWithCode(0), "");
}
}  // namespace
