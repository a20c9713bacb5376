// The master-server client against a scripted master server on loopback: registration and its
// refusals, host updates and their rates, host-list queries, redirects, messages from other
// senders and packets shorter than their fields, the connection packets and the quit reset.
// Every wait is a bounded loop on the test clock that also turns the peers.
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/PeerClock.h"
#include "Runtime/Networking/InternalAddresses.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/tests/FakeMasterServer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {
// Exercises the client over real loopback sockets but in simulated time: the client and the RakNet
// peers all read s_Now, which Run advances one frame at a time. In each frame Run updates the
// client, hands it the network manager's packets and lets the listed servers record theirs.
// Registrations travel over the network manager's peer and host-list queries over the client's
// own, so a reply has to go to the address its request came from. Tests judge the outcome by the
// messages a listener object hears, the log and the recorded requests.
double s_Now = 1000.0;
double TestClock()
{
    return s_Now;
}

// What the client is told the machine's interfaces are, so the registered addresses don't depend
// on the machine running the tests.
std::vector<InterfaceAddress> s_Interfaces;
bool ListTestInterfaces(std::vector<InterfaceAddress>& interfaces)
{
    interfaces = s_Interfaces;
    return true;
}

InterfaceAddress Interface(const char* name, const char* address, bool up)
{
    InterfaceAddress entry;
    entry.name = name;
    entry.up = up;
    inet_pton(AF_INET, address, &entry.address);
    return entry;
}

// Seconds per frame. Events are seen only at frame boundaries, so timing checks allow one or two
// steps of slack.
const double kStep = 0.05;

class MasterServerTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        // Registered before the base SetUp and removed after the base TearDown, so the class is
        // known for the whole life of the objects made from it.
        SetTestClassRegistration(MasterServerInterface::kClassID, RegisterClass_MasterServerInterface);
        GameObjectTest::SetUp();
        s_Now = 1000.0;
        // The client and the peers must share one clock; otherwise connection timeouts would run
        // in real time while the client's rates ran in test time.
        MasterServerInterface::SetClock(TestClock);
        RakNet::SetPeerClockSource(TestClock);
        s_Interfaces = {Interface("lo", "127.0.0.1", true), Interface("eth0", "10.1.2.3", true),
                        Interface("wlan0", "192.168.7.20", false), Interface("eth1", "172.16.0.5", true)};
        SetInterfaceListSource(ListTestInterfaces);
        GameObject* listener = NewActiveGameObject("Listener");
        AddRecording<kRecordingComponentA>(*listener);
        client = static_cast<MasterServerInterface*>(
            Object::Produce(MasterServerInterface::kClassID, 0, kMemNetwork, kCreateObjectDefault));
        // Publishes the client as the current manager. PointAt comes last because it writes
        // through the client pointer.
        SetManagerInContext(ManagerContext::kMasterServerInterface, client);
        PointAt(master);
    }
    // The clocks are restored only after the base TearDown, so objects destroyed there still see
    // test time.
    void TearDown() override
    {
        SetNetworkManagerAccess(nullptr);
        SetInterfaceListSource(nullptr);
        GameObjectTest::TearDown();
        MasterServerInterface::SetClock(nullptr);
        RakNet::SetPeerClockSource(nullptr);
        SetTestClassRegistration(MasterServerInterface::kClassID, nullptr);
    }
    // The listener's component records these three messages with their integer argument; Heard
    // turns the records back into text.
    void RegisterHandlers() override
    {
        MessageRegistry& registry = *GetMessageRegistry();
        for (const MessageIdentifier* message :
             {&kOnMasterServerEvent, &kOnFailedToConnectToMasterServer, &kOnDisconnectedFromMasterServer})
            registry.RegisterHandler(kRecordingComponentA, *message, RecordMessage, kMessageParameterInt);
    }

    void PointAt(FakeMasterServer& server)
    {
        client->SetMasterAddress(server.Address().binaryAddress);
        client->SetMasterPort(server.Address().port);
    }
    // Not part of SetUp, because some tests need the client to run without a network manager.
    void UseNetwork() { SetNetworkManagerAccess(&network); }

    /// What the listener heard: "<message> <argument>".
    static std::vector<std::string> Heard()
    {
        // Message IDs are matched back to names, giving texts such as "OnMasterServerEvent 3"; an
        // ID that isn't one of the three shows as "?".
        std::vector<std::string> heard;
        for (const Delivery& delivery : Deliveries()) {
            const char* name = "?";
            for (const MessageIdentifier* message :
                 {&kOnMasterServerEvent, &kOnFailedToConnectToMasterServer, &kOnDisconnectedFromMasterServer})
                if (message->GetMessageID() == delivery.messageID)
                    name = message->GetName();
            heard.push_back(std::string(name) + " " + std::to_string(delivery.data));
        }
        return heard;
    }
    static bool HeardOf(const std::string& text)
    {
        std::vector<std::string> heard = Heard();
        return std::find(heard.begin(), heard.end(), text) != heard.end();
    }

    /// Frames on the test clock (the client's update, the network manager's and every master
    /// server's packets) until `done` holds; false after `steps` frames.
    bool Run(const std::function<bool()>& done, int steps = 600)
    {
        // The default of 600 steps is 600 * 0.05 = 30 seconds of test time. The condition is
        // checked before each frame and once more after the last, so something that arrives in the
        // final frame still counts.
        for (int i = 0; i < steps; ++i) {
            if (done())
                return true;
            // Time moves first, so the client and the peers see the new time within the same
            // frame.
            s_Now += kStep;
            client->PerFrameUpdate();
            network.Pump(*client);
            for (FakeMasterServer* server : servers)
                server->Pump();
        }
        return done();
    }
    // The condition never holds, so the full number of frames runs: 1.0 / 0.05 is 20 frames, and 0
    // seconds runs none.
    void RunFor(double seconds) { Run([] { return false; }, int(seconds / kStep)); }

    /// Registers and waits for the row update the master server receives.
    UpdateRowRequest RegisterAndReceive(const char* name, const char* comment = "bring snacks")
    {
        // Counting first makes the wait end on a new update and not on one recorded earlier in the
        // test. If none arrives the test is marked failed and an empty request comes back, so
        // callers check the cell count before indexing.
        const size_t before = master.Messages(RakNet::kDatabaseUpdateRow).size();
        client->RegisterHost("Orvel.Quiz", name, comment);
        UpdateRowRequest request;
        if (Run([&] { return master.Messages(RakNet::kDatabaseUpdateRow).size() > before; }))
            EXPECT_TRUE(DecodeUpdateRow(master.Messages(RakNet::kDatabaseUpdateRow).back().bytes, request));
        else
            ADD_FAILURE() << "no row update arrived";
        return request;
    }
    // The address of the latest such message, which is where an answer has to go. At least one
    // must have been recorded, since back() is taken without a check.
    RakNet::SystemAddress Sender(uint8_t identifier) { return master.Messages(identifier).back().sender; }

    /// A packet in a buffer of exactly its size, as if received from the sender.
    void Deliver(const std::vector<uint8_t>& bytes, const RakNet::SystemAddress& sender)
    {
        // With no spare room behind the data, a read beyond the packet's length leaves the
        // allocation, where a memory checker can see it. The buffer and the packet are gone when
        // this returns, so the client may not keep pointers into them.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::memcpy(data.get(), bytes.data(), bytes.size());
        RakNet::Packet packet;
        packet.systemAddress = sender;
        packet.length = uint32_t(bytes.size());
        packet.data = data.get();
        client->ProcessPacket(&packet);
    }

    // Matches a whole message; LoggedPart looks for a piece of one.
    static bool Logged(const LogCapture& log, const std::string& text)
    {
        std::vector<std::string> messages = log.GetMessages();
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
    static bool LoggedPart(const LogCapture& log, const std::string& part)
    {
        for (const std::string& message : log.GetMessages())
            if (message.find(part) != std::string::npos)
                return true;
        return false;
    }
    /// A loopback socket that reads and never answers, made the client's master; its port.
    int UseSilentMaster(uint16_t& port)
    {
        // The caller closes the returned socket.
        int silent = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(local);
        // The port is left at 0, so the system picks a free one and getsockname has to be asked
        // which.
        EXPECT_EQ(0, bind(silent, reinterpret_cast<sockaddr*>(&local), sizeof(local)));
        getsockname(silent, reinterpret_cast<sockaddr*>(&local), &length);
        // The port is converted to host order, while the address is passed on in the network order
        // the socket uses.
        port = ntohs(local.sin_port);
        client->SetMasterAddress(local.sin_addr.s_addr);
        client->SetMasterPort(port);
        return silent;
    }

    FakeMasterServer master;
    TestNetworkManager network;
    // The servers Run pumps. A test that adds its own replaces the list and must keep the master
    // in it, and those servers must live as long as the Run calls that use them.
    std::vector<FakeMasterServer*> servers{&master};
    MasterServerInterface* client = nullptr;
};

TEST_F(MasterServerTest, WithoutAnAnswerTheNetworkPeerMakesTwelveAttemptsHalfASecondApartThenFails)
{
    // A socket that reads the attempts and never answers.
    uint16_t port = 0;
    int silent = UseSilentMaster(port);
    const std::string masterText = "127.0.0.1:" + std::to_string(port);
    UseNetwork();
    LogCapture log;

    const double start = s_Now;
    client->RegisterHost("Orvel.Quiz", "Quiz night", "");
    EXPECT_TRUE(client->IsRegistrationConnectPending());
    EXPECT_TRUE(Logged(log, "Attempting to connect to master server at " + masterText));
    std::vector<double> attempts;
    // Used as the wait condition, so the socket is emptied between frames and each datagram is
    // stamped with the frame it was sent in. MSG_DONTWAIT keeps an empty socket from blocking the
    // loop.
    auto readAttempts = [&] {
        char buffer[64];
        while (recv(silent, buffer, sizeof(buffer), MSG_DONTWAIT) > 0)
            attempts.push_back(s_Now - start);
        return HeardOf("OnFailedToConnectToMasterServer 15");
    };
    EXPECT_TRUE(Run(readAttempts));
    close(silent);

    ASSERT_EQ(12u, attempts.size());
    // Attempt 0 goes out at once and attempt 11 at 5.5 seconds.
    for (size_t i = 0; i < attempts.size(); ++i)
        EXPECT_NEAR(0.5 * double(i), attempts[i], kStep + 1e-6) << "attempt " << i;
    // The failure comes one interval after the last attempt: 12 * 0.5 = 6 seconds.
    EXPECT_NEAR(6.0, s_Now - start, kStep + 1e-6);
    EXPECT_TRUE(Logged(log, "Failed to connect to master server at " + masterText));
    EXPECT_FALSE(client->IsRegistrationConnectPending());
    EXPECT_FALSE(client->IsRegistered());
}

