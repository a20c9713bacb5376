// The shell's process-wide flags: the application controller's life-cycle marks, the start-up
// option of the motion sensors, and the keyboard's and the sensors' switches. Main thread only.
// The system's version flags and the GL features found on the context are facts of the device
// and stay with the code that detects them.
#pragma once

struct ShellState {
    /// Set once graphics are up (callbackGfxInited); surface recreation waits for it.
    bool gfxInited = false;
    /// Set once the first frame of the game was shown (showGameUI): later activations resume.
    bool appReady = false;
    /// Between willResignActive and the next didBecomeActive: ticks and presents do nothing.
    bool didResignActive = false;
    /// While a frame is rendered from inside showGameUI or a surface rebuild: no present.
    bool skipPresent = false;
    /// Read by the motion-sensor start: gyroscope and device motion start only when set.
    bool enableGyroscope = false;
    /// The keyboard is used without a visible input field (for the keyboard types 0-3 and 7 of
    /// one-line requests). Nothing in the player sets them.
    bool keyboardHideInput = false;
    bool keyboardHideInputChanged = false;
    /// Remap of sensor axes to the content orientation.
    bool compensateSensors = true;
};

extern ShellState gShellState;

/// Every flag back to its start value (tests, between cases).
void ResetShellState();
