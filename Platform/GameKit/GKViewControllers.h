// The game service's achievement and leaderboard screens. Nothing is drawn here: presenting
// one records it as the screen on show, and the user closing it (Close, from a test or an
// input script) tells its delegate. Main thread only.
#pragma once

#include "Platform/UIKit/UIViewController.h"

#include <string>

class GKGameCenterViewController;

class GKViewControllerDelegate {
public:
    virtual ~GKViewControllerDelegate() {}
    virtual void viewControllerDidFinish(GKGameCenterViewController* controller) = 0;
};

class GKGameCenterViewController : public UIViewController {
public:
    ~GKGameCenterViewController() override;

    GKViewControllerDelegate* delegate() const { return m_Delegate; }
    void setDelegate(GKViewControllerDelegate* delegate) { m_Delegate = delegate; }

    /// Shows the screen modally over the presenter's view.
    void presentFrom(UIViewController* presenter, bool animated);
    /// Takes the screen away again.
    static void dismissFrom(UIViewController* presenter, bool animated);
    /// The screen on show, or null.
    static GKGameCenterViewController* GetPresented();
    UIViewController* GetPresenter() const { return m_Presenter; }

    /// The user closes the screen: the delegate is told.
    void Close();

private:
    GKViewControllerDelegate* m_Delegate = nullptr;
    UIViewController* m_Presenter = nullptr;
};

class GKAchievementViewController : public GKGameCenterViewController {};

class GKLeaderboardViewController : public GKGameCenterViewController {
public:
    /// Empty: the service's default leaderboard.
    std::string category;
    /// -1: the service's default.
    int timeScope = -1;
};
