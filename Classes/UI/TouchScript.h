// A scripted touch source: touches (and accelerometer samples) read from a text file and
// delivered to the engine view's touch handlers as the system would, before the engine frames
// they are scheduled for; and a mouse acting as one finger, for a real window. Main thread only.
//
// Script format, one entry per line; '#' starts a comment, blank lines are skipped:
//   WHEN FINGER PHASE X Y [TAPS]     a touch: FINGER is the script's number for the finger (0..);
//                                    PHASE is began, moved, stationary, ended or cancelled (or
//                                    0..4); X Y in points in the engine view, origin top left;
//                                    TAPS overrides the tap count (else a begin within 0.5 s and
//                                    20 points of the finger's last end counts one more tap)
//   WHEN accel X Y Z                 an accelerometer sample, in g, device axes
//   WHEN alert BUTTON                the user presses button BUTTON (0 is the cancel button
//                                    when there is one) of the frontmost system alert
// WHEN is a frame number N (delivered before the N-th frame of the run, counted from 1 as
// "-frames" and "-screenshot" count them: the frames scripts see, the two of the start-up
// included) or a time "Ts" in seconds on the run loop's clock. Entries run in file order; an entry waits for its
// frame or time, and the ones after it wait with it. A script holds at most
// kMaxTouchScriptBytes and holds down at most as many fingers as the device has touch slots; a
// begin beyond them is reported and skipped.
#pragma once

#include "Platform/UIKit/CGGeometry.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class OrvelView;

/// The largest touch script a file may hold; a longer one (or an endless one) is refused.
const size_t kMaxTouchScriptBytes = 8u << 20;
class UITouch;

struct TouchScriptEntry {
    enum Kind { kTouch, kAcceleration, kAlertButton };
    Kind kind = kTouch;
    bool byTime = false;
    unsigned frame = 0;
    double time = 0.0;
    int finger = 0;
    int phase = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int tapCount = 0;  ///< 0: counted by the source
    int alertButton = 0;
    int line = 0;
};

/// Parses a script; malformed lines are reported with their line number and skipped.
std::vector<TouchScriptEntry> ParseTouchScript(const std::string& text, const char* name);

class TouchSource {
public:
    TouchSource() = default;
    ~TouchSource();
    TouchSource(const TouchSource&) = delete;
    TouchSource& operator=(const TouchSource&) = delete;

    /// The process's source; it loads the script of "-touchScript FILE" the first time it is asked.
    static TouchSource& Instance();

    /// False (reported) when the file cannot be read, is a folder or is longer than
    /// kMaxTouchScriptBytes; the entries are then left as they were.
    bool LoadFile(const char* path);
    /// The entries' frame numbers count the frames after the first `framesBefore` of the run.
    void SetEntries(const std::vector<TouchScriptEntry>& entries, unsigned framesBefore = 0);

    /// The `frame`-th frame of the run (from 1) is about to run: delivers the entries due by this
    /// frame and time to the view. A frame announced again (it did not run) delivers only what
    /// became due since.
    void DeliverFrame(OrvelView* view, unsigned frame, double now);
    /// A real window's mouse as one finger: down begins, moves while down, up ends.
    void DeliverMouse(OrvelView* view, CGPoint location, bool down, double now);

    /// The frame last announced, in the script's numbering.
    unsigned GetFrame() const { return m_Frame; }
    bool IsFinished() const { return m_Next >= m_Entries.size(); }
    /// Ends every finger that is down (cancelled) and forgets the script and the fingers' last
    /// taps: a begin then counts as the finger's first tap, as with a new source.
    void Reset(OrvelView* view, double now);

private:
    struct Finger {
        int id;
        UITouch* touch;
        double lastEndTime;
        CGPoint lastEndLocation;
        unsigned tapCount;
        bool down;
        /// The event that last changed the finger: a finger changes once per event.
        unsigned event;
    };
    struct Change {
        Finger* finger;
        UITouch* touch;
        int phase;
    };
    enum ApplyResult { kApplied, kAlreadyDown, kNotDown, kNoFreeSlot };

    Finger& FingerFor(int id);
    ApplyResult Apply(const TouchScriptEntry& entry, OrvelView* view, double now, std::vector<Change>& changes);
    void Dispatch(OrvelView* view, std::vector<Change>& changes);
    void RetireEnded();

    std::vector<TouchScriptEntry> m_Entries;
    size_t m_Next = 0;
    unsigned m_FramesBefore = 0;
    unsigned m_Frame = 0;
    /// DeliverFrame calls, which age the retired touches.
    unsigned m_Deliveries = 0;
    /// Every finger the script or the mouse used, by id; the ones down, in the order they began.
    std::map<int, Finger> m_Fingers;
    std::vector<Finger*> m_Down;
    /// The number of the event being gathered; fingers start at 0, changed by none.
    unsigned m_Event = 1;
    /// Ended touches stay alive a few frames, so that no new touch reuses the address of one a
    /// touch slot still holds.
    std::vector<std::pair<UITouch*, unsigned>> m_Retired;
    bool m_CommandLineRead = false;
};

/// The touch source's step before each engine frame of the display link, with the number of the
/// frame about to run.
void DeliverScheduledTouches();