TEST_F(MasterServerTest, RegistrationSendsTheTaggedRowOfEightNamedTypedCellsAndTheRowIdentifierCompletesIt)
{
    // Set before registering, as the first cell and the log text both reflect it.
    network.nat = true;
    UseNetwork();
    LogCapture log;
    UpdateRowRequest request = RegisterAndReceive("Quiz night");

    EXPECT_EQ(std::vector<uint8_t>({2, 0, 0}), std::vector<uint8_t>(request.tag, request.tag + 3));
    EXPECT_EQ("Orvel.Quiz", request.table);
    EXPECT_EQ("", request.password);
    EXPECT_EQ(1, request.mode);
    EXPECT_FALSE(request.hasRowID);
    struct Expected {
        const char* column;
        RakNet::ColumnType type;
        double number;
        std::string bytes;
    };
    // The fixture has 3 connections and a limit of 8; a server that isn't dedicated counts itself
    // as a player, which gives 4 and 9.
    const Expected expected[] = {
        {"NAT", RakNet::kNumericColumn, 1, ""},
        {"Game name", RakNet::kStringColumn, 0, "Quiz night"},
        {"Connected players", RakNet::kNumericColumn, 4, ""},
        {"Player limit", RakNet::kNumericColumn, 9, ""},
        {"Password protected", RakNet::kNumericColumn, 0, ""},
        // The interfaces that are up, without 127.0.0.1, in 16-byte slots.
        {"IP address", RakNet::kBinaryColumn, 32, IPSlots({"10.1.2.3", "172.16.0.5"})},
        {"Port", RakNet::kNumericColumn, double(network.peer.GetInternalID().port), ""},
        {"Comment", RakNet::kStringColumn, 0, "bring snacks"},
    };
    ASSERT_EQ(8u, request.cells.size());
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].column);
        EXPECT_EQ(expected[i].column, request.cells[i].column);
        EXPECT_EQ(expected[i].type, request.cells[i].type);
        EXPECT_FALSE(request.cells[i].value.isEmpty);
        // A numeric cell holds its value in i and the other types hold bytes in c, so only the
        // member that matches the type is compared.
        if (expected[i].type == RakNet::kNumericColumn)
            EXPECT_EQ(expected[i].number, request.cells[i].value.i);
        else
            EXPECT_EQ(expected[i].bytes, request.cells[i].value.c);
    }
    const std::string masterText = master.Address().ToString(true);
    EXPECT_TRUE(Logged(log, "Connected to master server at " + masterText));
    EXPECT_TRUE(Logged(log, "Sent host registration to master server, registering a NAT assisted game as\n"
                            " \"Quiz night\", 4, 9, not password protected, \"bring snacks\""));
    EXPECT_TRUE(client->IsRegistered());
    // Sending the row raises no event yet; event 3 follows only when the master answers with a row
    // identifier.
    EXPECT_TRUE(Heard().empty());

    // The answer goes to the sender of the row update, which is the network manager's peer.
    master.Send(RowIdentifierMessage(77), Sender(RakNet::kDatabaseUpdateRow));
    EXPECT_TRUE(Run([] { return HeardOf("OnMasterServerEvent 3"); }));
    EXPECT_EQ(77, client->GetRowIdentifier());
    EXPECT_TRUE(Logged(log, "Received identifier 77 from master server"));
}

