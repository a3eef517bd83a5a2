#pragma once
// The program's main window as the shell handles it: shown, hidden, brought to the front,
// restored, its place on the screen and its size limits, and where the pointer is over it.
// The window manager draws the frame and caption outside it on Linux, so the window's
// rectangle is its client area. SdlMainWindow.h gives SDL's; tests use
// testing/FakeMainWindow.h.

#include "platform/MessageQueue.h"
#include "platform/Presenter.h"

#include <memory>
#include <string>

namespace platform {

// Where a new window goes.
struct MainWindowRequest {
    std::string title;
    PresentRect rect;            // screen coordinates of the client area
    bool systemPosition = false; // the window manager places it; rect gives only the size
};

class MainWindow {
public:
    virtual ~MainWindow() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Raises the window above the others and asks for the keyboard focus.
    virtual void BringToFront() = 0;
    // Gives a minimised or maximised window its normal size and place back.
    virtual void Restore() = 0;
    virtual bool IsMinimised() const = 0;
    virtual bool IsMaximised() const = 0;
    // The client area in screen coordinates.
    virtual PresentRect Rect() const = 0;
    // Places the client area there, in screen coordinates.
    virtual void Move(const PresentRect& rect) = 0;
    // The smallest and largest sizes the user may give the window; 0 means no limit.
    virtual void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
    // While captured, the window keeps getting the mouse's events outside its area.
    virtual void CaptureMouse(bool capture) = 0;
    // The pointer over the client area, as the last events left it.
    virtual void Pointer(int* x, int* y) const = 0;
    // The window's own events.
    virtual MessageSource& Events() = 0;
};

// Makes the program's window, hidden; null with the reason when it can't.
using MainWindowMaker =
    std::function<std::unique_ptr<MainWindow>(const MainWindowRequest&, std::string* error)>;
std::unique_ptr<MainWindow> MakeSdlMainWindow(const MainWindowRequest& request, std::string* error);

} // namespace platform
