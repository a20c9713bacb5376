// Camera and microphone permissions for scripts: the granted modes, one pending request with
// its asynchronous operation, and the dialog object shown while a request waits for the user.
// Operations and the dialog belong to higher layers (the player's asynchronous operations and
// the object model's game objects): they are reached through a host those layers install.
// Main thread only.
#pragma once

#include <cstdint>

enum UserAuthorizationMode {
    kUserAuthorizationWebCam = 1,
    kUserAuthorizationMicrophone = 2
};

/// What the manager needs of the layers above it. Operations are opaque here.
class UserAuthorizationHost {
public:
    virtual ~UserAuthorizationHost() = default;
    /// A new operation, reference count 1, that is done when `IsRequestPending` answers false.
    virtual void* CreatePendingOperation() = 0;
    /// A new operation, reference count 1, done at once.
    virtual void* CreateErrorOperation() = 0;
    virtual void RetainOperation(void* operation) = 0;
    virtual void ReleaseOperation(void* operation) = 0;
    /// Runs the operation's completion notification.
    virtual void InvokeCompletion(void* operation) = 0;

    /// Creates the hidden dialog game object (a Transform and the "UserAuthorizationDialog"
    /// script); its instance ID, 0 when it could not be made.
    virtual int32_t CreateDialog() = 0;
    /// Whether the object still exists.
    virtual bool DialogExists(int32_t instanceID) = 0;
    /// Destroys it under the engine's immediate-destruction rules.
    virtual void DestroyDialog(int32_t instanceID) = 0;
    /// The dialog's first script component (class 114), or null.
    virtual void* GetDialogScript(int32_t instanceID) = 0;
    /// Whether that script is handling a GUI event right now.
    virtual bool IsDialogHandlingEvent(int32_t instanceID) = 0;
};

class UserAuthorizationManager {
public:
    UserAuthorizationManager() = default;

    /// A new operation for the caller: done at once when a request is already pending (an
    /// error is reported) or every mode is granted already; otherwise the pending one, of which
    /// the manager keeps a reference.
    void* RequestUserAuthorization(int modes);
    /// Adds the requested modes when granted, clears the request and completes its operation.
    void ReplyToUserAuthorizationRequest(bool granted);
    /// Every bit of `modes` is granted.
    bool HasUserAuthorization(int modes) const { return (m_GrantedModes & modes) == modes; }
    int GetUserAuthorizationRequestMode() const { return m_RequestedModes; }
    bool IsRequestPending() const { return m_RequestedModes != 0; }
    /// Destroys the dialog when nothing is pending, creates it when a request waits; the
    /// dialog's script component, or null.
    void* UpdateDialog();

    /// Whether the dialog of the pending request is handling a GUI event: a reply is the user's
    /// answer only then.
    bool IsDialogAnswering() const;

    void SetHost(UserAuthorizationHost* host) { m_Host = host; }
    /// Shut-down: the pending operation's reference goes back without a completion, the request
    /// and the dialog (destroyed with the scene) are forgotten and the host is dropped; the
    /// granted modes stay.
    void DetachHost();
    /// Tests only: back to the start-up state.
    void ResetForTests();

private:
    int32_t m_GrantedModes = kUserAuthorizationWebCam | kUserAuthorizationMicrophone;
    int32_t m_RequestedModes = 0;
    void* m_PendingOperation = nullptr;
    int32_t m_Dialog = 0;
    UserAuthorizationHost* m_Host = nullptr;
};

UserAuthorizationManager& GetUserAuthorizationManager();
