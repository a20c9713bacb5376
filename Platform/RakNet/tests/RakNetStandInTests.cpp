// The RakNet stand-in: a connection's life as packets between two loopback peers on the test
// clock, messages and broadcasts, the bit stream's bounded reads and wire forms, and the table
// serializer's round trip and its refusal of cut or oversized input.
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/MessageIdentifiers.h"
#include "Platform/RakNet/PeerClock.h"
#include "Platform/RakNet/RakPeer.h"
#include "Platform/RakNet/TableSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {
// Drives two real peer objects over loopback while time moves only through s_Now, which the
// fixture installs as the peers' clock. Each connection test starts an action, then calls Run,
// which advances the clock and drains both peers into packet lists until a condition holds. The
// checks read those lists, so a test that reuses the fixture has to clear them between phases. The
// bit stream and table tests need no peers and compare bytes directly.
double s_Now = 500.0;
double TestClock()
{
    return s_Now;
}

struct Received {
    RakNet::SystemAddress sender;
    std::vector<uint8_t> bytes;
};

// Gives each test a started client and server on ports of the system's choosing, so the server's
// port has to be asked for at connect time. The clock source is global to the peers, which is why
// TearDown takes it away again.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_Now = 500.0;
        RakNet::SetPeerClockSource(TestClock);
        RakNet::SocketDescriptor anyPort;
        ASSERT_TRUE(client.Startup(2, 0, &anyPort, 1));
        ASSERT_TRUE(server.Startup(4, 0, &anyPort, 1));
        server.SetMaximumIncomingConnections(4);
    }
    void TearDown() override { RakNet::SetPeerClockSource(nullptr); }

    // Empties a peer's queue into a list. The bytes are copied before DeallocatePacket, since the
    // packet's data must not be used after it.
    static void Drain(RakNet::RakPeerInterface& peer, std::vector<Received>& into)
    {
        while (RakNet::Packet* packet = peer.Receive()) {
            into.push_back(Received{packet->systemAddress, std::vector<uint8_t>(packet->data, packet->data + packet->length)});
            peer.DeallocatePacket(packet);
        }
    }
    /// Frames of 0.1 s on the test clock until `done` holds or `steps` passed.
    bool Run(const std::function<bool()>& done, bool pumpServer = true, int steps = 400)
    {
        // The condition is tested before each frame, so one that already holds costs no simulated
        // time. The default 400 steps allow about 40 simulated seconds before the wait gives up.
        for (int i = 0; i < steps && !done(); ++i) {
            s_Now += 0.1;
            Drain(client, clientPackets);
            if (pumpServer)
                Drain(server, serverPackets);
        }
        return done();
    }
    bool ClientHeard(uint8_t identifier) const
    {
        // Only one-byte packets match, so a longer message that happens to begin with the same
        // identifier is not taken for a notice. The search covers everything heard since the list
        // was last cleared.
        for (const Received& packet : clientPackets)
            if (packet.bytes.size() == 1 && packet.bytes[0] == identifier)
                return true;
        return false;
    }
    bool Connect(const char* password = nullptr, int length = 0)
    {
        return client.Connect("127.0.0.1", server.GetInternalID().port, password, length, 12, 500);
    }

    RakNet::RakPeer clientObject;
    RakNet::RakPeer serverObject;
    RakNet::RakPeerInterface& client = clientObject;
    RakNet::RakPeerInterface& server = serverObject;
    std::vector<Received> clientPackets, serverPackets;
};

TEST_F(PeerTest, AnAcceptedConnectionCarriesMessagesBothWays)
{
    ASSERT_TRUE(Connect());
    // No frame has run yet, so the connection is still an attempt: the form with the extra true
    // counts it, the plain form does not.
    EXPECT_TRUE(client.IsConnected(server.GetInternalID(), true));
    EXPECT_FALSE(client.IsConnected(server.GetInternalID()));
    ASSERT_TRUE(Run([&] { return ClientHeard(RakNet::kConnectionRequestAccepted); }));
    ASSERT_EQ(1u, serverPackets.size());
    EXPECT_EQ(std::vector<uint8_t>{RakNet::kNewIncomingConnection}, serverPackets[0].bytes);
    EXPECT_EQ(client.GetInternalID(), serverPackets[0].sender);
    EXPECT_EQ(1u, server.NumberOfConnections());
    // A second connect to the same peer is refused.
    EXPECT_FALSE(Connect());

    const char hello[] = {100, 'h', 'i'};
    EXPECT_TRUE(client.Send(hello, sizeof(hello), RakNet::kHighPriority, RakNet::kReliable, 0,
                                server.GetInternalID(), false));
    // The first server packet was the connection notice, so the message is expected as the second.
    ASSERT_TRUE(Run([&] { return serverPackets.size() == 2; }));
    EXPECT_EQ(std::vector<uint8_t>(hello, hello + 3), serverPackets[1].bytes);
    // A broadcast skips the target; a message to an unknown address is not sent.
    EXPECT_FALSE(server.Send(hello, sizeof(hello), RakNet::kHighPriority, RakNet::kReliable, 0,
                                 client.GetInternalID(), true));
    EXPECT_FALSE(server.Send(hello, sizeof(hello), RakNet::kHighPriority, RakNet::kReliable, 0,
                                 RakNet::SystemAddress(), false));
}