TEST_F(MasterServerTest, RefusedRegistrationsSendTheirEventAndErrorAndChangeNothing)
{
    // A network manager that exists but whose peer is shut down must be refused just like a
    // missing one.
    TestNetworkManager stopped;
    stopped.peer.Shutdown(0);
    struct Case {
        const char* type;
        const char* name;
        NetworkManagerAccess* network;
        int event;
        const char* error;
    };
    // Each case has one thing wrong, so the event number and the error identify the check that
    // refused it.
    const Case cases[] = {
        {"", "Quiz night", &network, 0, "Empty game type given during host registration, aborting"},
        {"Orvel.Quiz", "", &network, 1, "Empty game name given during host registration, aborting"},
        {"Orvel.Quiz", "Quiz night", nullptr, 2, "It's not possible to register a host until it is running."},
        {"Orvel.Quiz", "Quiz night", &stopped, 2, "It's not possible to register a host until it is running."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        SetNetworkManagerAccess(c.network);
        Deliveries().clear();
        LogCapture log;
        client->RegisterHost(c.type, c.name, "comment");
        EXPECT_EQ(std::vector<std::string>{"OnMasterServerEvent " + std::to_string(c.event)}, Heard());
        EXPECT_EQ(std::vector<std::string>{c.error}, log.GetMessages());
        EXPECT_FALSE(client->IsRegistrationConnectPending());
        EXPECT_FALSE(client->IsRegistered());
        // The name stays empty, which shows that a refused call stores nothing.
        EXPECT_EQ("", client->GetGameName());
    }
    // Another second of frames would expose a row sent late.
    RunFor(1.0);
    EXPECT_TRUE(master.Messages(RakNet::kDatabaseUpdateRow).empty());
}

TEST_F(MasterServerTest, WithTheDefaultHostEmptyTheAddressStaysUnresolvedAndBothConnectsAreRefused)
{
    EXPECT_EQ("", client->GetDefaultMasterHost());
    // An address of 0 counts as unresolved, so the client turns to the default host, which is
    // empty here. No name is looked up and the result doesn't depend on the machine's network.
    client->SetMasterAddress(0);
    UseNetwork();
    const char* const kUnresolved =
        "Cannot resolve master server address, you must be connected to the internet before using it or set the "
        "address to something accessible to you.";
    {
        // Each half has a capture of its own, so a message from the registration can't satisfy the
        // check of the query.
        LogCapture log;
        client->RegisterHost("Orvel.Quiz", "Quiz night", "");
        EXPECT_TRUE(Logged(log, kUnresolved));
        EXPECT_TRUE(Logged(log, "Internal error while attempting to connect to master server"));
        // The argument tells the two refusals apart: -5 for the registration and -3 for the query
        // below.
        EXPECT_EQ(std::vector<std::string>{"OnFailedToConnectToMasterServer -5"}, Heard());
        EXPECT_EQ(0u, client->GetMasterAddress());
    }
    Deliveries().clear();
    {
        LogCapture log;
        client->QueryHostList("Orvel.Quiz");
        EXPECT_TRUE(Logged(log, kUnresolved));
        EXPECT_TRUE(Logged(log, "Internal error while attempting to connect to master server."));
        EXPECT_EQ(std::vector<std::string>{"OnFailedToConnectToMasterServer -3"}, Heard());
    }
}

TEST_F(MasterServerTest, ASecondRegistrationWithinTwoSecondsIsSilentAndAOneCharacterNameIsNeverUpdated)
{
    UseNetwork();
    RegisterAndReceive("Q");
    EXPECT_TRUE(client->IsRegistered());
    {
        LogCapture log;
        Deliveries().clear();
        // No frame has run since the first registration was received, so this call falls well
        // within the two seconds. It must leave the first name in place.
        client->RegisterHost("Orvel.Quiz", "Quiz night", "again");
        EXPECT_TRUE(log.GetMessages().empty());
        EXPECT_TRUE(Heard().empty());
        EXPECT_EQ("Q", client->GetGameName());
    }
    // With a longer name the changed player count would be sent again at the next interval; here
    // 30 seconds pass and the first row remains the only one.
    network.connections = 5;
    RunFor(30.0);
    EXPECT_EQ(1u, master.Messages(RakNet::kDatabaseUpdateRow).size());
}

TEST_F(MasterServerTest, RateZeroSendsOnceAndRateTenResendsOnlyAChangedRowWithItsIdentifier)
{
    UseNetwork();
    client->SetUpdateRate(0);
    RegisterAndReceive("Quiz night");
    // The row now differs from the one sent, so only the rate of 0 can be what holds the update
    // back.
    network.connections = 5;
    RunFor(30.0);
    EXPECT_EQ(1u, master.Messages(RakNet::kDatabaseUpdateRow).size());

    client->SetUpdateRate(10);
    // Gives the client the row identifier that later updates carry, so the master can tell which
    // row to change.
    master.Send(RowIdentifierMessage(77), Sender(RakNet::kDatabaseUpdateRow));
    EXPECT_TRUE(Run([] { return HeardOf("OnMasterServerEvent 3"); }));
    // The row was last sent with 4 connected players: the first update carries the change.
    EXPECT_TRUE(Run([&] { return master.Messages(RakNet::kDatabaseUpdateRow).size() == 2; }));
    // Covers two further intervals of 10 seconds with an unchanged row, in which nothing may be
    // sent.
    RunFor(25.0);
    EXPECT_EQ(2u, master.Messages(RakNet::kDatabaseUpdateRow).size());

    LogCapture log;
    network.connections = 6;
    const double changed = s_Now;
    EXPECT_TRUE(Run([&] { return master.Messages(RakNet::kDatabaseUpdateRow).size() == 3; }));
    // The change can fall anywhere within an interval, so the wait is at most 10 seconds, plus two
    // frames for sending and receiving.
    EXPECT_LE(s_Now - changed, 10.0 + kStep * 2);
    UpdateRowRequest update;
    ASSERT_TRUE(DecodeUpdateRow(master.Messages(RakNet::kDatabaseUpdateRow).back().bytes, update));
    EXPECT_TRUE(update.hasRowID);
    EXPECT_EQ(77u, update.rowID);
    // 6 connections plus the server itself.
    EXPECT_EQ(7.0, update.cells[2].value.i);
    EXPECT_TRUE(Logged(log, "Sent host update to master server with identifier 77"));
}

TEST_F(MasterServerTest, ADedicatedServerCountsItselfOutAndLogLevelOneHidesTheRegistrationText)
{
    // The connection message still appears at level 1; the registration text, seen at level 2 in
    // an earlier test, must not.
    network.logLevel = 1;
    UseNetwork();
    client->SetDedicatedServer(true);
    LogCapture log;
    UpdateRowRequest request = RegisterAndReceive("Quiz night");
    ASSERT_EQ(8u, request.cells.size());
    // A dedicated server takes no player slot, so the 3 connections and the limit of 8 go out
    // without the extra one.
    EXPECT_EQ(3.0, request.cells[2].value.i);
    EXPECT_EQ(8.0, request.cells[3].value.i);
    EXPECT_TRUE(LoggedPart(log, "Connected to master server at"));
    EXPECT_FALSE(LoggedPart(log, "Sent host registration"));
}

class MasterServerQueryTest : public MasterServerTest {
protected:
    /// Queries and waits for the query the master server receives.
    RakNet::SystemAddress Query()
    {
        const size_t before = master.Messages(RakNet::kDatabaseQueryRequest).size();
        client->QueryHostList("Orvel.Quiz");
        EXPECT_TRUE(Run([&] { return master.Messages(RakNet::kDatabaseQueryRequest).size() > before; }));
        // The client's own peer sends the queries, so this address is the one to which a host list
        // has to be sent.
        return Sender(RakNet::kDatabaseQueryRequest);
    }
    /// Sends the reply and waits for event 4.
    void Reply(const std::vector<uint8_t>& bytes, const RakNet::SystemAddress& to)
    {
        // An event 4 left from an earlier reply would end the wait before this one was handled.
        Deliveries().clear();
        master.Send(bytes, to);
        EXPECT_TRUE(Run([] { return HeardOf("OnMasterServerEvent 4"); }));
    }
};

TEST_F(MasterServerQueryTest, TheHostListKeepsValidRowsAndSkipsMalformedOnes)
{
    UseNetwork();
    LogCapture log;
    const RakNet::SystemAddress own = Query();
    QueryRequest query;
    ASSERT_TRUE(DecodeQuery(master.Messages(RakNet::kDatabaseQueryRequest).back().bytes, query));
    EXPECT_EQ(std::vector<uint8_t>({2, 0, 0}), std::vector<uint8_t>(query.tag, query.tag + 3));
    EXPECT_EQ("Orvel.Quiz", query.table);
    EXPECT_EQ(0u, query.rowIDCount);

    RakNet::DataTable table = MakeHostTable();
    AddHostRow(table, "First", IPSlots({"10.0.0.7", "10.0.0.8"}), 25000, "guid-1");
    // Without its GUID cell the row is malformed and must be skipped, with a single log line.
    AddHostRow(table, "Broken", IPSlots({"10.0.0.9"}), 25001, "guid-2").cells[12].Clear();
    AddHostRow(table, "Second", IPSlots({"10.0.0.10"}) + std::string(16, '\0'), 25002, "guid-3").cells[11].Clear();
    Reply(HostListReply(table), own);

    const std::vector<HostData>& hosts = client->GetHostList();
    ASSERT_EQ(2u, hosts.size());
    const std::vector<std::string> messages = log.GetMessages();
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(),
                            "Received malformed data in the host list from the master server"));
    EXPECT_TRUE(Logged(log, "Incoming host list query response from master server."));
    EXPECT_EQ("First", hosts[0].gameName);
    // The table has no column for the game type, so this value has to come from the query and not
    // from the reply.
    EXPECT_EQ("Orvel.Quiz", hosts[0].gameType);
    EXPECT_EQ(1, hosts[0].useNat);
    EXPECT_EQ(2, hosts[0].connectedPlayers);
    EXPECT_EQ(16, hosts[0].playerLimit);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(25000, hosts[0].port);
    EXPECT_EQ("friendly", hosts[0].comment);
    EXPECT_EQ("guid-1", hosts[0].guid);
    EXPECT_EQ((std::vector<EngineString>{"10.0.0.7", "10.0.0.8"}), hosts[0].ip);
    // The slots stop at the first empty one; an absent comment is empty.
    EXPECT_EQ("Second", hosts[1].gameName);
    EXPECT_EQ((std::vector<EngineString>{"10.0.0.10"}), hosts[1].ip);
    EXPECT_EQ("", hosts[1].comment);
}

