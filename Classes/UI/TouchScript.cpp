// Parsing of touch scripts and their delivery as touch events of the engine view.
#include "Classes/UI/TouchScript.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Startup/CommandLine.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Player/PlayerLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
// Plays touch scripts, and a mouse, as touch events of the engine view. Text is parsed into
// entries, and DeliverFrame applies those that are due in script order. Apply updates a finger's
// state and records the change; Dispatch turns the recorded changes into one event, calls the
// view's handlers and retires the touches that ended. Retired touches live on for a few deliveries
// before they are deleted. The mouse and Reset take the same path through Apply and Dispatch.
const double kMultiTapSeconds = 0.5;
const float kMultiTapDistance = 20.0f;
// Counted in calls of DeliverFrame: a touch retired during delivery 10 is deleted at the start of
// delivery 13.
const unsigned kRetiredFrames = 3;
// Cannot clash with a script's finger, since ParseLine rejects negative numbers.
const int kMouseFinger = -1;

// A word ending in "s" is a time in seconds, any other a frame number: "1.5s" is time 1.5 and "90"
// is frame 90.
bool ParseWhen(const std::string& word, TouchScriptEntry& entry)
{
    char* end = nullptr;
    if (!word.empty() && word.back() == 's') {
        std::string number = word.substr(0, word.size() - 1);
        double time = std::strtod(number.c_str(), &end);
        // strtod also reads "nan" and "inf". The negated comparison turns away NaN as well as
        // negative times, and isfinite turns away infinity.
        if (number.empty() || *end != '\0' || !(time >= 0.0) || !std::isfinite(time))
            return false;
        entry.byTime = true;
        entry.time = time;
        return true;
    }
    // strtoul would take leading blanks and signs and wrap "-1" to a huge number, so the first
    // character must be a digit.
    if (word.empty() || word[0] < '0' || word[0] > '9')
        return false;
    unsigned long frame = std::strtoul(word.c_str(), &end, 10);
    if (*end != '\0' || frame > 0xFFFFFFFFul)
        return false;
    entry.frame = static_cast<unsigned>(frame);
    return true;
}

bool ParsePhase(const std::string& word, int& phase)
{
    // The order must match UITouchPhase, because Apply casts the index to that type. A script may
    // give the name or the index: "ended" and "3" are the same.
    static const char* const kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (int i = 0; i < 5; ++i) {
        if (word == kNames[i] || word == std::to_string(i)) {
            phase = i;
            return true;
        }
    }
    return false;
}

bool ParseFloat(std::istringstream& in, float& value)
{
    std::string word;
    if (!(in >> word))
        return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    // The whole word must be a number: "3px" fails because parsing stops before its end, and a
    // value too large for a float fails as infinite.
    return end != word.c_str() && *end == '\0' && std::isfinite(value);
}

// Reads one of three forms after the time or frame: "accel x y z", "alert index", or "finger phase
// x y" with an optional tap count. "120 0 began 100 200 2" puts finger 0 down at (100, 200) in
// frame 120 as a double tap. Surplus words make the line malformed. On failure the entry may be
// half filled, so the caller must drop it.
bool ParseLine(const std::string& line, TouchScriptEntry& entry)
{
    std::istringstream in(line);
    std::string when, what, extra;
    if (!(in >> when >> what) || !ParseWhen(when, entry))
        return false;
    if (what == "accel") {
        entry.kind = TouchScriptEntry::kAcceleration;
        return ParseFloat(in, entry.x) && ParseFloat(in, entry.y) && ParseFloat(in, entry.z) && !(in >> extra);
    }
    char* end = nullptr;
    if (what == "alert") {
        entry.kind = TouchScriptEntry::kAlertButton;
        std::string button;
        if (!(in >> button) || in >> extra)
            return false;
        long index = std::strtol(button.c_str(), &end, 10);
        entry.alertButton = static_cast<int>(index);
        // The range is checked on the long, so an index too large for an int is rejected whatever
        // the cast stored.
        return !button.empty() && *end == '\0' && index >= 0 && index <= 1000;
    }
    long finger = std::strtol(what.c_str(), &end, 10);
    if (what.empty() || *end != '\0' || finger < 0 || finger > 1000000)
        return false;
    entry.finger = static_cast<int>(finger);
    std::string phase;
    if (!(in >> phase) || !ParsePhase(phase, entry.phase) || !ParseFloat(in, entry.x) || !ParseFloat(in, entry.y))
        return false;
    std::string taps;
    if (in >> taps) {
        long count = std::strtol(taps.c_str(), &end, 10);
        if (*end != '\0' || count < 1 || count > 1000)
            return false;
        entry.tapCount = static_cast<int>(count);
    }
    return !(in >> extra);
}
}

