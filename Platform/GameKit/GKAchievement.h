// Achievements of the game-service stand-in: the local player's progress ("Achievements"
// store: identifier -> "percent date") and the game's descriptions ("AchievementDescriptions"
// store, images in "GameKit/AchievementImages"). Requests complete on another thread. An
// achievement object is changed by one thread at a time (its owner's).
#pragma once

#include "Platform/GameKit/GameKitStandIn.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UIImage;

class GKAchievement {
public:
    typedef std::shared_ptr<std::vector<std::shared_ptr<GKAchievement>>> AchievementList;

    explicit GKAchievement(const std::string& identifier);

    const std::string& identifier() const { return m_Identifier; }
    double percentComplete() const { return m_PercentComplete; }
    void setPercentComplete(double percent) { m_PercentComplete = percent; }
    bool isCompleted() const { return m_PercentComplete >= 100.0; }
    bool isHidden() const { return m_Hidden; }
    /// Seconds since 1970; 0 when never reported.
    double lastReportedDate() const { return m_LastReportedDate; }
    bool showsCompletionBanner() const { return m_ShowsCompletionBanner; }
    void setShowsCompletionBanner(bool shows) { m_ShowsCompletionBanner = shows; }

    static void loadAchievementsWithCompletionHandler(const std::function<void(AchievementList, GKErrorPtr)>& completion);
    /// Stores the progress (never lowering what is stored) and the date.
    void reportAchievementWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion);
    static void resetAchievementsWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion);

private:
    std::string m_Identifier;
    double m_PercentComplete = 0.0;
    double m_LastReportedDate = 0.0;
    bool m_Hidden = false;
    bool m_ShowsCompletionBanner = false;
};

class GKAchievementDescription {
public:
    typedef std::shared_ptr<std::vector<std::shared_ptr<GKAchievementDescription>>> DescriptionList;

    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;

    /// In identifier order.
    static void loadAchievementDescriptionsWithCompletionHandler(
        const std::function<void(DescriptionList, GKErrorPtr)>& completion);
    void loadImageWithCompletionHandler(const std::function<void(std::shared_ptr<UIImage>, GKErrorPtr)>& completion) const;
};