TEST_F(PeerTest, RefusalsOfTheRemotePeerBecomeTheirPackets)
{
    struct Case {
        const char* what;
        std::function<void(RakNet::RakPeerInterface&)> arrange;
        const char* password;
        uint8_t identifier;
    };
    // The ban list outlives a restart: the ban comes last.
    const Case cases[] = {
        {"no free slot", [](RakNet::RakPeerInterface& s) { s.SetMaximumIncomingConnections(0); }, nullptr,
         RakNet::kNoFreeIncomingConnections},
        {"wrong password", [](RakNet::RakPeerInterface& s) { s.SetIncomingPassword("secret", 6); }, "guess",
         RakNet::kInvalidPassword},
        {"right password", [](RakNet::RakPeerInterface& s) { s.SetIncomingPassword("secret", 6); }, "secret",
         RakNet::kConnectionRequestAccepted},
        {"ban", [](RakNet::RakPeerInterface& s) { s.AddToBanList("127.0.0.1"); }, nullptr, RakNet::kConnectionBanned},
    };
    // The cases share one pair of peers. Each restarts both and sets the slots and password
    // afresh, so that what an earlier case arranged does not decide a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RakNet::SocketDescriptor anyPort;
        server.Shutdown(0);
        client.Shutdown(0);
        ASSERT_TRUE(server.Startup(4, 0, &anyPort, 1));
        ASSERT_TRUE(client.Startup(2, 0, &anyPort, 1));
        server.SetMaximumIncomingConnections(4);
        server.SetIncomingPassword(nullptr, 0);
        // ClientHeard searches the whole list, so an identifier left from the previous case could
        // satisfy this one at once.
        clientPackets.clear();
        c.arrange(server);
        ASSERT_TRUE(Connect(c.password, c.password != nullptr ? int(strlen(c.password)) : 0));
        EXPECT_TRUE(Run([&] { return ClientHeard(c.identifier); }));
        // Only the accepted case may leave a connection; after a refusal even the form that counts
        // attempts in progress must say no.
        EXPECT_EQ(c.identifier == RakNet::kConnectionRequestAccepted,
                  client.IsConnected(server.GetInternalID(), true));
    }
}

TEST_F(PeerTest, AnAlreadyConnectedAnswerANoticeAndSilenceEndTheConnection)
{
    // A forged answer to an attempt still in progress.
    ASSERT_TRUE(Connect());
    const uint8_t already[] = {RakNet::kFrameMagic, RakNet::kFrameAlreadyConnected};
    server.SendRaw(already, sizeof(already), client.GetInternalID());
    // The server is not pumped here, so it cannot answer the real attempt, and the raw frame is
    // what the client reacts to.
    EXPECT_TRUE(Run([&] { return ClientHeard(RakNet::kAlreadyConnected); }, false));
    server.Shutdown(0);
    RakNet::SocketDescriptor anyPort;
    ASSERT_TRUE(server.Startup(4, 0, &anyPort, 1));
    server.SetMaximumIncomingConnections(4);

    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return ClientHeard(RakNet::kConnectionRequestAccepted); }));
    server.CloseConnection(client.GetInternalID(), true);
    // No frame has run since the close, so the connection is still closing: the third argument
    // counts that state, the plain form does not. Once the client has heard the notice, neither
    // form may report it.
    EXPECT_TRUE(server.IsConnected(client.GetInternalID(), false, true));
    EXPECT_FALSE(server.IsConnected(client.GetInternalID()));
    EXPECT_TRUE(Run([&] { return ClientHeard(RakNet::kDisconnectionNotification); }));
    EXPECT_FALSE(server.IsConnected(client.GetInternalID(), true, true));

    // The acceptance of the first connection is still in the list and would end the next wait
    // before a frame had run.
    clientPackets.clear();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Run([&] { return ClientHeard(RakNet::kConnectionRequestAccepted); }));
    // Keep-alives hold the connection while both turn; without the server's, it is lost after
    // the time-out.
    Run([] { return false; }, true, 150);
    // The condition of the run above never holds, so all 150 frames, 15 simulated seconds, have
    // passed by now.
    EXPECT_FALSE(ClientHeard(RakNet::kConnectionLost));
    const double silent = s_Now;
    EXPECT_TRUE(Run([&] { return ClientHeard(RakNet::kConnectionLost); }, false));
    // The clock moves only inside Run, so the difference is the simulated time the client spent
    // without the server.
    EXPECT_NEAR(RakNet::kDefaultConnectionTimeoutSeconds, s_Now - silent, 1.05);
}

