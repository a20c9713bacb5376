// Achievements and their descriptions over the stand-in's stores.
#include "Platform/GameKit/GKAchievement.h"

#include "Platform/UIKit/UIImage.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
// Keeps achievement progress and descriptions in two named stores and answers requests through
// completions. Each request is queued with RunCompletion, first checks whether its operation is
// set to fail, and then reads or writes a store before calling the completion with a result or an
// error. Progress is one text entry per achievement, while a description is spread over several
// entries keyed by identifier and field. Loading achievements joins the two stores, because the
// hidden flag lives with the descriptions.
const char kAchievements[] = "Achievements";
const char kDescriptions[] = "AchievementDescriptions";

// Reads what FormatProgress wrote: the first strtod stops at the space and the second continues
// from there. "50 12.500" gives percent 50 and date 12.5; empty text gives 0 for both.
void ParseProgress(const std::string& text, double& percent, double& date)
{
    char* end = nullptr;
    percent = std::strtod(text.c_str(), &end);
    date = end != nullptr ? std::strtod(end, nullptr) : 0.0;
}

std::string FormatProgress(double percent, double date)
{
    char text[64];
    // Seventeen significant digits let the percent survive the round trip through text exactly, so
    // comparing it with a stored value on a later report is reliable. The date keeps milliseconds
    // only.
    std::snprintf(text, sizeof(text), "%.17g %.3f", percent, date);
    return text;
}

std::string DescriptionField(const PropertyListValue::Dictionary& entries, const std::string& identifier,
                             const char* field)
{
    return GameKitStandIn::GetStoreString(entries, identifier + "|" + field);
}

// Tests for the key before calling at(), which throws on a missing one, so an achievement without
// a hidden entry counts as visible.
bool IsHiddenAchievement(const PropertyListValue::Dictionary& descriptions, const std::string& identifier)
{
    return descriptions.count(identifier + "|hidden") != 0 && descriptions.at(identifier + "|hidden").boolValue();
}
}

GKAchievement::GKAchievement(const std::string& identifier) : m_Identifier(identifier)
{
}

void GKAchievement::loadAchievementsWithCompletionHandler(const std::function<void(AchievementList, GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([completion]() {
        if (GameKitStandIn::IsFailing(GameKitStandIn::kLoadAchievements)) {
            // On failure the list is a null pointer, whereas a successful load with nothing stored
            // passes a list that is empty but not null. Callers must look at the error or the
            // pointer before using the list.
            completion(AchievementList(), MakeGKError(GKErrorCommunicationsFailure, "The achievements could not be loaded."));
            return;
        }
        PropertyListValue::Dictionary stored = GameKitStandIn::ReadStore(kAchievements);
        PropertyListValue::Dictionary descriptions = GameKitStandIn::ReadStore(kDescriptions);
        AchievementList result = std::make_shared<std::vector<std::shared_ptr<GKAchievement>>>();
        for (const auto& entry : stored) {
            std::shared_ptr<GKAchievement> achievement = std::make_shared<GKAchievement>(entry.first);
            ParseProgress(entry.second.stringValue(), achievement->m_PercentComplete, achievement->m_LastReportedDate);
            achievement->m_Hidden = IsHiddenAchievement(descriptions, entry.first);
            result->push_back(achievement);
        }
        completion(result, GKErrorPtr());
    });
}

void GKAchievement::reportAchievementWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion)
{
    // The values are copied here so that the queued work does not touch this object, which may be
    // changed or destroyed before the work runs. The date is set on the object at once, so it
    // moves forward even if the report later fails.
    std::string identifier = m_Identifier;
    double percent = m_PercentComplete;
    m_LastReportedDate = GameKitStandIn::Now();
    double date = m_LastReportedDate;
    GameKitStandIn::RunCompletion([identifier, percent, date, completion]() {
        if (GameKitStandIn::IsFailing(GameKitStandIn::kReportAchievement) || identifier.empty()) {
            completion(MakeGKError(GKErrorCommunicationsFailure, "The achievement could not be reported."));
            return;
        }
        // The stored percent is read and replaced inside one UpdateStore call.
        bool written = GameKitStandIn::UpdateStore(kAchievements, [&](PropertyListValue::Dictionary& entries) {
            double storedPercent = 0.0, storedDate = 0.0;
            if (entries.count(identifier) != 0)
                ParseProgress(entries[identifier].stringValue(), storedPercent, storedDate);
            // Keeps the higher percent but always takes the new date: with 80 stored, a report of
            // 50 leaves 80 under the later date. The object's own percent stays 50 until
            // achievements are loaded again as new objects.
            entries[identifier] = PropertyListValue::String(FormatProgress(percent > storedPercent ? percent : storedPercent, date));
        });
        completion(written ? GKErrorPtr() : MakeGKError(GKErrorUnknown, "The achievement could not be stored."));
    });
}

