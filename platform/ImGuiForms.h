#pragma once
// Draws a form (platform/Dialogs.h) with Dear ImGui inside the current window, and the
// small pictures that forms and menus show.

#include "platform/Dialogs.h"

#include <cstdint>
#include <optional>
#include <vector>

struct ImDrawList;
struct ImVec2;

namespace platform {

// A form while it is up: its fields' texts as the user edits them.
class FormState {
public:
    explicit FormState(const FormRequest& request);
    // Draws the form's controls with the client area's top edge at top (window
    // coordinates); the command of a button pressed, or of Enter or Escape.
    std::optional<int> Draw(float top);
    // The fields' texts as they stand, answered with command.
    FormAnswer Answer(int command) const;

private:
    const FormRequest& itsRequest;
    std::vector<std::vector<char>> itsFields; // UTF-8, one per control (empty for others)
    bool itsFocusGiven = false;
};

// Draws image with its top-left corner at corner in runs of one colour along each row (the
// small pictures of menus and dialogs need no texture); tint replaces every colour shown.
void DrawPictureRuns(ImDrawList* draw, const ImVec2& corner, const MenuImage& image,
                     std::optional<uint32_t> tint = std::nullopt);

} // namespace platform