TEST_F(MasterServerQueryTest, MalformedIPDataEmptyAndUndecodableListsAndTheIdlePeer)
{
    UseNetwork();
    const RakNet::SystemAddress own = Query();
    // The query went out on the connection's acceptance, in the frame the wait ended in.
    const double queried = s_Now;
    {
        // 17 bytes: the size is printed as a double and the host has no addresses.
        LogCapture log;
        RakNet::DataTable table = MakeHostTable();
        // 16 + 1 bytes is no whole number of slots, so no address is taken, yet the host itself
        // stays in the list.
        AddHostRow(table, "Odd", IPSlots({"10.0.0.7"}) + "x", 25000, "guid-1");
        Reply(HostListReply(table), own);
        EXPECT_TRUE(Logged(log, "Malformed data inside IP information packet. Size was 17.000000"));
        ASSERT_EQ(1u, client->GetHostList().size());
        EXPECT_TRUE(client->GetHostList()[0].ip.empty());
    }
    // An unterminated 16-character slot is read within its 16 bytes.
    {
        RakNet::DataTable table = MakeHostTable();
        AddHostRow(table, "Full", std::string(16, '7'), 25000, "guid-1");
        Reply(HostListReply(table), own);
        ASSERT_EQ(1u, client->GetHostList().size());
        EXPECT_EQ(std::vector<EngineString>{std::string(16, '7')}, client->GetHostList()[0].ip);
    }
    // An empty table still raises event 4 and clears the hosts of the previous reply.
    Reply(HostListReply(MakeHostTable()), own);
    EXPECT_TRUE(client->GetHostList().empty());
    // One byte after the identifier is not a table. The client must still raise event 4 and end up
    // with an empty list.
    Reply({RakNet::kDatabaseQueryReply, 0xFF}, own);
    EXPECT_TRUE(client->GetHostList().empty());

    // Closed 20 seconds after the query, although the master server stays connected.
    EXPECT_TRUE(Run([&] { return !client->GetOwnPeer()->IsActive(); }, 1000));
    EXPECT_GT(s_Now - queried, 20.0);
    EXPECT_LE(s_Now - queried, 20.0 + 2 * kStep);
}

