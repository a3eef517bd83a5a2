#pragma once
// The system mouse pointer: the system's own shapes, shapes made from the program's art,
// and moving the pointer. The SDL service works on the program's window; tests install a
// fake that records what was asked of it.

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace platform {

enum class SystemCursor { Arrow, Wait, SizeWE, SizeNS, SizeNWSE, SizeNESW };

// A picture of 32-bit pixels (0xAARRGGBB, top row first) and its hot spot.
struct CursorPicture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;
};

// A shape made by a service; freed when the last holder lets go.
class CursorShape {
public:
    virtual ~CursorShape() = default;
};

class CursorService {
public:
    virtual ~CursorService() = default;
    // Null when the shape can't be made.
    virtual std::shared_ptr<CursorShape> MakeSystemShape(SystemCursor which) = 0;
    virtual std::shared_ptr<CursorShape> MakePictureShape(const CursorPicture& picture) = 0;
    // Shows the shape now (null leaves the current one).
    virtual void Show(const std::shared_ptr<CursorShape>& shape) = 0;
    // Moves the pointer to a point of the window's client area; false when it can't.
    virtual bool MovePointer(int x, int y) = 0;
};

// The service of the current window; null while there is none.
CursorService* TheCursorService();
void SetCursorService(CursorService* service);

// SDL's cursors on one window.
class SdlCursorService final : public CursorService {
public:
    explicit SdlCursorService(SDL_Window* window) : itsWindow(window) {}
    std::shared_ptr<CursorShape> MakeSystemShape(SystemCursor which) override;
    std::shared_ptr<CursorShape> MakePictureShape(const CursorPicture& picture) override;
    void Show(const std::shared_ptr<CursorShape>& shape) override;
    bool MovePointer(int x, int y) override;

private:
    SDL_Window* itsWindow;
    std::shared_ptr<CursorShape> itsShown; // kept alive while SDL shows it
};

} // namespace platform
