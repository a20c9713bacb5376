/*
 * Keeps one session for the whole process, created on first use; setActive just stores the flag
 * and reports success, and route changes go through the default notification center.
 */
#include "Platform/AVFoundation/AVAudioSession.h"

#include "Platform/Foundation/NSNotificationCenter.h"

const char* const AVAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

AVAudioSession& AVAudioSession::sharedInstance()
{
    static AVAudioSession session;
    return session;
}

bool AVAudioSession::setActive(bool active)
{
    m_Active = active;
    return true;
}

void AVAudioSession::SimulateRouteChange()
{
    NSNotificationCenter::defaultCenter().postNotification(AVAudioSessionRouteChangeNotification, this);
}
