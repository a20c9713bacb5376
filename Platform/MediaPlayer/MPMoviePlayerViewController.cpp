/*
 * Shows a movie through a view that holds the player's view, and starts playback on appearance. A
 * process-wide counter lets creations be refused, one per count.
 */
#include "Platform/MediaPlayer/MPMoviePlayerViewController.h"

#include "Platform/UIKit/UIApplication.h"

namespace {
int s_CreationFailures = 0;
}

MPMoviePlayerViewController::MPMoviePlayerViewController(const std::string& contentURL)
    : m_View(new MPFillingView()), m_MoviePlayer(MPMoviePlayerController::Create(contentURL))
{
    setView(m_View.get());
    if (m_MoviePlayer)
        m_View->addSubview(m_MoviePlayer->view());
}

MPMoviePlayerViewController::~MPMoviePlayerViewController()
{
    // The base was given a raw pointer, and m_View dies before the base does, so it is cleared
    // first.
    setView(nullptr);
}

void MPMoviePlayerViewController::viewDidAppear(bool animated)
{
    if (!m_MoviePlayer)
        return;
    m_MoviePlayer->play();
    UIApplication* application = UIApplication::sharedApplication();
    if (application != nullptr && m_MoviePlayer->controlStyle() != MPMovieControlStyleNone)
        application->setStatusBarHidden(false);
}

void MPMoviePlayerViewController::SimulateCreationFailures(int count)
{
    // Negative counts become 0: the consumer tests only for equality with zero, so -1 would keep
    // refusing.
    s_CreationFailures = count > 0 ? count : 0;
}

bool MPMoviePlayerViewController::ConsumeSimulatedCreationFailure()
{
    if (s_CreationFailures == 0)
        return false;
    --s_CreationFailures;
    return true;
}
