// The first byte of the messages the kit makes itself or that its plugins send.
#pragma once

#include <cstdint>

namespace RakNet {

enum MessageIdentifier : uint8_t {
    /// A connection this peer asked for was accepted.
    kConnectionRequestAccepted = 14,
    /// Every connection attempt went unanswered.
    kConnectionAttemptFailed = 15,
    /// The remote peer still counts this peer as connected.
    kAlreadyConnected = 16,
    /// A remote peer connected to this one.
    kNewIncomingConnection = 17,
    /// The remote peer refused the connection for want of a free slot.
    kNoFreeIncomingConnections = 18,
    /// The remote peer closed the connection with a notice.
    kDisconnectionNotification = 19,
    /// Nothing was heard from the remote peer within the time-out.
    kConnectionLost = 20,
    /// The remote peer refused the password.
    kInvalidPassword = 21,
    /// The remote peer has this peer's address on its ban list.
    kConnectionBanned = 22,
    /// Requests of the lightweight-database client.
    kDatabaseQueryRequest = 75,
    kDatabaseUpdateRow = 76,
    kDatabaseRemoveRow = 77,
    /// Replies of a lightweight database.
    kDatabaseQueryReply = 78,
    kDatabaseUnknownTable = 79,
    kDatabaseIncorrectPassword = 80,
};

}  // namespace RakNet
