// Players and the local player of the game-service stand-in.
#include "Platform/GameKit/GKPlayer.h"

#include "Platform/UIKit/UIImage.h"

namespace GameKitStandIn {
// GameKitStandIn.cpp only declares this function and calls it from Reset, so the service code
// needs nothing of the player classes.
void ResetLocalPlayer()
{
    GKLocalPlayer::localPlayer()->SignOut();
}
}

namespace {
// Splits at commas and drops empty pieces: "G:1,,G:2," gives "G:1" and "G:2", and an empty text
// gives an empty list. Spaces are kept as part of an ID.
std::vector<std::string> SplitIdentifiers(const std::string& text)
{
    std::vector<std::string> identifiers;
    size_t start = 0;
    // start may equal the size after a trailing comma; that last piece is empty and is skipped.
    // The step past the end then ends the loop: for "a,b" start goes 0, 2, 4.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            identifiers.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return identifiers;
}
}

GKPlayer::GKPlayer(const std::string& playerID, const std::string& alias, bool isFriend)
    : m_PlayerID(playerID), m_Alias(alias), m_IsFriend(isFriend)
{
}

std::string GKPlayer::playerID() const
{
    // The lock and the returned copy matter for the local player, whose identity is replaced on a
    // completion thread while others may read it.
    std::lock_guard<std::mutex> locker(m_Lock);
    return m_PlayerID;
}

std::string GKPlayer::alias() const
{
    std::lock_guard<std::mutex> locker(m_Lock);
    return m_Alias;
}

void GKPlayer::SetIdentity(const std::string& playerID, const std::string& alias)
{
    std::lock_guard<std::mutex> locker(m_Lock);
    m_PlayerID = playerID;
    m_Alias = alias;
}

// Unknown IDs are skipped, so the result can be shorter than the request: match players by
// playerID(), not by index. An ID asked for twice gives two separate objects.
void GKPlayer::loadPlayersForIdentifiers(const std::vector<std::string>& identifiers,
                                         const std::function<void(PlayerList, GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([identifiers, completion]() {
        if (GameKitStandIn::IsFailing(GameKitStandIn::kLoadPlayers)) {
            completion(PlayerList(), MakeGKError(GKErrorCommunicationsFailure, "The players could not be loaded."));
            return;
        }
        PropertyListValue::Dictionary players = GameKitStandIn::ReadStore("Players");
        // The friends come from the store, not from the signed-in player, so isFriend is filled in
        // even before sign-in.
        std::vector<std::string> friends =
            SplitIdentifiers(GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("LocalPlayer"), "friends"));
        PlayerList result = std::make_shared<std::vector<std::shared_ptr<GKPlayer>>>();
        for (const std::string& identifier : identifiers) {
            PropertyListValue::Dictionary::const_iterator found = players.find(identifier);
            if (found == players.end())
                continue;
            bool isFriend = false;
            for (const std::string& friendID : friends)
                isFriend = isFriend || friendID == identifier;
            result->push_back(std::make_shared<GKPlayer>(identifier, found->second.stringValue(), isFriend));
        }
        completion(result, GKErrorPtr());
    });
}

void GKPlayer::loadPhotoForSize(int size, const std::function<void(std::shared_ptr<UIImage>, GKErrorPtr)>& completion) const
{
    // The path is built on the calling thread, so the completion doesn't touch this player, which
    // may be gone by then.
    std::string path = GameKitStandIn::GetItemPath("Photos", playerID(), ".png");
    GameKitStandIn::RunCompletion([path, completion]() {
        std::shared_ptr<UIImage> photo;
        // The path is empty when the ID is no valid file name, as with the empty ID of a
        // signed-out player. That case, a switched failure and a file that gives no image all end
        // in the same error.
        if (!path.empty() && !GameKitStandIn::IsFailing(GameKitStandIn::kLoadPhoto))
            photo = UIImage::imageWithContentsOfFile(path);
        if (photo == nullptr) {
            completion(photo, MakeGKError(GKErrorCommunicationsFailure, "The requested photo is not available."));
            return;
        }
        completion(photo, GKErrorPtr());
    });
}

GKLocalPlayer::GKLocalPlayer() : GKPlayer(std::string(), std::string(), false)
{
}

GKLocalPlayer* GKLocalPlayer::localPlayer()
{
    // Never deleted, so the this pointer held by the completions below stays valid however late
    // they run.
    static GKLocalPlayer* s_LocalPlayer = new GKLocalPlayer();
    return s_LocalPlayer;
}

void GKLocalPlayer::authenticateWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([this, completion]() {
        PropertyListValue::Dictionary entries = GameKitStandIn::ReadStore("LocalPlayer");
        std::string playerID = GameKitStandIn::GetStoreString(entries, "playerID");
        // A failed attempt returns before anything is changed: a player who was already signed in
        // stays signed in.
        if (GameKitStandIn::IsFailing(GameKitStandIn::kAuthenticate) || playerID.empty()) {
            completion(MakeGKError(GKErrorNotAuthenticated, "The local player could not be authenticated."));
            return;
        }
        SetIdentity(playerID, GameKitStandIn::GetStoreString(entries, "alias"));
        // entries is this call's own copy, so a key that the lookup adds when missing does not
        // reach the store.
        m_Underage = entries["underage"].boolValue();
        // Set last, so that code which sees the player become authenticated finds the ID, alias
        // and underage flag already in place.
        m_Authenticated = true;
        completion(GKErrorPtr());
    });
}

void GKLocalPlayer::loadFriendsWithCompletionHandler(const std::function<void(IdentifierList, GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([this, completion]() {
        // Sign-in is checked when the thread runs, not when the call is made. Requests run on
        // separate threads in no fixed order, so wait for the sign-in's completion before asking
        // for friends. Not being signed in gives the same error as a switched failure.
        if (!m_Authenticated || GameKitStandIn::IsFailing(GameKitStandIn::kLoadFriends)) {
            completion(IdentifierList(), MakeGKError(GKErrorCommunicationsFailure, "The friends could not be loaded."));
            return;
        }
        std::string friends = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("LocalPlayer"), "friends");
        // A player without friends gets an empty list; null is kept for errors.
        completion(std::make_shared<std::vector<std::string>>(SplitIdentifiers(friends)), GKErrorPtr());
    });
}

void GKLocalPlayer::SignOut()
{
    m_Authenticated = false;
    m_Underage = false;
    SetIdentity(std::string(), std::string());
}
