// Players of the local game service: any player by ID, and the local player who signs in,
// has friends and photos. Players are read from the service's stores; every request
// completes on another thread (GameKitStandIn). Any thread.
#pragma once

#include "Platform/GameKit/GameKitStandIn.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UIImage;

enum GKPhotoSize { GKPhotoSizeSmall = 0, GKPhotoSizeNormal = 1 };

class GKPlayer {
public:
    typedef std::shared_ptr<std::vector<std::shared_ptr<GKPlayer>>> PlayerList;
    typedef std::shared_ptr<std::vector<std::string>> IdentifierList;

    GKPlayer(const std::string& playerID, const std::string& alias, bool isFriend);
    virtual ~GKPlayer() {}

    std::string playerID() const;
    std::string alias() const;
    bool isFriend() const { return m_IsFriend; }

    /// The players of the IDs the service knows, in the order asked; null with an error.
    static void loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                          const std::function<void(PlayerList, GKErrorPtr)>& completion);
    /// The player's photo ("GameKit/Photos/<player ID>.png"); no photo is an error of code 3.
    void loadPhotoForSize(int size, const std::function<void(std::shared_ptr<UIImage>, GKErrorPtr)>& completion) const;

protected:
    void SetIdentity(const std::string& playerID, const std::string& alias);

private:
    mutable std::mutex m_Lock;
    std::string m_PlayerID;
    std::string m_Alias;
    bool m_IsFriend;
};

class GKLocalPlayer : public GKPlayer {
public:
    static GKLocalPlayer* localPlayer();

    bool isAuthenticated() const { return m_Authenticated; }
    bool isUnderage() const { return m_Underage; }

    /// Signs in as the player of the "LocalPlayer" store (alias and ID are empty until then).
    void authenticateWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion);
    /// The IDs of the local player's friends; null with an error.
    void loadFriendsWithCompletionHandler(const std::function<void(IdentifierList, GKErrorPtr)>& completion);

    /// Tests: signed out, no identity.
    void SignOut();

private:
    GKLocalPlayer();

    std::atomic<bool> m_Authenticated{false};
    std::atomic<bool> m_Underage{false};
};