TEST(BitStreamTest, ReadsStopAtTheEndAndAddressesTravelComplemented)
{
    RakNet::SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = 0x1234;
    RakNet::BitStream out;
    out.WriteU32(0x01020304);
    out.WriteSystemAddress(address);
    out.WriteString("abc");
    const uint8_t expected[] = {1, 2, 3, 4, 0x80, 0xFF, 0xFF, 0xFE, 0x12, 0x34, 0, 3, 'a', 'b', 'c'};
    ASSERT_EQ(sizeof(expected), out.GetNumberOfBytesUsed());
    EXPECT_EQ(0, memcmp(expected, out.GetData(), sizeof(expected)));

    RakNet::BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    uint32_t value = 0;
    RakNet::SystemAddress read;
    std::string text;
    EXPECT_TRUE(in.ReadU32(value) && in.ReadSystemAddress(read) && in.ReadString(text));
    EXPECT_EQ(0x01020304u, value);
    EXPECT_EQ(address, read);
    EXPECT_EQ("abc", text);
    // The variable only lends a byte to read into; its number has been checked already.
    EXPECT_FALSE(in.ReadU8(*reinterpret_cast<uint8_t*>(&value)));
    EXPECT_TRUE(in.IsOverrun());

    // A string whose length passes the end reads nothing.
    const uint8_t cut[] = {0, 9, 'a'};
    RakNet::BitStream truncated(cut, sizeof(cut));
    EXPECT_FALSE(truncated.ReadString(text));
    // The text still holds the earlier result, so a refused read leaves its target alone.
    EXPECT_EQ("abc", text);
}

TEST(TableSerializerTest, ATableRoundTripsAndEveryCutOrOversizedEncodingIsRefused)
{
    RakNet::DataTable table;
    table.AddColumn("Number", RakNet::kNumericColumn);
    table.AddColumn("Text", RakNet::kStringColumn);
    table.AddColumn("Bytes", RakNet::kBinaryColumn);
    RakNet::TableRow& row = table.AddRow(7);
    row.cells[0].Set(2.5);
    row.cells[1].Set("name");
    // The size is passed because the bytes begin with a zero, where a C string would end.
    row.cells[2].Set("\0\1\2", 3);
    table.AddRow(8);

    RakNet::BitStream out;
    RakNet::TableSerializer::SerializeTable(table, out);
    RakNet::BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    RakNet::DataTable copy;
    ASSERT_TRUE(RakNet::TableSerializer::DeserializeTable(in, copy));
    ASSERT_EQ(3u, copy.GetColumns().size());
    EXPECT_EQ("Bytes", copy.GetColumns()[2].name);
    ASSERT_EQ(2u, copy.GetRows().size());
    EXPECT_EQ(7u, copy.GetRows()[0].rowID);
    EXPECT_EQ(2.5, copy.GetRows()[0].cells[0].i);
    EXPECT_EQ("name", copy.GetRows()[0].cells[1].c);
    EXPECT_EQ(std::string("\0\1\2", 3), copy.GetRows()[0].cells[2].c);
    // A binary cell also carries its byte count in the numeric field, here 3.
    EXPECT_EQ(3.0, copy.GetRows()[0].cells[2].i);
    // The second row was given no values, so each of its cells travels as the empty flag alone.
    EXPECT_TRUE(copy.GetRows()[1].cells[1].isEmpty);

    // Every shorter prefix, each in a buffer of exactly its size.
    for (size_t length = 0; length < out.GetNumberOfBytesUsed(); ++length) {
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[length + 1]);
        memcpy(bytes.get(), out.GetData(), length);
        RakNet::BitStream cut(bytes.get(), length);
        RakNet::DataTable partial;
        // The longest prefix lacks only the empty flag of the last cell, so it passes both count
        // checks and fails inside the second row.
        EXPECT_FALSE(RakNet::TableSerializer::DeserializeTable(cut, partial)) << length;
        EXPECT_TRUE(partial.GetRows().empty() && partial.GetColumns().empty());
    }
    // Counts no remaining bytes could hold.
    const uint8_t huge[] = {0, 1, 0, 1, 'x', 0, 0xFF, 0xFF, 0xFF, 0xFF};
    // One valid column is followed by a row count of 4294967295 and no further bytes; at 5 bytes a
    // row the count is refused before a row is added.
    RakNet::BitStream oversized(huge, sizeof(huge));
    EXPECT_FALSE(RakNet::TableSerializer::DeserializeTable(oversized, copy));
    const uint8_t badType[] = {0, 1, 0, 1, 'x', 9, 0, 0, 0, 0};
    // The rest of this encoding is well formed, with a row count of zero, so the type byte 9 alone
    // causes the refusal.
    RakNet::BitStream unknown(badType, sizeof(badType));
    EXPECT_FALSE(RakNet::TableSerializer::DeserializeTable(unknown, copy));
}

}  // namespace
