#pragma once
// A paired move drawn into a contact sheet without a window: a row for each facing of the
// master, the two creatures in each cell as the program joins them, with a line per frame
// on standard output (each creature's frame and action, and the two joined points).

#include <filesystem>
#include <vector>

class CreaturePair;
class ToolSession;

struct PairSheetRequest {
    std::vector<int> facings = {0, 32, 64, 128}; // the master's rotation of each row
    int frames = 120;                            // at most this many frames a row
    int every = 1;                               // draw every n-th frame (and always the last)
    int columns = 8;
    std::filesystem::path out;
};

// 0 when written; 1 with a message on standard error.
int WritePairSheet(CreaturePair& pair, const PairSheetRequest& request, ToolSession& session);