std::vector<TouchScriptEntry> ParseTouchScript(const std::string& text, const char* name)
{
    std::vector<TouchScriptEntry> entries;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a message is the line's place in the
        // file.
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // The carriage return is in the set so that an empty line with Windows line ends is also
        // skipped.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        TouchScriptEntry entry;
        entry.line = number;
        if (!ParseLine(line, entry)) {
            ErrorString(FormatString("Touch script %s, line %d: malformed entry, skipped", name, number).c_str());
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

TouchSource::~TouchSource()
{
    for (auto& finger : m_Fingers)
        delete finger.second.touch;
    for (auto& retired : m_Retired)
        delete retired.first;
}

TouchSource& TouchSource::Instance()
{
    // Created on first use and never deleted, so its destructor does not run at exit.
    static TouchSource* s_Source = new TouchSource();
    if (!s_Source->m_CommandLineRead) {
        // Set before loading, so a script that fails to load is not tried again on later calls.
        s_Source->m_CommandLineRead = true;
        EngineString path = GetFirstCommandLineArgumentValue("touchScript");
        if (!path.empty())
            s_Source->LoadFile(path.c_str());
    }
    return *s_Source;
}

bool TouchSource::LoadFile(const char* path)
{
    struct stat info;
    // Tested apart because opening a folder as a stream can succeed and fail only on reading.
    if (::stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        ErrorString(FormatString("Touch script %s is a folder, not a file", path).c_str());
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ErrorString(FormatString("Touch script %s cannot be read", path).c_str());
        return false;
    }
    // One byte beyond the bound tells a script that is too long (or endless) from one that fits.
    std::string text(kMaxTouchScriptBytes + 1, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits in the normal case, so only the
    // bad bit means a read error; gcount gives the real length.
    if (file.bad()) {
        ErrorString(FormatString("Touch script %s cannot be read", path).c_str());
        return false;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxTouchScriptBytes) {
        ErrorString(FormatString("Touch script %s is longer than %zu bytes, the most a script may hold; it is not used",
                                 path, kMaxTouchScriptBytes).c_str());
        return false;
    }
    SetEntries(ParseTouchScript(text, path));
    return true;
}

// Restarts playback with the new entries. Fingers that are down stay down; only Reset lifts them.
// With framesBefore 100, player frame 130 is script frame 30.
void TouchSource::SetEntries(const std::vector<TouchScriptEntry>& entries, unsigned framesBefore)
{
    m_Entries = entries;
    m_Next = 0;
    m_FramesBefore = framesBefore;
    m_Frame = 0;
}

// Creates the finger's record on first use. Its last end time lies so far in the past that a first
// tap does not count as a repeat. m_Down and each Change keep pointers to these records, so the
// container must not move them.
TouchSource::Finger& TouchSource::FingerFor(int id)
{
    auto found = m_Fingers.find(id);
    if (found == m_Fingers.end())
        found = m_Fingers.emplace(id, Finger{id, nullptr, -1.0e9, CGPoint{}, 0, false, 0}).first;
    return found->second;
}

// Carries out one entry. A touch entry that is refused leaves the finger, m_Down and the changes
// as they were. An acceleration sample with no motion manager is dropped, yet the entry still
// counts as applied.
TouchSource::ApplyResult TouchSource::Apply(const TouchScriptEntry& entry, OrvelView* view, double now,
                                            std::vector<Change>& changes)
{
    if (entry.kind == TouchScriptEntry::kAcceleration) {
        if (CMMotionManager* manager = CMMotionManager::LastCreated()) {
            CMAccelerometerData sample;
            sample.acceleration.x = entry.x;
            sample.acceleration.y = entry.y;
            sample.acceleration.z = entry.z;
            sample.timestamp = now;
            manager->DeliverAccelerometerSample(&sample);
        }
        return kApplied;
    }
    if (entry.kind == TouchScriptEntry::kAlertButton) {
        // Without such an alert the press is reported by the alert system and nothing happens.
        UIAlertView::PressButtonOfFrontAlert(entry.alertButton);
        return kApplied;
    }
    Finger& finger = FingerFor(entry.finger);
    CGPoint location{entry.x, entry.y};
    if (entry.phase == UITouchPhaseBegan) {
        if (finger.down)
            return kAlreadyDown;
        if (m_Down.size() >= static_cast<size_t>(kMaxTouchSlots))
            return kNoFreeSlot;
        float dx = location.x - finger.lastEndLocation.x, dy = location.y - finger.lastEndLocation.y;
        // A touch continues a multi-tap if it begins soon enough and near enough to the last end:
        // 0.3 s later and 10 points off both ways is 200 against a limit of 400, so the count goes
        // up by one.
        bool nearLast = now - finger.lastEndTime <= kMultiTapSeconds && dx * dx + dy * dy <= kMultiTapDistance * kMultiTapDistance;
        finger.tapCount = entry.tapCount > 0 ? static_cast<unsigned>(entry.tapCount) : (nearLast ? finger.tapCount + 1 : 1);
        // Replaces the finger's pointer, so an earlier touch must have been retired by Dispatch
        // already; DeliverFrame sees to that by sending the event before a finger's second change.
        finger.touch = new UITouch(view, location, now);
        finger.touch->SetTapCount(finger.tapCount);
        finger.down = true;
        m_Down.push_back(&finger);
    } else {
        if (!finger.down)
            return kNotDown;
        finger.touch->Update(static_cast<UITouchPhase>(entry.phase), location, now);
        if (entry.tapCount > 0)
            finger.touch->SetTapCount(static_cast<unsigned>(entry.tapCount));
    }
    changes.push_back(Change{&finger, finger.touch, entry.phase});
    // Marks the finger as changed in the event being collected, which DeliverFrame checks before
    // it applies another entry.
    finger.event = m_Event;
    if (entry.phase == UITouchPhaseEnded || entry.phase == UITouchPhaseCancelled) {
        finger.down = false;
        finger.lastEndTime = now;
        finger.lastEndLocation = location;
        // A finger is in m_Down exactly while its down flag is set, so the search finds it.
        m_Down.erase(std::find(m_Down.begin(), m_Down.end(), &finger));
    }
    return kApplied;
}

// Every touch of an event is a finger down or one that changed in it, and a finger changes once
// per event, so an event holds at most twice the touch slots: the searches below stay short.
void TouchSource::Dispatch(OrvelView* view, std::vector<Change>& changes)
{
    // Counted up even with no changes, so that a finger changed in one frame is not taken for
    // changed in the next frame's event.
    ++m_Event;
    if (changes.empty())
        return;
    UITouchSet all;
    for (const Finger* finger : m_Down)
        all.push_back(finger->touch);
    // A finger that ended has already left m_Down but still belongs to the event, so its touch is
    // added from the changes.
    for (const Change& change : changes) {
        if (std::find(all.begin(), all.end(), change.touch) == all.end())
            all.push_back(change.touch);
    }
    UIEvent event(all);
    // Stationary is not in the list: such an entry updates its touch and makes it part of the
    // event but calls no handler.
    for (int phase : {UITouchPhaseBegan, UITouchPhaseMoved, UITouchPhaseEnded, UITouchPhaseCancelled}) {
        UITouchSet touches;
        for (const Change& change : changes) {
            if (change.phase == phase && std::find(touches.begin(), touches.end(), change.touch) == touches.end())
                touches.push_back(change.touch);
        }
        // Without a view only the handlers are skipped; ended touches are still retired below.
        if (touches.empty() || view == nullptr)
            continue;
        if (phase == UITouchPhaseBegan)
            view->touchesBegan(touches, &event);
        else if (phase == UITouchPhaseMoved)
            view->touchesMoved(touches, &event);
        else if (phase == UITouchPhaseEnded)
            view->touchesEnded(touches, &event);
        else
            view->touchesCancelled(touches, &event);
    }
    for (const Change& change : changes) {
        if (change.phase != UITouchPhaseEnded && change.phase != UITouchPhaseCancelled)
            continue;
        Finger& finger = *change.finger;
        if (finger.touch == change.touch && !finger.down) {
            // Retired only after all handlers have run, since they and the event still use the
            // touch.
            m_Retired.push_back(std::make_pair(finger.touch, m_Deliveries));
            finger.touch = nullptr;
        }
    }
    // DeliverFrame goes on filling the same list, so old changes must not be sent twice.
    changes.clear();
}

void TouchSource::RetireEnded()
{
    // Compacts the list in place: survivors move down to the front and the rest is cut off.
    size_t kept = 0;
    for (size_t i = 0; i < m_Retired.size(); ++i) {
        if (m_Deliveries - m_Retired[i].second >= kRetiredFrames)
            delete m_Retired[i].first;
        else
            m_Retired[kept++] = m_Retired[i];
    }
    m_Retired.resize(kept);
}

void TouchSource::DeliverFrame(OrvelView* view, unsigned frame, double now)
{
    ++m_Deliveries;
    m_Frame = frame > m_FramesBefore ? frame - m_FramesBefore : 0;
    RetireEnded();
    std::vector<Change> changes;
    while (m_Next < m_Entries.size()) {
        const TouchScriptEntry& entry = m_Entries[m_Next];
        // Entries are taken strictly in script order, so one that is not due holds back all behind
        // it. One whose frame has passed is still delivered.
        if (entry.byTime ? entry.time > now : entry.frame > m_Frame)
            break;
        // Advanced before the entry is applied, so a refused entry is not tried again.
        ++m_Next;
        // A finger changes once per event: a second change waits for the next event.
        if (entry.kind == TouchScriptEntry::kTouch && FingerFor(entry.finger).event == m_Event)
            Dispatch(view, changes);
        switch (Apply(entry, view, now, changes)) {
        case kApplied:
            break;
        case kAlreadyDown:
        case kNotDown:
            ErrorString(FormatString("Touch script line %d: finger %d is %s, entry skipped", entry.line, entry.finger,
                                     entry.phase == UITouchPhaseBegan ? "already down" : "not down")
                            .c_str());
            break;
        case kNoFreeSlot:
            ErrorString(FormatString("Touch script line %d: finger %d cannot go down while %d fingers are down, as "
                                     "many as the device's touch slots; entry skipped",
                                     entry.line, entry.finger, kMaxTouchSlots)
                            .c_str());
            break;
        }
    }
    Dispatch(view, changes);
}

// Drives one finger from the button state: pressed gives began, then moved on later calls, and
// release gives ended. Movement with the button up does nothing. If no touch slot was free, the
// finger is still up and the next pressed call tries to begin again.
void TouchSource::DeliverMouse(OrvelView* view, CGPoint location, bool down, double now)
{
    Finger& finger = FingerFor(kMouseFinger);
    TouchScriptEntry entry;
    entry.finger = kMouseFinger;
    entry.x = location.x;
    entry.y = location.y;
    if (down)
        entry.phase = finger.down ? UITouchPhaseMoved : UITouchPhaseBegan;
    else if (finger.down)
        entry.phase = UITouchPhaseEnded;
    else
        return;
    std::vector<Change> changes;
    if (Apply(entry, view, now, changes) == kApplied)
        Dispatch(view, changes);
}

void TouchSource::Reset(OrvelView* view, double now)
{
    std::vector<Change> changes;
    // A copy, because Apply removes each cancelled finger from m_Down during the loop.
    const std::vector<Finger*> down = m_Down;
    for (Finger* finger : down) {
        TouchScriptEntry entry;
        entry.finger = finger->id;
        entry.phase = UITouchPhaseCancelled;
        CGPoint location = finger->touch->locationInView(nullptr);
        entry.x = location.x;
        entry.y = location.y;
        Apply(entry, view, now, changes);
    }
    Dispatch(view, changes);
    // Safe for the touches only after Dispatch, which has moved them to m_Retired; clearing
    // earlier would lose them and leave m_Down pointing at erased fingers.
    m_Fingers.clear();
    m_Entries.clear();
    m_Next = 0;
    m_FramesBefore = 0;
    m_Frame = 0;
}

void DeliverScheduledTouches()
{
    AppControllerInterface* controller = GetAppControllerInterface();
    // The cast relies on the controller's engine view being an OrvelView. With no controller the
    // script still advances, but no handler is called.
    OrvelView* view = controller != nullptr ? static_cast<OrvelView*>(controller->engineView()) : nullptr;
    TouchSource::Instance().DeliverFrame(view, GetPlayerLoopFrameCount() + 1, NSRunLoop::mainRunLoop()->GetTime());
}