TEST_F(MasterServerQueryTest, ARedirectFromTheMasterMovesMasterAndFacilitatorAndQueriesAgain)
{
    FakeMasterServer next, facilitator, nextFacilitator;
    // Each server taking part has to be in the list, or its packets would never be received or
    // recorded.
    servers = {&master, &next, &facilitator, &nextFacilitator};
    // Not a server, so the redirect concerns host-list queries and not host updates.
    network.server = false;
    network.facilitator = facilitator.Address();
    UseNetwork();
    const std::string facilitatorHost = facilitator.Address().ToString(false);
    ASSERT_TRUE(network.peer.Connect(facilitatorHost.c_str(), facilitator.Address().port, nullptr, 0, 12, 500));
    // The connection to the old facilitator must stand before the redirect, or its closing below
    // would prove nothing.
    ASSERT_TRUE(Run([&] { return network.peer.IsConnected(facilitator.Address()); }));

    const RakNet::SystemAddress own = Query();
    LogCapture log;
    master.Send(RedirectMessage(next.Address(), nextFacilitator.Address()), own);
    // The test doesn't query again: this second query has to come from the client itself.
    EXPECT_TRUE(Run([&] { return !next.Messages(RakNet::kDatabaseQueryRequest).empty(); }));

    EXPECT_EQ(next.Address().binaryAddress, client->GetMasterAddress());
    EXPECT_EQ(next.Address().port, client->GetMasterPort());
    EXPECT_EQ(nextFacilitator.Address(), network.facilitator);
    // The previous addresses are handed to the network manager as the old ones and are not lost
    // with the change.
    EXPECT_EQ(facilitator.Address(), network.oldFacilitator);
    EXPECT_EQ(master.Address(), network.oldMaster);
    // The new connection needs several frames, hence another wait; by then the old one must be
    // closed.
    EXPECT_TRUE(Run([&] { return network.peer.IsConnected(nextFacilitator.Address()); }));
    EXPECT_FALSE(network.peer.IsConnected(facilitator.Address()));
    EXPECT_TRUE(Logged(log, "Redirecting master server host list queries to " + next.Address().ToString(true)));
    EXPECT_TRUE(Logged(log, "Changing facilitator location to " + nextFacilitator.Address().ToString(true)));
}

// The master server may redirect at once in answer to the registration, and the network peer may
// already be connected to the new one: the row reaches it in each case and the host stays registered.
struct RedirectCase {
    const char* name;
    // 3.0 lets 60 frames pass before the redirect; 0.0 sends it without running one more frame.
    double secondsBeforeRedirect;
    bool connectedToNext;
};

class MasterServerRedirectTest : public MasterServerTest, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(MasterServerRedirectTest, ARedirectOfAServerMovesItsHostUpdatesToTheNewMaster)
{
    FakeMasterServer next;
    servers = {&master, &next};
    UseNetwork();
    // With the connection already open, no acceptance packet will arrive to trigger sending the
    // row, so the client has to send it by another path.
    if (GetParam().connectedToNext) {
        const std::string host = next.Address().ToString(false);
        ASSERT_TRUE(network.peer.Connect(host.c_str(), next.Address().port, nullptr, 0, 12, 500));
        ASSERT_TRUE(Run([&] { return network.peer.IsConnected(next.Address()); }));
    }
    RegisterAndReceive("Quiz night");
    master.Send(RowIdentifierMessage(77), Sender(RakNet::kDatabaseUpdateRow));
    ASSERT_TRUE(Run([] { return HeardOf("OnMasterServerEvent 3"); }));
    RunFor(GetParam().secondsBeforeRedirect);

