/*
 * Stands in for the cursor service by handing out named Shape objects and logging what is done
 * with them. A shape made here comes back through Show, which logs its name and keeps the shape
 * itself, so a test can also look at its picture.
 */
#pragma once

#include "platform/Cursor.h"

#include <string>
#include <vector>

namespace platform::testing {

// Records the shapes made and shown and the pointer moves; installs itself for its lifetime.
class FakeCursor final : public CursorService {
public:
    struct Shape : CursorShape {
        explicit Shape(std::string n) : name(std::move(n)) {}
        std::string name;
        CursorPicture picture;
    };

    FakeCursor() { SetCursorService(this); }
    ~FakeCursor() override { SetCursorService(nullptr); }
    FakeCursor(const FakeCursor&) = delete;
    FakeCursor& operator=(const FakeCursor&) = delete;

    std::shared_ptr<CursorShape> MakeSystemShape(SystemCursor which) override {
        return std::make_shared<Shape>("system " + std::to_string(static_cast<int>(which)));
    }
    std::shared_ptr<CursorShape> MakePictureShape(const CursorPicture& picture) override {
        auto shape = std::make_shared<Shape>("picture");
        shape->picture = picture;
        return shape;
    }
    // The downcast is unchecked: the shape must not be null and must be one that this class made.
    // Sharing ownership in lastShown keeps it alive after the caller drops it.
    void Show(const std::shared_ptr<CursorShape>& shape) override {
        shown.push_back(static_cast<Shape*>(shape.get())->name);
        lastShown = std::static_pointer_cast<Shape>(shape);
    }
    bool MovePointer(int x, int y) override {
        moves.emplace_back(x, y);
        return true;
    }

    std::vector<std::string> shown;
    std::shared_ptr<Shape> lastShown;
    std::vector<std::pair<int, int>> moves;
};

} // namespace platform::testing
