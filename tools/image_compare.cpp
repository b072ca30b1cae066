// Compares a screenshot with a reference image within a tolerance, for the visual check.
//
//   image_compare REF SHOT [DIFF]   exit 0 when SHOT matches REF, 1 when it does not (a picture
//                                   of the differences goes to DIFF), 2 when a file is unreadable
//   image_compare --shrink IN OUT   writes IN at half its size (references are kept so)
//
// SHOT is halved first when it is twice REF's size. A pixel differs when one of its channels is
// off by more than --pixel (default 24 of 255); the images match while at most --share (default
// 0.02) of the pixels differ and the mean difference stays under --mean (default 3 of 255).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB
};

bool load(const std::string& path, Image& out) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &out.w, &out.h, &n, 3);
    if (!d) return false;
    out.px.assign(d, d + static_cast<std::size_t>(out.w) * out.h * 3);
    stbi_image_free(d);
    return true;
}

Image half(const Image& in) {
    Image o;
    o.w = in.w / 2;
    o.h = in.h / 2;
    o.px.resize(static_cast<std::size_t>(o.w) * o.h * 3);
    for (int y = 0; y < o.h; ++y)
        for (int x = 0; x < o.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) s += in.px[((static_cast<std::size_t>(y) * 2 + dy) * in.w + x * 2 + dx) * 3 + c];
                o.px[(static_cast<std::size_t>(y) * o.w + x) * 3 + c] = static_cast<unsigned char>((s + 2) / 4);
            }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int pixel = 24;
    double share = 0.02, mean = 3;
    bool shrink = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--shrink") shrink = true;
        else if (a == "--pixel" && i + 1 < argc) pixel = std::atoi(argv[++i]);
        else if (a == "--share" && i + 1 < argc) share = std::atof(argv[++i]);
        else if (a == "--mean" && i + 1 < argc) mean = std::atof(argv[++i]);
        else files.push_back(a);
    }
    if (shrink) {
        Image in;
        if (files.size() != 2 || !load(files[0], in)) {
            std::fprintf(stderr, "image_compare: --shrink IN OUT, IN readable\n");
            return 2;
        }
        const Image o = half(in);
        return stbi_write_png(files[1].c_str(), o.w, o.h, 3, o.px.data(), o.w * 3) ? 0 : 2;
    }
    if (files.size() < 2) {
        std::fprintf(stderr, "usage: image_compare [--pixel N] [--share F] [--mean N] REF SHOT [DIFF]\n");
        return 2;
    }
    Image ref, shot;
    if (!load(files[0], ref)) {
        std::fprintf(stderr, "image_compare: cannot read the reference %s\n", files[0].c_str());
        return 2;
    }
    if (!load(files[1], shot)) {
        std::fprintf(stderr, "image_compare: cannot read the screenshot %s\n", files[1].c_str());
        return 2;
    }
    if (shot.w == ref.w * 2 && shot.h == ref.h * 2) shot = half(shot);
    if (shot.w != ref.w || shot.h != ref.h) {
        std::printf("%s: size %dx%d, the reference is %dx%d\n", files[1].c_str(), shot.w, shot.h, ref.w, ref.h);
        return 1;
    }
    std::size_t differ = 0;
    double sum = 0;
    Image diff = ref;
    for (std::size_t i = 0; i < ref.px.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(ref.px[i + c]) - static_cast<int>(shot.px[i + c]));
            worst = std::max(worst, d);
            sum += d;
        }
        const bool off = worst > pixel;
        differ += off;
        // Differences in red over a dimmed reference.
        for (int c = 0; c < 3; ++c) diff.px[i + c] = static_cast<unsigned char>(ref.px[i + c] / 3);
        if (off) diff.px[i] = 255;
    }
    const double n = static_cast<double>(ref.px.size() / 3);
    const double meanDiff = sum / (n * 3), shareDiff = differ / n;
    const bool ok = shareDiff <= share && meanDiff <= mean;
    std::printf("%s: %.2f%% of the pixels differ (at most %.2f%%), mean difference %.2f (at most %.2f): %s\n",
                files[1].c_str(), shareDiff * 100, share * 100, meanDiff, mean, ok ? "same" : "DIFFERENT");
    if (!ok && files.size() > 2) stbi_write_png(files[2].c_str(), diff.w, diff.h, 3, diff.px.data(), diff.w * 3);
    return ok ? 0 : 1;
}