    LogCapture log;
    // The same server acts as new master and new facilitator, so one connection has to serve both.
    master.Send(RedirectMessage(next.Address(), next.Address()), Sender(RakNet::kDatabaseUpdateRow));
    EXPECT_TRUE(Run([&] { return !next.Messages(RakNet::kDatabaseUpdateRow).empty(); }));
    EXPECT_TRUE(Logged(log, "Redirecting master server host updates to " + next.Address().ToString(true)));
    // The two flags also count a connection that is still being made or closed, so the old master
    // must be entirely gone.
    EXPECT_FALSE(network.peer.IsConnected(master.Address(), true, true));
    EXPECT_TRUE(network.peer.IsConnected(next.Address()));
    EXPECT_EQ(master.Address(), network.oldMaster);
    UpdateRowRequest request;
    ASSERT_TRUE(DecodeUpdateRow(next.Messages(RakNet::kDatabaseUpdateRow).back().bytes, request));
    EXPECT_EQ("Quiz night", request.cells[1].value.c);
    EXPECT_TRUE(client->IsRegistered());
    // The periodic updates of a changed row go on to the new master.
    const size_t sent = next.Messages(RakNet::kDatabaseUpdateRow).size();
    network.connections = 5;
    // 400 frames are 20 seconds, twice the default interval of 10, so one periodic update is sure
    // to fall due.
    EXPECT_TRUE(Run([&] { return next.Messages(RakNet::kDatabaseUpdateRow).size() > sent; }, 400));
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Moments, MasterServerRedirectTest,
                         ::testing::Values(RedirectCase{"ThreeSecondsAfterTheRegistration", 3.0, false},
                                           RedirectCase{"RightAfterTheRegistration", 0.0, false},
                                           RedirectCase{"ToAMasterThePeerIsConnectedTo", 0.0, true}),
                         [](const ::testing::TestParamInfo<RedirectCase>& info) { return info.param.name; });

// A query whose connection fails or is refused does not hold back the next query.
TEST_F(MasterServerQueryTest, AFailedOrBannedQueryConnectionLetsTheNextQueryConnect)
{
    uint16_t port = 0;
    int silent = UseSilentMaster(port);
    client->QueryHostList("Orvel.Quiz");
    // Waits out the connection attempts. The pending flag has to drop on this failure, or the next
    // query would wait for a connection that never comes.
    EXPECT_TRUE(Run([] { return HeardOf("OnFailedToConnectToMasterServer 15"); }));
    close(silent);
    EXPECT_FALSE(client->IsQueryConnectPending());

    FakeMasterServer banning;
    servers = {&master, &banning};
    banning.Peer().AddToBanList("127.0.0.1");
    PointAt(banning);
    Deliveries().clear();
    client->QueryHostList("Orvel.Quiz");
    EXPECT_TRUE(Run([] { return HeardOf("OnFailedToConnectToMasterServer 22"); }));
    EXPECT_FALSE(client->IsQueryConnectPending());

    PointAt(master);
    // Drops whatever the own peer still holds from the failed attempts, so the last query has to
    // open a new connection.
    client->GetOwnPeer()->Shutdown(0, 0, RakNet::kLowPriority);
    Query();
    EXPECT_EQ(1u, master.Messages(RakNet::kDatabaseQueryRequest).size());
}

