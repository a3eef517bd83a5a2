#include "shell/PlaypenPlacement.h"

#include "engine/CDataFile.h"
#include "engine/XSystem.h"

#include <algorithm>

namespace {

constexpr const char* kPlaypenRect = "Playpen Rect";
constexpr int64_t kSmallest = 75; // a stored side this short or shorter is no placement
constexpr int64_t kLeastWidth = 375;
constexpr int64_t kLeastHeight = 300;

} // namespace

PlaypenPlacement PlacePlaypenWindow(const std::optional<XTRect<int32_t>>& stored,
                                    const XTRect<int>& screen, const XTRect<int>& workArea) {
    const int left = screen.left + (screen.Width() - DEFAULT_WIDTH) / 2;
    const int top = screen.top + (screen.Height() - DEFAULT_HEIGHT) / 2;
    const XTRect<int> centred(left, top, left + DEFAULT_WIDTH, top + DEFAULT_HEIGHT);
    if (!stored)
        return {centred, false};

    const XTRect<int32_t>& r = *stored;
    // In 64 bits: a stored value is outside input and may hold any four numbers.
    int64_t width = int64_t{r.right} - r.left;
    int64_t height = int64_t{r.bottom} - r.top;
    if ((r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) || width <= kSmallest ||
        height <= kSmallest)
        return {XTRect<int>(0, 0, DEFAULT_WIDTH, DEFAULT_HEIGHT), true};

    width = std::max(width, kLeastWidth);
    height = std::max(height, kLeastHeight);
    int64_t x = std::max<int64_t>(r.left, workArea.left);
    int64_t y = std::max<int64_t>(r.top, workArea.top);
    // Beyond the smallest sizes: a window larger than the area windows may use fills it,
    // and one that lies wholly past its right or bottom edge is brought back.
    if (width > workArea.Width()) {
        width = std::max(workArea.Width(), 1);
        x = workArea.left;
    } else if (x >= workArea.right) {
        x = workArea.right - width;
    }
    if (height > workArea.Height()) {
        height = std::max(workArea.Height(), 1);
        y = workArea.top;
    } else if (y >= workArea.bottom) {
        y = workArea.bottom - height;
    }
    return {XTRect<int>(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                        static_cast<int>(y + height)),
            false};
}

std::optional<XTRect<int32_t>> ReadPlaypenRect() {
    if (g_DataFile.GetInstDataSize(kPlaypenRect) < 0)
        return std::nullopt;
    int32_t values[4] = {};
    g_DataFile.GetInstData(kPlaypenRect, values, sizeof values, CDataFile::kTypeBinary, false);
    return XTRect<int32_t>(values[0], values[1], values[2], values[3]);
}

void WritePlaypenRect(const XTRect<int>& rect) {
    const int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    g_DataFile.SetInstData(kPlaypenRect, values, sizeof values, CDataFile::kTypeBinary);
}
