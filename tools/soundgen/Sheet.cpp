/*
 * Draws a picture of every variant of a chosen family, so the waves can be compared by eye, and
 * writes it as an 8-bit BMP. DrawSheet picks the rows, renders each wave anew and has Analyse turn
 * it into a Cell of spectrum columns and loudness. All cells are analysed before any pixel is
 * painted, because cell width and colour scale depend on the longest wave and the loudest point of
 * the whole sheet. Pixels are palette indices, so WriteSheetBmp must store the colours from
 * Palette along with them.
 */
#include "tools/soundgen/Sheet.h"

#include "tools/soundgen/Catalogue.h"
#include "tools/soundgen/Measure.h"
#include "tools/soundgen/Render.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>

namespace soundgen {

namespace {

constexpr int kHop = kRate / 200; // 5 ms a column
constexpr int kFft = 512;
constexpr int kCellHeight = 186; // 0 to 8 kHz, 43 Hz a row
constexpr double kTopHertz = 8000;
constexpr int kStrip = 28;
constexpr int kMargin = 10;
// The fixed colours below sit above the heat scale, so no spectrum level can turn into grid,
// paper, ink or frame.
constexpr int kHeat = 240; // palette entries 0..239 are the heat scale
constexpr uint8_t kGrid = 250, kPaper = 251, kInk = 252, kFrame = 253;
constexpr double kRangeDb = 80;

// Heat entries blend linearly between seven stops, each colour packed as 0xRRGGBB. Entry 100 gives
// x = 2.51, so it lies about halfway from stop 2 (purple) to stop 3 (red).
std::vector<uint32_t> Palette() {
    std::vector<uint32_t> colours(256, 0);
    // Black, deep blue, purple, red, orange, yellow, white.
    const double stops[][3] = {{0, 0, 0},      {20, 20, 110},  {120, 30, 140}, {210, 40, 50},
                               {250, 140, 20}, {255, 230, 60}, {255, 255, 255}};
    for (int i = 0; i < kHeat; ++i) {
        const double x = static_cast<double>(i) / (kHeat - 1) * 6;
        // The last entry gives x = 6; capping k at 5 makes f = 1, which yields white without
        // reading past the last stop.
        const int k = std::min(5, static_cast<int>(x));
        const double f = x - k;
        uint32_t c = 0;
        for (int ch = 0; ch < 3; ++ch)
            c = (c << 8) | static_cast<uint32_t>(
                               std::lround(stops[k][ch] + (stops[k + 1][ch] - stops[k][ch]) * f));
        colours[static_cast<size_t>(i)] = c;
    }
    colours[kGrid] = 0x8a8a8a;
    colours[kPaper] = 0xf2efe6;
    colours[kInk] = 0x303030;
    colours[kFrame] = 0x606060;
    return colours;
}

// Both vectors grow together, one entry per hop, and every column holds kCellHeight rows.
struct Cell {
    std::vector<std::vector<double>> columns; // dB per row, bottom row first
    std::vector<double> envelope;             // dB per column
};

Cell Analyse(const std::vector<double>& samples) {
    Cell cell;
    const std::vector<double> window = HannWindow(kFft);
    std::vector<std::complex<double>> frame(kFft);
    // Each pass overwrites the whole frame, so the transform left in it by the previous pass
    // doesn't leak into the next.
    for (size_t start = 0; start < samples.size(); start += kHop) {
        double power = 0;
        for (int j = 0; j < kFft; ++j) {
            // The window is centred on start, so the first and last frames reach outside the wave;
            // those places count as silence.
            const long i = static_cast<long>(start) + j - kFft / 2;
            const double x = i >= 0 && i < static_cast<long>(samples.size())
                                 ? samples[static_cast<size_t>(i)]
                                 : 0.0;
            frame[j] = x * window[j];
            // Only the middle hop of the frame, before windowing, feeds the envelope. Neighbouring
            // columns therefore don't share samples, and the strip follows attacks more sharply
            // than the spectrum does.
            if (j >= kFft / 2 - kHop / 2 && j < kFft / 2 + kHop / 2)
                power += x * x;
        }
        Fft(frame);
        std::vector<double> column(kCellHeight);
        for (int row = 0; row < kCellHeight; ++row) {
            const double hertz = (row + 0.5) * kTopHertz / kCellHeight;
            const double bin = hertz * kFft / kRate;
            const int k = std::min(kFft / 2, static_cast<int>(bin));
            // The small addend keeps silence at -140 dB instead of minus infinity.
            column[static_cast<size_t>(row)] = 10 * std::log10(std::norm(frame[k]) + 1e-14);
        }
        cell.columns.push_back(std::move(column));
        cell.envelope.push_back(10 * std::log10(power / kHop + 1e-14));
    }
    return cell;
}

} // namespace

// A plain name matches that family in every species, while "dog:NAME" keeps to one. Throws
// RecipeError when nothing matches.
SheetImage DrawSheet(const Recipes& recipes, const std::string& wanted) {
    std::string species, name = wanted;
    if (wanted.find(':') != std::string::npos) {
        species = wanted.substr(0, wanted.find(':'));
        name = wanted.substr(wanted.find(':') + 1);
    }
    // Rows: each matching family in each voice that a list uses it in, native voice first.
    struct Row {
        // Rows point into recipes rather than copying, so they hold only while recipes lives.
        const Family* family;
        const Voice* voice;
        std::vector<Cell> cells;
    };
    std::vector<Row> rows;
    const std::vector<WaveEntry> waves = CatalogueWaves(recipes);
    for (const auto& [key, family] : recipes.families) {
        if (family.name != name || (!species.empty() && family.species != species))
            continue;
        // The native voice gets a row even if no list uses it. Voices are told apart by address,
        // which also drops repeats from the many waves sharing one.
        std::vector<const Voice*> voices{&recipes.VoiceNamed(family.voice)};
        for (const WaveEntry& wave : waves)
            if (wave.family == &family &&
                std::find(voices.begin(), voices.end(), wave.voice) == voices.end())
                voices.push_back(wave.voice);
        for (const Voice* voice : voices)
            rows.push_back({&family, voice, {}});
    }
    if (rows.empty())
        throw RecipeError("no family " + wanted);
    size_t widest = 0;
    // Shared by all cells, so equal colours mean equal levels across the sheet. It starts under
    // the -140 dB floor, so even a silent wave replaces it.
    double loudest = -300;
    for (Row& row : rows)
        for (int variant = 0; variant < row.family->variants; ++variant) {
            row.cells.push_back(
                Analyse(ToUnit(RenderWave(recipes, *row.family, *row.voice, variant))));
            widest = std::max(widest, row.cells.back().columns.size());
            for (const auto& column : row.cells.back().columns)
                for (double db : column)
                    loudest = std::max(loudest, db);
        }
    size_t mostCells = 0;
    for (const Row& row : rows)
        mostCells = std::max(mostCells, row.cells.size());

    SheetImage image;
    image.colours = Palette();
    // At least 60 columns, or 300 ms, so very short waves still get a readable cell.
    const int cellWidth = static_cast<int>(std::max<size_t>(widest, 60));
    const int cellHeight = kCellHeight + 4 + kStrip;
    // Three cells 60 wide give 10 + 3 * 70 = 220 pixels.
    image.width = kMargin + static_cast<int>(mostCells) * (cellWidth + kMargin);
    image.height = kMargin + static_cast<int>(rows.size()) * (cellHeight + 2 * kMargin);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, kPaper);
    auto put = [&](int x, int y, uint8_t colour) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height)
            image.pixels[static_cast<size_t>(y) * image.width + x] = colour;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const int top = kMargin + static_cast<int>(r) * (cellHeight + 2 * kMargin);
        for (size_t c = 0; c < rows[r].cells.size(); ++c) {
            const Cell& cell = rows[r].cells[c];
            const int left = kMargin + static_cast<int>(c) * (cellWidth + kMargin);
            for (int x = 0; x < cellWidth; ++x) {
                for (int y = 0; y < kCellHeight; ++y) {
                    uint8_t colour = 0;
                    if (static_cast<size_t>(x) < cell.columns.size()) {
                        const double db =
                            cell.columns[static_cast<size_t>(x)][static_cast<size_t>(y)] - loudest;
                        // The loudest point maps to entry 239 and anything 80 dB or more below it
                        // to 0; 40 dB below lands on 120.
                        const double level = std::clamp((db + kRangeDb) / kRangeDb, 0.0, 1.0);
                        colour = static_cast<uint8_t>(std::lround(level * (kHeat - 1)));
                    } else {
                        colour = kPaper;
                    }
                    // Row 0 is the lowest frequency, so y is flipped to put it at the bottom.
                    put(left + x, top + kCellHeight - 1 - y, colour);
                }
                // The loudness strip: a bar from the bottom, 60 dB tall.
                if (static_cast<size_t>(x) < cell.envelope.size()) {
                    const double db = cell.envelope[static_cast<size_t>(x)];
                    // Measured from 0 dB, not from the sheet's loudest point: -30 dB gives a bar
                    // of 14 pixels.
                    const int bar = static_cast<int>(std::clamp((db + 60) / 60, 0.0, 1.0) * kStrip);
                    for (int y = 0; y < bar; ++y)
                        put(left + x, top + kCellHeight + 4 + kStrip - 1 - y, kInk);
                }
                if (x % 20 == 0) // every 100 ms
                    for (int y = 0; y < 3; ++y)
                        put(left + x, top + kCellHeight + y, kFrame);
            }
            // Ticks in the left margin at 1 to 7 kHz; 1 kHz lies 23 rows above the bottom row.
            for (int k = 1; k * 1000 < kTopHertz; ++k) {
                const int y =
                    top + kCellHeight - 1 - static_cast<int>(k * 1000 * kCellHeight / kTopHertz);
                for (int x = -4; x < 0; ++x)
                    put(left + x, y, kGrid);
            }
            for (int x = -1; x <= cellWidth; ++x) {
                put(left + x, top - 1, kFrame);
                put(left + x, top + kCellHeight, kFrame);
            }
            for (int y = -1; y <= kCellHeight; ++y) {
                put(left - 1, top + y, kFrame);
                put(left + cellWidth, top + y, kFrame);
            }
        }
    }
    return image;
}

