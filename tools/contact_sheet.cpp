// contact_sheet: tiles screenshots into one PNG, each scaled to fit its cell and captioned
// with its file name, so every screen of a run can be judged at a glance.
//
//   contact_sheet OUT.png COLUMNS CELL_WIDTH IN.png [IN.png ...]
//
// Cells keep the first image's aspect ratio; other images are fitted inside and centred.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_easy_font.h>

namespace {

// Pixels are packed RGB, row after row with no padding, so pixel (x, y) starts at (y * w + x) * 3.
// rgb must hold exactly w * h * 3 bytes; blit and caption index it on that basis.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// Asks stb for three channels whatever the file holds, so grey images and images with alpha arrive
// in the same layout. The pixels are copied into the vector and stb's own buffer is freed at once.
bool loadPicture(const char* path, Picture& out) {
    int n = 0;
    unsigned char* data = stbi_load(path, &out.w, &out.h, &n, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<std::size_t>(out.w) * out.h * 3);
    stbi_image_free(data);
    return true;
}

/// Box-filtered downscale (or nearest upscale) of src into a w x h block of the sheet at (x, y).
void blit(const Picture& src, Picture& sheet, int x, int y, int w, int h) {
    for (int dy = 0; dy < h; ++dy) {
        // Maps a target row to a range of source rows. Shrinking 1000 rows to 300 gives 0-3, 3-6,
        // 6-10 and so on, with no row skipped or used twice. When enlarging, the range would be
        // empty, so the maximum forces one row; that also keeps count above zero for the division.
        // The caller must place the block inside the sheet.
        const int sy0 = dy * src.h / h, sy1 = std::max(sy0 + 1, (dy + 1) * src.h / h);
        for (int dx = 0; dx < w; ++dx) {
            const int sx0 = dx * src.w / w, sx1 = std::max(sx0 + 1, (dx + 1) * src.w / w);
            int sum[3] = {0, 0, 0}, count = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const unsigned char* p = &src.rgb[(static_cast<std::size_t>(sy) * src.w + sx) * 3];
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                    ++count;
                }
            unsigned char* d = &sheet.rgb[(static_cast<std::size_t>(y + dy) * sheet.w + x + dx) * 3];
            for (int k = 0; k < 3; ++k) d[k] = static_cast<unsigned char>(sum[k] / count);
        }
    }
}

/// Writes a caption with stb_easy_font's quads, scaled by `scale`.
void caption(Picture& sheet, int x, int y, const std::string& text, int scale) {
    // The buffer grows with the text because each glyph becomes several quads of 64 bytes.
    std::vector<char> buffer(text.size() * 300 + 1000);
    // stb_easy_font takes a non-const pointer, hence the copy.
    std::string t = text;
    const int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float* v = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float* quad = v + q * 16;  // four vertices of x, y, z, colour
        // Takes the bounding box of the four corners, so their order does not matter. The fourth
        // slot of a vertex holds colour bytes, not a float, and is never read.
        float x0 = quad[0], y0 = quad[1], x1 = quad[0], y1 = quad[1];
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, quad[k * 4]);
            x1 = std::max(x1, quad[k * 4]);
            y0 = std::min(y0, quad[k * 4 + 1]);
            y1 = std::max(y1, quad[k * 4 + 1]);
        }
        for (int py = static_cast<int>(y0 * scale); py < static_cast<int>(y1 * scale); ++py)
            for (int px = static_cast<int>(x0 * scale); px < static_cast<int>(x1 * scale); ++px) {
                const int sx = x + px, sy = y + py;
                // Clips pixel by pixel, so a caption that runs over the sheet's edge is cut off
                // instead of writing outside the buffer.
                if (sx < 0 || sy < 0 || sx >= sheet.w || sy >= sheet.h) continue;
                unsigned char* d = &sheet.rgb[(static_cast<std::size_t>(sy) * sheet.w + sx) * 3];
                d[0] = d[1] = d[2] = 235;
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contact_sheet OUT.png COLUMNS CELL_WIDTH IN.png [IN.png ...]\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, so the minimums also cover bad arguments.
    const int cols = std::max(1, std::atoi(argv[2]));
    const int cellW = std::max(16, std::atoi(argv[3]));
    std::vector<Picture> pictures;
    std::vector<std::string> names;
    // Everything is loaded before the sheet is laid out; one unreadable input ends the run with no
    // sheet written. The argument check guarantees at least one picture for the cell height below.
    for (int i = 4; i < argc; ++i) {
        Picture p;
        if (!loadPicture(argv[i], p)) {
            std::fprintf(stderr, "contact_sheet: cannot read %s\n", argv[i]);
            return 1;
        }
        std::string name = argv[i];
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        pictures.push_back(std::move(p));
        names.push_back(name);
    }
    const int cellH = std::max(16, cellW * pictures[0].h / pictures[0].w);
    const int gap = 10, captionH = 26;
    // Rounds up: 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = static_cast<int>((pictures.size() + cols - 1) / cols);
    Picture sheet;
    // Every cell brings one gap and one more closes the far edge: 3 columns of 320 give 3 * 330 +
    // 10 = 1000 pixels.
    sheet.w = cols * (cellW + gap) + gap;
    sheet.h = rows * (cellH + captionH + gap) + gap;
    sheet.rgb.assign(static_cast<std::size_t>(sheet.w) * sheet.h * 3, 40);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int cx = gap + static_cast<int>(i % cols) * (cellW + gap);
        const int cy = gap + static_cast<int>(i / cols) * (cellH + captionH + gap);
        const Picture& p = pictures[i];
        // The tighter of the two ratios wins, so the whole picture fits: 720 x 1280 in a 320 x 180
        // cell is scaled by 0.14 to 101 x 180, then centred.
        const float fit = std::min(static_cast<float>(cellW) / p.w, static_cast<float>(cellH) / p.h);
        const int w = std::max(1, static_cast<int>(p.w * fit)), h = std::max(1, static_cast<int>(p.h * fit));
        blit(p, sheet, cx + (cellW - w) / 2, cy + (cellH - h) / 2, w, h);
        // Long names are cut to the cell's width (easy-font letters are about 6 units wide).
        const int scale = cellW >= 300 ? 2 : 1;
        std::string name = names[i];
        if (auto dot = name.rfind(".png"); dot != std::string::npos) name = name.substr(0, dot);
        // With 320 pixel cells the scale is 2, which leaves (320 - 8) / 12 = 26 letters.
        const std::size_t fits = static_cast<std::size_t>(std::max(4, (cellW - 8) / (6 * scale)));
        if (name.size() > fits) name = name.substr(0, fits);
        // Small text is pushed 4 pixels further down so that it does not stick to the picture's
        // edge.
        caption(sheet, cx + 4, cy + cellH + 4 + (scale == 1 ? 4 : 0), name, scale);
    }
    if (!stbi_write_png(argv[1], sheet.w, sheet.h, 3, sheet.rgb.data(), sheet.w * 3)) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