TEST_F(MasterServerTest, MessagesOfTheMasterServerFromAnyOtherSenderAreIgnored)
{
    UseNetwork();
    // A peer that connects to the network manager's peer, whose packets the manager hands over.
    FakeMasterServer rogue;
    servers = {&master, &rogue};
    const std::string host = network.peer.GetInternalID().ToString(false);
    // Connecting to the network manager's peer makes these packets reach the client through
    // network.Pump, the way the real master's answers to a registration do.
    ASSERT_TRUE(rogue.Peer().Connect(host.c_str(), network.peer.GetInternalID().port, nullptr, 0, 12, 500));
    ASSERT_TRUE(Run([&] { return rogue.Peer().IsConnected(network.peer.GetInternalID()); }));
    RakNet::DataTable table = MakeHostTable();
    AddHostRow(table, "Bait", IPSlots({"10.0.0.7"}), 25000, "guid-1");

    LogCapture log;
    Deliveries().clear();
    for (const std::vector<uint8_t>& bytes :
         {RedirectMessage(rogue.Address(), rogue.Address()), HostListReply(table), RowIdentifierMessage(5),
          TextMessage(5, "hello")})
        rogue.Send(bytes, network.peer.GetInternalID());
    // Each of the four messages is expected to leave one log line. The result isn't checked here
    // because the exact count is asserted below.
    Run([&] { return log.Count() >= 4; });
    // A further second lets a late effect, such as a connection to the other server, show before
    // the state is checked.
    RunFor(1.0);

    EXPECT_EQ(4u, log.Count());
    EXPECT_FALSE(LoggedPart(log, "Message from master server"));
    EXPECT_EQ(master.Address().binaryAddress, client->GetMasterAddress());
    EXPECT_EQ(master.Address().port, client->GetMasterPort());
    EXPECT_TRUE(network.facilitator.IsUnassigned());
    // -1 means no identifier was received; an accepted message would have set it to 5.
    EXPECT_EQ(-1, client->GetRowIdentifier());
    EXPECT_TRUE(client->GetHostList().empty());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(MasterServerTest, PacketsShorterThanTheirFieldsAreDroppedWithAWarning)
{
    // Without a network manager the log level is 0: only errors, warnings and the text messages.
    const RakNet::SystemAddress from = master.Address();
    std::vector<uint8_t> redirect = RedirectMessage(from, from);
    // The identifier, one whole address of 6 bytes and 3 bytes of the second: 10 in all, cut in
    // the middle of a field.
    redirect.resize(1 + 6 + 3);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* warning;
    };
    // The text message has 1 + 4 + 3 = 8 bytes but declares 1000. In the last case even the length
    // field is missing.
    const Case cases[] = {
        {TextMessage(1000, "abc"), "Dropped a text message of 8 bytes from the master server, shorter than its fields"},
        {{200, 0, 0}, "Dropped a row identifier message of 3 bytes from the master server, shorter than its fields"},
        {redirect, "Dropped a redirect of 10 bytes from the master server, shorter than its fields"},
        {{202}, "Dropped a text message of 1 bytes from the master server, shorter than its fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        LogCapture log;
        Deliver(c.bytes, from);
        EXPECT_EQ(std::vector<std::string>{c.warning}, log.GetMessages());
    }
    EXPECT_EQ(-1, client->GetRowIdentifier());
    EXPECT_EQ(from.binaryAddress, client->GetMasterAddress());
    EXPECT_TRUE(Heard().empty());

    LogCapture log;
    // The declared length wins over the packet's size: 5 gives "hello" and the rest is dropped. A
    // text of length 0 logs nothing.
    Deliver(TextMessage(5, "hello, and more"), from);
    Deliver(TextMessage(0, ""), from);
    Deliver(RowIdentifierMessage(9), from);
    EXPECT_EQ(std::vector<std::string>{"Message from master server: hello"}, log.GetMessages());
    EXPECT_EQ(9, client->GetRowIdentifier());
    EXPECT_EQ(std::vector<std::string>{"OnMasterServerEvent 3"}, Heard());
}

TEST_F(MasterServerTest, ConnectionPacketsSendTheirMessages)
{
    // As a plain client it must report each lost or refused connection; a server reacts
    // differently to a lost one, as shown below.
    network.server = false;
    UseNetwork();
    const RakNet::SystemAddress from = master.Address();
    const std::string at = from.ToString(true);
    struct Case {
        uint8_t identifier;
        const char* heard;
        std::string log;
    };
    // The packets are delivered directly and no connection exists, so each case tests only the
    // mapping from identifier to message and log line. An unknown identifier is logged but sends
    // no message.
    const Case cases[] = {
        {RakNet::kConnectionAttemptFailed, "OnFailedToConnectToMasterServer 15", "Failed to connect to master server at " + at},
        {RakNet::kAlreadyConnected, "OnFailedToConnectToMasterServer 16",
         "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt "
         "disconnection."},
        {RakNet::kDisconnectionNotification, "OnDisconnectedFromMasterServer 19", "Disconnected from master server"},
        {RakNet::kConnectionLost, "OnDisconnectedFromMasterServer 20", "Connection with master server lost"},
        {RakNet::kConnectionBanned, "OnFailedToConnectToMasterServer 22", "Temporarily banned from the master server"},
        {99, nullptr, "Unknown message from master server (" + at + ") 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Deliveries().clear();
        LogCapture log;
        Deliver({c.identifier}, from);
        EXPECT_EQ(std::vector<std::string>{c.log}, log.GetMessages());
        EXPECT_EQ(c.heard != nullptr ? std::vector<std::string>{c.heard} : std::vector<std::string>{}, Heard());
    }

    // A server that loses the master server reconnects to send its row again, without a message.
    network.server = true;
    Deliveries().clear();
    RegisterAndReceive("Quiz night");
    LogCapture log;
    Deliver({RakNet::kConnectionLost}, from);
    EXPECT_TRUE(Logged(log, "Lost connection to master server, reconnecting and resending host info"));
    EXPECT_TRUE(Heard().empty());
    // The host counts as unregistered until the reconnected client has sent its row again.
    EXPECT_FALSE(client->IsRegistered());
}

TEST_F(MasterServerTest, ABannedNetworkPeerHearsTheBan)
{
    UseNetwork();
    // A registration goes through the network manager's peer, so unlike the banned query earlier
    // this answer reaches the client through network.Pump.
    master.Peer().AddToBanList("127.0.0.1");
    client->RegisterHost("Orvel.Quiz", "Quiz night", "");
    EXPECT_TRUE(Run([] { return HeardOf("OnFailedToConnectToMasterServer 22"); }));
}

TEST_F(MasterServerTest, ResetOnQuitRestoresTheDefaults)
{
    // Gives the client an identifier, so the reset to -1 below is a real change.
    Deliver(RowIdentifierMessage(12), master.Address());
    client->SetUpdateRate(3);
    client->SetDedicatedServer(true);
    // A query starts the client's own peer, so there is an active peer and a pending connection
    // for the quit to end.
    client->QueryHostList("Orvel.Quiz");
    EXPECT_TRUE(client->GetOwnPeer()->IsActive());
    client->NetworkOnApplicationQuit();
    EXPECT_FALSE(client->GetOwnPeer()->IsActive());
    EXPECT_EQ(23466, client->GetMasterPort());
    // 0 marks the address as unresolved, so the next use looks up the default host again.
    EXPECT_EQ(0u, client->GetMasterAddress());
    EXPECT_EQ(10, client->GetUpdateRate());
    EXPECT_EQ(-1, client->GetRowIdentifier());
    EXPECT_FALSE(client->GetDedicatedServer());
    EXPECT_FALSE(client->IsQueryConnectPending());
    EXPECT_EQ("", client->GetGameType());
}

}  // namespace
