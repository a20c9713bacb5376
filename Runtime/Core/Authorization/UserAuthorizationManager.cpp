// The user-authorization state machine: idle, pending until the dialog replies, idle again.
#include "Runtime/Core/Authorization/UserAuthorizationManager.h"

#include "Runtime/Core/Log/LogAssert.h"

UserAuthorizationManager& GetUserAuthorizationManager()
{
    // Constructed on the first call, and the same instance is returned from then on.
    static UserAuthorizationManager manager;
    return manager;
}

void* UserAuthorizationManager::RequestUserAuthorization(int modes)
{
    if (m_Host == nullptr)
        return nullptr;
    if (IsRequestPending())
    {
        ErrorString("A RequestUserAuthorization is already pending.");
        return m_Host->CreateErrorOperation();
    }
    // Asking for 0 modes also ends here, since no bit is missing. A request that goes further thus
    // has a nonzero mask, which IsRequestPending relies on.
    if (HasUserAuthorization(modes))
        return m_Host->CreateErrorOperation();
    // Set before the operation is created, because the operation counts as done while no request
    // is pending.
    m_RequestedModes = modes;
    m_PendingOperation = m_Host->CreatePendingOperation();
    // The creation reference goes to the caller; this second one is the manager's, returned on
    // reply or detach.
    if (m_PendingOperation != nullptr)
        m_Host->RetainOperation(m_PendingOperation);
    return m_PendingOperation;
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted)
{
    if (granted)
        m_GrantedModes |= m_RequestedModes;
    // Cleared before the completion runs, so the operation reads as done and a callback may start
    // a new request.
    m_RequestedModes = 0;
    if (m_PendingOperation != nullptr && m_Host != nullptr)
    {
        // The member is emptied first, so an operation stored by that callback survives; releasing
        // last keeps this one alive throughout its completion.
        void* operation = m_PendingOperation;
        m_PendingOperation = nullptr;
        m_Host->InvokeCompletion(operation);
        m_Host->ReleaseOperation(operation);
    }
}

void* UserAuthorizationManager::UpdateDialog()
{
    if (m_Host == nullptr)
        return nullptr;
    if (!IsRequestPending())
    {
        if (m_Dialog != 0 && m_Host->DialogExists(m_Dialog))
            m_Host->DestroyDialog(m_Dialog);
        m_Dialog = 0;
        return nullptr;
    }
    // Also replaces a dialog that was destroyed elsewhere while the request still waits.
    if (m_Dialog == 0 || !m_Host->DialogExists(m_Dialog))
        m_Dialog = m_Host->CreateDialog();
    return m_Dialog != 0 ? m_Host->GetDialogScript(m_Dialog) : nullptr;
}

bool UserAuthorizationManager::IsDialogAnswering() const
{
    return m_Host != nullptr && IsRequestPending() && m_Dialog != 0 && m_Host->IsDialogHandlingEvent(m_Dialog);
}

void UserAuthorizationManager::DetachHost()
{
    if (m_PendingOperation != nullptr && m_Host != nullptr)
        m_Host->ReleaseOperation(m_PendingOperation);
    m_PendingOperation = nullptr;
    m_RequestedModes = 0;
    m_Dialog = 0;
    m_Host = nullptr;
}

void UserAuthorizationManager::ResetForTests()
{
    *this = UserAuthorizationManager();
}
