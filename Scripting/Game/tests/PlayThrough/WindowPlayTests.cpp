// The game played in a window on a virtual X display (Xvfb): orvel-player runs with -window
// -realtime; its window opens scaled to fit a screen lower than the device's, or is given a size
// of another shape; synthetic input (XTest) clicks, drags and presses Escape where the window shows
// the controls, and the window's own pixels show each screen; closing the window, or destroying it
// from another client, ends the player with its progress stored. Every step waits for the state
// it needs (a window, a screen on it, the player's end); the deadlines only bound a failure.
// Without Xvfb the tests are skipped.
#include "Scripting/Game/tests/PlayThrough/GamePlaySession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) clash with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {
// A failure bound for each awaited state, far above what it takes on a loaded machine.
const std::chrono::seconds kStateDeadline(240);
// The device's screen in pixels (the default device) and the window the test gives the player.
const int kScreenW = 640, kScreenH = 1136;
const int kWindowW = 500, kWindowH = 600;
// A common monitor, lower than the device's screen.
const int kMonitorW = 1280, kMonitorH = 1024;

bool IsOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

struct Rgb {
    int r, g, b;
};

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& output, int keepOpen = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const std::string& entry : environment)
        putenv(strdup(entry.c_str()));
    if (!output.empty()) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, 1);
        dup2(file, 2);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepOpen)
            close(fd);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(strdup(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A request on a window that is not shown yet (or no more) fails; the test polls again.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// An Xvfb server on a display number of its choosing, and a connection to it.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay()
    {
        if (m_Display != nullptr)
            XCloseDisplay(m_Display);
        Stop(m_Server);
    }

    /// Starts the server with one screen of the size; false when it does not come up.
    bool Start(int width, int height)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        m_Server = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                         {}, "/dev/null", ready[1]);
        close(ready[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
            return false;
        m_Name = ":" + number;
        m_Display = XOpenDisplay(m_Name.c_str());
        XSetErrorHandler(IgnoreXError);
        return m_Display != nullptr;
    }
    Display* Get() const { return m_Display; }
    const std::string& Name() const { return m_Name; }

private:
    pid_t m_Server = -1;
    std::string m_Name;
    Display* m_Display = nullptr;
};

class GameWindowTest : public ::testing::Test {
protected:
    void TearDown() override { Stop(m_Player); }

    void PlayUntilTheWindowIsTaken(bool killClient);

    /// The virtual display with a screen of the size; the test is skipped without Xvfb.
    void StartDisplay(int width, int height)
    {
        if (!IsOnPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it): the window is not tried";
        ASSERT_TRUE(m_X.Start(width, height)) << "the virtual X display did not start";
    }

    /// Waits for the player's window and takes its size.
    void WaitForWindow()
    {
        ASSERT_TRUE(WaitFor([&] { return (m_Window = FindWindow(DefaultRootWindow(m_X.Get()))) != 0; })) << Output();
        ReadWindowSize();
    }

    void ReadWindowSize()
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_X.Get(), m_Window, &attributes)) {
            m_WindowW = attributes.width;
            m_WindowH = attributes.height;
        }
    }

    void ResizeWindow(int width, int height)
    {
        XResizeWindow(m_X.Get(), m_Window, unsigned(width), unsigned(height));
        XFlush(m_X.Get());
        m_WindowW = width;
        m_WindowH = height;
    }

    /// The progress the player stored: a session counted, every entry's hash verified.
    void ExpectProgressStored()
    {
        PropertyListValue::Dictionary entries = m_Session.Preferences();
        EXPECT_EQ(1, entries["gq.sessionCount"].intValue());
        std::string unverified;
        for (const std::string& line : UnverifiedProgressEntries(entries, BuiltProductSetting("HashSuffix")))
            unverified += line + "\n";
        EXPECT_EQ("", unverified);
    }

    void StartPlayer()
    {
        m_Output = m_Session.Folder() + "/window.out";
        m_Player = Spawn({ORVEL_PLAYER_PATH, "-batchmode", "-window", "-realtime"},
                         {"DISPLAY=" + m_X.Name(), "ORVEL_DEVICE_LANGUAGES=en", "ORVEL_DEVICE_ROOT=" + m_Session.DeviceRoot(),
                          std::string("ORVEL_BUNDLE_PATH=") + ORVEL_BUILD_BUNDLE_DIR},
                         m_Output);
    }

    std::string Output() const { return ReadTextFile(m_Output); }

    /// Polls until `done` holds; false when the player ended first or the deadline passed.
    bool WaitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kStateDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            if (m_Player > 0 && waitpid(m_Player, &m_Status, WNOHANG) == m_Player) {
                m_Player = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// Polls until the player ended; false when the deadline passed first.
    bool WaitForPlayerEnd()
    {
        WaitFor([] { return false; });
        return m_Player < 0;
    }

    Window FindWindow(Window parent)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(m_X.Get(), parent, &root, &up, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            if (XFetchName(m_X.Get(), children[i], &name) && name != nullptr) {
                if (std::strcmp(name, "orvel-player") == 0)
                    found = children[i];
                XFree(name);
            }
            if (found == 0)
                found = FindWindow(children[i]);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    /// A point of the device's screen (pixels from the top left) where the window shows it.
    void ToWindow(int x, int y, int& wx, int& wy) const
    {
        // Fitted with the picture's aspect, centred; bars on the sides where the window is wider.
        if (int64_t(m_WindowW) * kScreenH >= int64_t(m_WindowH) * kScreenW) {
            const int width = (m_WindowH * kScreenW + kScreenH / 2) / kScreenH;
            wx = (m_WindowW - width) / 2 + x * width / kScreenW;
            wy = y * m_WindowH / kScreenH;
        } else {
            const int height = (m_WindowW * kScreenH + kScreenW / 2) / kScreenW;
            wx = x * m_WindowW / kScreenW;
            wy = (m_WindowH - height) / 2 + y * height / kScreenH;
        }
    }

    Rgb PixelOfWindow(int wx, int wy)
    {
        XImage* image = XGetImage(m_X.Get(), m_Window, wx, wy, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return Rgb{-1, -1, -1};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return Rgb{int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
    }

    Rgb PixelOfScreen(int x, int y)
    {
        int wx = 0, wy = 0;
        ToWindow(x, y, wx, wy);
        return PixelOfWindow(wx, wy);
    }

    /// Whether the window shows every colour at its point of the device's screen.
    bool Shows(const std::vector<std::pair<std::pair<int, int>, Rgb>>& points)
    {
        for (const auto& point : points)
            if (!Near(PixelOfScreen(point.first.first, point.first.second), point.second))
                return false;
        return true;
    }

    void MovePointer(int x, int y)
    {
        int wx = 0, wy = 0, rootX = 0, rootY = 0;
        ToWindow(x, y, wx, wy);
        Window child = 0;
        XTranslateCoordinates(m_X.Get(), m_Window, DefaultRootWindow(m_X.Get()), wx, wy, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_X.Get(), -1, rootX, rootY, CurrentTime);
        XFlush(m_X.Get());
    }

    void Button(bool down)
    {
        XTestFakeButtonEvent(m_X.Get(), 1, down ? True : False, CurrentTime);
        XFlush(m_X.Get());
    }

    void Click(int x, int y)
    {
        MovePointer(x, y);
        Button(true);
        Button(false);
    }

    void Escape()
    {
        const KeyCode key = XKeysymToKeycode(m_X.Get(), XK_Escape);
        XSetInputFocus(m_X.Get(), m_Window, RevertToPointerRoot, CurrentTime);
        XTestFakeKeyEvent(m_X.Get(), key, True, CurrentTime);
        XTestFakeKeyEvent(m_X.Get(), key, False, CurrentTime);
        XFlush(m_X.Get());
    }

    /// What a window manager sends when the user closes the window.
    void CloseWindow()
    {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = m_Window;
        event.xclient.message_type = XInternAtom(m_X.Get(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_X.Get(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_X.Get(), m_Window, False, NoEventMask, &event);
        XFlush(m_X.Get());
    }

    VirtualDisplay m_X;
    GamePlaySession m_Session;
    std::string m_Output;
    pid_t m_Player = -1;
    int m_Status = 0;
    Window m_Window = 0;
    int m_WindowW = kScreenW, m_WindowH = kScreenH;
};

const Rgb kNavy = {22, 40, 76}, kButtonBlue = {47, 105, 202}, kPlacesGreen = {64, 194, 16};
const Rgb kTrack = {128, 153, 204}, kWhite = {255, 255, 255}, kBlack = {0, 0, 0};
}

TEST_F(GameWindowTest, TheMouseAndEscapePlayTheMenusAndClosingTheWindowEndsThePlayerWithItsProgressStored)
{
    StartDisplay(1280, 1280);
    if (IsSkipped() || HasFatalFailure())
        return;
    StartPlayer();
    WaitForWindow();
    ResizeWindow(kWindowW, kWindowH);

    // The main menu with its buttons in, the picture fitted between black bars.
    const std::vector<std::pair<std::pair<int, int>, Rgb>> menu = {
        {{170, 588}, kButtonBlue}, {{170, 708}, kButtonBlue}, {{600, 860}, kNavy}};
    ASSERT_TRUE(WaitFor([&] { return Shows(menu); })) << Output();
    EXPECT_TRUE(Near(kBlack, PixelOfWindow(20, kWindowH / 2))) << "the bar left of the picture";
    EXPECT_TRUE(Near(kBlack, PixelOfWindow(kWindowW - 20, kWindowH / 2))) << "the bar right of the picture";

    // Play: the mode groups.
    Click(320, 588);
    const std::vector<std::pair<std::pair<int, int>, Rgb>> groups = {{{150, 330}, kPlacesGreen}, {{500, 420}, kPlacesGreen}};
    ASSERT_TRUE(WaitFor([&] { return Shows(groups); })) << Output();

    // Escape: back to the menu.
    Escape();
    ASSERT_TRUE(WaitFor([&] { return Shows(menu); })) << Output();

    // The settings: the music slider's knob at the stored volume (0.8 of the track), then
    // dragged to the track's left end.
    Click(320, 708);
    ASSERT_TRUE(WaitFor([&] { return Shows({{{440, 288}, kWhite}, {{480, 288}, kTrack}, {{140, 288}, kTrack}}); }))
        << Output();
    MovePointer(440, 288);
    Button(true);
    for (int x = 420; x >= 80; x -= 20)
        MovePointer(x, 288);
    Button(false);
    ASSERT_TRUE(WaitFor([&] { return Shows({{{120, 288}, kWhite}, {{440, 288}, kTrack}}); })) << Output();

    // Closing the window ends the player as the system's termination does.
    CloseWindow();
    ASSERT_TRUE(WaitForPlayerEnd()) << "the player is still running\n" << Output();
    ASSERT_TRUE(WIFEXITED(m_Status)) << Output();
    EXPECT_EQ(0, WEXITSTATUS(m_Status)) << Output();
    EXPECT_NE(std::string::npos, Output().find("-> applicationWillTerminate()")) << Output();
    EXPECT_TRUE(ScriptErrors(Output()).empty()) << Output();
    ExpectProgressStored();
}

// On a screen lower than the device's the window opens scaled to fit it, the menu's Play opens
// the mode groups there, and a window taken away by the window system ends the player as the
// system's termination does, with its progress stored.
void GameWindowTest::PlayUntilTheWindowIsTaken(bool killClient)
{
    StartDisplay(kMonitorW, kMonitorH);
    if (IsSkipped() || HasFatalFailure())
        return;
    StartPlayer();
    WaitForWindow();
    if (HasFatalFailure())
        return;
    EXPECT_LE(m_WindowW, kMonitorW);
    EXPECT_EQ(kMonitorH, m_WindowH) << "as high as the screen";
    EXPECT_NEAR(double(kScreenW) / kScreenH, double(m_WindowW) / m_WindowH, 0.002) << "the device's shape";

    const std::vector<std::pair<std::pair<int, int>, Rgb>> menu = {
        {{170, 588}, kButtonBlue}, {{170, 708}, kButtonBlue}, {{600, 860}, kNavy}};
    ASSERT_TRUE(WaitFor([&] { return Shows(menu); })) << Output();
    Click(320, 588);
    const std::vector<std::pair<std::pair<int, int>, Rgb>> groups = {{{150, 330}, kPlacesGreen},
                                                                     {{500, 420}, kPlacesGreen}};
    ASSERT_TRUE(WaitFor([&] { return Shows(groups); })) << Output();

    if (killClient)
        XKillClient(m_X.Get(), m_Window);
    else
        XDestroyWindow(m_X.Get(), m_Window);
    XFlush(m_X.Get());
    const auto taken = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForPlayerEnd()) << "the player is still running\n" << Output();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - taken).count();
    ::testing::Test::RecordProperty("secondsToEnd", std::to_string(seconds));
    std::printf("the player ended %.3f s after its window was taken away\n", seconds);
    ASSERT_TRUE(WIFEXITED(m_Status)) << Output();
    EXPECT_EQ(0, WEXITSTATUS(m_Status)) << Output();
    const std::string output = Output();
    const size_t gone = output.find("The window is gone (destroyed by the window system); terminating.");
    EXPECT_NE(std::string::npos, gone) << output;
    EXPECT_LT(gone, output.find("-> applicationWillTerminate()")) << output;
    EXPECT_TRUE(ScriptErrors(output).empty()) << output;
    ExpectProgressStored();
}

// Another client (a window manager) destroys the window.
TEST_F(GameWindowTest, TheWindowFitsALowScreenAndItsDestructionEndsThePlayerWithItsProgressStored)
{
    PlayUntilTheWindowIsTaken(false);
}

// The server drops the player's connection, as a window manager's kill (XKillClient) does.
TEST_F(GameWindowTest, TheWindowFitsALowScreenAndAKilledConnectionEndsThePlayerWithItsProgressStored)
{
    PlayUntilTheWindowIsTaken(true);
}
