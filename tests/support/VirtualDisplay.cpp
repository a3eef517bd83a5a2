/*
 * Runs an Xvfb server as a child process and reads window contents back from it as a separate X
 * client. The constructor waits for the display number on a pipe, and the name stays empty if
 * starting fails at any point. WindowPixels opens and closes its own connection on each call, so
 * it sees what the server holds and not what the drawing program believes it drew. The destructor
 * ends the child and waits for it.
 */
#include "tests/support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

extern char** environ;

namespace {

// The window of that title among the root's children, or 0.
Window FindWindow(Display* display, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// A channel of a pixel under a colour mask, as 8 bits.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    // The mask is shifted down to its lowest bit and the value scaled to 0-255: under mask 0xF800
    // a full channel is 31 * 255 / 31 = 255. An empty mask would make the search for that bit
    // endless, hence the early 0.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0)
        return;
    // Xvfb chooses a free display number and writes it to the pipe once it takes clients.
    // Without -noreset it resets when its last client leaves and refuses the next one for a
    // moment: a test that opens a second window after closing the first would meet that.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&itsServer, "Xvfb", &actions, nullptr,
                                     const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the read below would not see the end of
    // the pipe when Xvfb dies early.
    close(ready[1]);
    if (spawned != 0) {
        itsServer = -1;
        close(ready[0]);
        return;
    }
    std::string number;
    pollfd waiting{ready[0], POLLIN, 0};
    char c = 0;
    // Waits up to ten seconds for each byte, and stops at the newline, a timeout or the end of the
    // pipe.
    while (poll(&waiting, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(ready[0]);
    // A number without its newline may be cut short, so it is not used.
    if (c == '\n' && !number.empty())
        itsName = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    // This guard matters: kill with -1 would signal each process the user may signal.
    if (itsServer <= 0)
        return;
    kill(itsServer, SIGTERM);
    waitpid(itsServer, nullptr, 0);
}

std::vector<uint32_t> VirtualDisplay::WindowPixels(const std::string& title, int width,
                                                   int height) const {
    std::vector<uint32_t> pixels;
    Display* display = XOpenDisplay(itsName.c_str());
    if (!display)
        return pixels;
    if (Window window = FindWindow(display, title)) {
        // The window must be on view and at least this large, or the server answers with a
        // BadMatch error instead of an image.
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    pixels.push_back(Channel(pixel, image->red_mask) << 16 |
                                     Channel(pixel, image->green_mask) << 8 |
                                     Channel(pixel, image->blue_mask));
                }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}