void WriteSheetBmp(const SheetImage& image, const std::filesystem::path& file) {
    // BMP rows are padded to a multiple of four bytes: a width of 221 takes 224.
    const int stride = (image.width + 3) & ~3;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride) * image.height;
    // The file header, the info header and 256 palette entries come before the pixels, 1078 bytes
    // in all.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out;
    // Writes the low byte first, as BMP requires.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    out.push_back('B');
    out.push_back('M');
    put(offset + pixelBytes, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(static_cast<uint32_t>(image.width), 4);
    // A positive height declares the rows bottom-up, which the pixel loop below must match.
    put(static_cast<uint32_t>(image.height), 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(pixelBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(256, 4);
    put(0, 4);
    for (uint32_t colour : image.colours)
        put(colour & 0xffffff, 4); // stored blue, green, red, 0
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = &image.pixels[static_cast<size_t>(y) * image.width];
        out.insert(out.end(), row, row + image.width);
        out.resize(out.size() + static_cast<size_t>(stride - image.width), 0);
    }
    // Written beside the target and then renamed over it; if the check below throws, an existing
    // sheet stays as it was.
    const std::filesystem::path temporary = file.string() + ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(out.data()),
                     static_cast<std::streamsize>(out.size()));
        if (!stream)
            throw RecipeError("can't write " + file.string());
    }
    std::filesystem::rename(temporary, file);
}

} // namespace soundgen