void GKAchievement::resetAchievementsWithCompletionHandler(const std::function<void(GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([completion]() {
        if (GameKitStandIn::IsFailing(GameKitStandIn::kResetAchievements)) {
            completion(MakeGKError(GKErrorCommunicationsFailure, "The achievements could not be reset."));
            return;
        }
        // Replaces the whole store with an empty dictionary. Descriptions are in the other store
        // and remain, and GKAchievement objects already loaded keep their old percent.
        bool written = GameKitStandIn::WriteStore(kAchievements, PropertyListValue::Dictionary());
        completion(written ? GKErrorPtr() : MakeGKError(GKErrorUnknown, "The achievements could not be stored."));
    });
}

void GKAchievementDescription::loadAchievementDescriptionsWithCompletionHandler(
    const std::function<void(DescriptionList, GKErrorPtr)>& completion)
{
    GameKitStandIn::RunCompletion([completion]() {
        if (GameKitStandIn::IsFailing(GameKitStandIn::kLoadAchievementDescriptions)) {
            completion(DescriptionList(),
                       MakeGKError(GKErrorCommunicationsFailure, "The achievement descriptions could not be loaded."));
            return;
        }
        PropertyListValue::Dictionary entries = GameKitStandIn::ReadStore(kDescriptions);
        // Several entries belong to one achievement, so the set reduces them to one identifier
        // each and also provides the sorted order of the result.
        std::set<std::string> identifiers;
        for (const auto& entry : entries) {
            // Splits at the last bar because the field name comes last, so an identifier may
            // itself contain bars: "a|b|title" gives "a|b". Keys with no bar, or with nothing
            // before it, are skipped.
            size_t bar = entry.first.rfind('|');
            if (bar != std::string::npos && bar > 0)
                identifiers.insert(entry.first.substr(0, bar));
        }
        DescriptionList result = std::make_shared<std::vector<std::shared_ptr<GKAchievementDescription>>>();
        for (const std::string& identifier : identifiers) {
            std::shared_ptr<GKAchievementDescription> description = std::make_shared<GKAchievementDescription>();
            description->identifier = identifier;
            description->title = DescriptionField(entries, identifier, "title");
            description->achievedDescription = DescriptionField(entries, identifier, "achieved");
            description->unachievedDescription = DescriptionField(entries, identifier, "unachieved");
            description->hidden = IsHiddenAchievement(entries, identifier);
            // Missing points count as 0, so one description entry of any kind is enough for the
            // achievement to be listed.
            PropertyListValue::Dictionary::const_iterator points = entries.find(identifier + "|points");
            description->maximumPoints = points != entries.end() ? points->second.intValue() : 0;
            result->push_back(description);
        }
        completion(result, GKErrorPtr());
    });
}

void GKAchievementDescription::loadImageWithCompletionHandler(
    const std::function<void(std::shared_ptr<UIImage>, GKErrorPtr)>& completion) const
{
    // The path is worked out before queuing, so the work holds only a string and does not depend
    // on this description staying alive.
    std::string path = GameKitStandIn::GetItemPath("AchievementImages", identifier, ".png");
    GameKitStandIn::RunCompletion([path, completion]() {
        std::shared_ptr<UIImage> image;
        if (!path.empty() && !GameKitStandIn::IsFailing(GameKitStandIn::kLoadAchievementImage))
            image = UIImage::imageWithContentsOfFile(path);
        // An empty path, a simulated failure and an image that yields null all end here, so the
        // completion gets either an image or an error, never both.
        if (image == nullptr) {
            completion(image, MakeGKError(GKErrorCommunicationsFailure, "The achievement image is not available."));
            return;
        }
        completion(image, GKErrorPtr());
    });
}
