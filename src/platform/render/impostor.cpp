/*
 * Draws a mesh in software, seen straight on after a turn about the y axis, and stores the picture
 * as one square frame in a texture page. add turns the vertices, fits a frame round them, fills a
 * depth-tested buffer at twice the frame's resolution, averages that down to colour and coverage,
 * and copies the result into the next free slot. The frame counter and the page list carry over
 * between calls, so frames fill a page in order before another page is made. The returned
 * rectangle and texture coordinates describe the same area, border included.
 */
#include "platform/render/impostor.h"

#include <algorithm>
#include <cmath>

namespace dd {

// The limits keep a frame at 8 texels or more, which leaves room inside the border, and no larger
// than its page, so a page holds at least one.
ImpostorAtlas::ImpostorAtlas(std::string prefix, int pageSize, int frameSize)
    : prefix_(std::move(prefix)), pageSize_(std::max(pageSize, 16)), frameSize_(std::clamp(frameSize, 8, std::max(pageSize, 16))) {}

namespace {

// The texel of a repeating texture at (u, v).
Color sample(const Texture& t, float u, float v) {
    const int w = t.width(), h = t.height();
    if (w <= 0 || h <= 0) return Color::white();
    // Subtracting the floor wraps negative coordinates too: u = -0.25 becomes 0.75, texel 3 of 4.
    // The remainder covers a tiny negative u, whose fraction can round up to 1 and would give x =
    // w.
    const int x = static_cast<int>(std::floor((u - std::floor(u)) * static_cast<float>(w))) % w;
    const int y = static_cast<int>(std::floor((v - std::floor(v)) * static_cast<float>(h))) % h;
    const std::uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

}  // namespace

ImpostorFrame ImpostorAtlas::add(const Mesh& m, const std::vector<ImpostorPaint>& paints, float yawDeg) {
    ImpostorFrame out;
    const int nv = m.vertexCount();
    // An empty mesh returns a default frame and uses up no slot.
    if (nv == 0) return out;
    const Quaternion turn = Quaternion::euler(0, yawDeg, 0);
    std::vector<Vector3> p(static_cast<std::size_t>(nv)), n(static_cast<std::size_t>(nv));
    // An attribute is used when it has one entry per vertex. Otherwise normals face the viewer at
    // +z, colours are white and the texture is ignored.
    const bool hasN = m.normals().count() == nv, hasC = m.colors().count() == nv, hasUV = m.uv().count() == nv;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < nv; ++i) {
        p[static_cast<std::size_t>(i)] = turn * m.vertices()[i];
        n[static_cast<std::size_t>(i)] = hasN ? turn * m.normals()[i] : Vector3{0, 0, 1};
        x0 = std::min(x0, p[static_cast<std::size_t>(i)].x);
        x1 = std::max(x1, p[static_cast<std::size_t>(i)].x);
        y0 = std::min(y0, p[static_cast<std::size_t>(i)].y);
        y1 = std::max(y1, p[static_cast<std::size_t>(i)].y);
    }
    // A square frame round the view, a few empty texels at every side, centred across.
    constexpr int kPad = 2, kSub = 2;
    const int fs = frameSize_;
    // The floor on span avoids a zero-sized frame. For a mesh 1.8 tall and narrower than that,
    // with 64-texel frames, a texel is 1.8 / 60 = 0.03 units, the frame is 1.92 square and its
    // bottom edge lies 0.06 below the lowest vertex.
    const float span = std::max({x1 - x0, y1 - y0, 1e-3f});
    const float perTexel = span / static_cast<float>(fs - 2 * kPad);
    const float cx = (x0 + x1) / 2;
    out.min = {cx - perTexel * fs / 2, y0 - perTexel * kPad};
    out.max = {cx + perTexel * fs / 2, out.min.y + perTexel * fs};

    const int ss = fs * kSub;
    std::vector<float> depth(static_cast<std::size_t>(ss) * ss, -1e9f);
    // Zero alpha marks a sample no triangle has covered; the averaging step relies on it.
    std::vector<Color> col(depth.size(), Color(0, 0, 0, 0));
    // A soft key light from above, in front and a little from the left gives the picture its
    // shape; the sun lights the card as a whole.
    const Vector3 key = Vector3{-0.35f, 0.75f, 0.55f}.normalized();
    auto toPx = [&](const Vector3& q) {
        // Row 0 is the bottom of the frame, since y is not flipped.
        return Vector2{(q.x - out.min.x) / (out.max.x - out.min.x) * ss, (q.y - out.min.y) / (out.max.y - out.min.y) * ss};
    };
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const ImpostorPaint paint = s < static_cast<int>(paints.size()) ? paints[static_cast<std::size_t>(s)] : ImpostorPaint{};
        const Color tint = paint.tint;
        const Texture* tex = hasUV ? paint.texture.get() : nullptr;
        const auto& tris = m.getTriangles(s);
        for (int t = 0; t + 2 < tris.count(); t += 3) {
            const int i[3] = {tris[t], tris[t + 1], tris[t + 2]};
            const Vector2 a = toPx(p[static_cast<std::size_t>(i[0])]), b = toPx(p[static_cast<std::size_t>(i[1])]),
                          c = toPx(p[static_cast<std::size_t>(i[2])]);
            // Twice the signed area. Dividing the weights by it makes them positive inside for
            // either winding, so triangles facing away are drawn as well; near-zero areas are
            // skipped before the division.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-9f) continue;
            const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int maxX = std::min(ss - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int maxY = std::min(ss - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const float z = p[static_cast<std::size_t>(i[0])].z * w0 + p[static_cast<std::size_t>(i[1])].z * w1 +
                                    p[static_cast<std::size_t>(i[2])].z * w2;
                    const std::size_t k = static_cast<std::size_t>(y) * ss + x;
                    // The viewer is on the +z side, so the larger z is nearer. On a tie the
                    // triangle drawn first stays.
                    if (z <= depth[k]) continue;
                    depth[k] = z;
                    Vector3 nn = n[static_cast<std::size_t>(i[0])] * w0 + n[static_cast<std::size_t>(i[1])] * w1 +
                                 n[static_cast<std::size_t>(i[2])] * w2;
                    // Opposite normals can cancel out when blended; facing the viewer is the
                    // fallback.
                    nn = nn.magnitude() > 1e-6f ? nn.normalized() : Vector3{0, 0, 1};
                    // Ranges from 0.52 for a surface facing straight down to 1.07 for one facing
                    // the key light. Results above 1 are clamped in byteOf.
                    const float shade = 0.62f + 0.45f * std::max(Vector3::dot(nn, key), 0.0f) - 0.1f * std::max(-nn.y, 0.0f);
                    Color v = Color::white();
                    if (hasC) {
                        const Color& c0 = m.colors()[i[0]];
                        const Color& c1 = m.colors()[i[1]];
                        const Color& c2 = m.colors()[i[2]];
                        v = {c0.r * w0 + c1.r * w1 + c2.r * w2, c0.g * w0 + c1.g * w1 + c2.g * w2, c0.b * w0 + c1.b * w1 + c2.b * w2, 1};
                    }
                    if (tex) {
                        const Vector2 uv = m.uv()[i[0]] * w0 + m.uv()[i[1]] * w1 + m.uv()[i[2]] * w2;
                        const Color tc = sample(*tex, uv.x * paint.scale.x, uv.y * paint.scale.y);
                        v = {v.r * tc.r, v.g * tc.g, v.b * tc.b, 1};
                    }
                    col[k] = Color(v.r * tint.r * shade, v.g * tint.g * shade, v.b * tint.b * shade, 1);
                }
        }
    }

    // Two by two samples a texel: the mean colour of what is covered, and how much is.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(fs) * fs * 4, 0);
    auto byteOf = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < fs; ++y)
        for (int x = 0; x < fs; ++x) {
            float r = 0, g = 0, b = 0, cover = 0;
            for (int j = 0; j < kSub; ++j)
                for (int i = 0; i < kSub; ++i) {
                    const Color& c = col[static_cast<std::size_t>(y * kSub + j) * ss + x * kSub + i];
                    if (c.a <= 0) continue;
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    cover += 1;
                }
            if (cover == 0) continue;
            std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * fs + x) * 4];
            // Colour is divided by the covered samples, not by all four, so edges do not darken;
            // alpha alone carries the coverage. One sample of four gives alpha 64.
            o[0] = byteOf(r / cover);
            o[1] = byteOf(g / cover);
            o[2] = byteOf(b / cover);
            o[3] = byteOf(cover / (kSub * kSub));
        }
    // The silhouette's colour spread into the empty texels next to it.
    for (int pass = 0; pass < kPad; ++pass) {
        // Reading rgba and writing next limits each pass to one texel of growth, so two passes
        // fill the two-texel border. Alpha stays 0; the colour keeps filtered edges from blending
        // towards black.
        std::vector<std::uint8_t> next = rgba;
        for (int y = 0; y < fs; ++y)
            for (int x = 0; x < fs; ++x) {
                const std::size_t o = (static_cast<std::size_t>(y) * fs + x) * 4;
                // Covered texels and those coloured by an earlier pass are left alone.
                if (rgba[o + 3] > 0 || (rgba[o] | rgba[o + 1] | rgba[o + 2]) != 0) continue;
                int r = 0, g = 0, b = 0, cnt = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= fs || ny >= fs) continue;
                        const std::size_t q = (static_cast<std::size_t>(ny) * fs + nx) * 4;
                        if (rgba[q + 3] == 0 && (rgba[q] | rgba[q + 1] | rgba[q + 2]) == 0) continue;
                        r += rgba[q];
                        g += rgba[q + 1];
                        b += rgba[q + 2];
                        ++cnt;
                    }
                if (cnt == 0) continue;
                next[o] = static_cast<std::uint8_t>(r / cnt);
                next[o + 1] = static_cast<std::uint8_t>(g / cnt);
                next[o + 2] = static_cast<std::uint8_t>(b / cnt);
            }
        rgba.swap(next);
    }

    // Into the next free frame of the last page (a new page when it is full).
    const int perRow = pageSize_ / fs, perPage = perRow * perRow;
    // With 1024-texel pages and 128-texel frames a page holds 8 x 8 = 64. Frame 75 goes to page 1,
    // slot 11, which is column 3 of row 1, at texel (384, 128).
    const int slot = frames_ % perPage, pageNo = frames_ / perPage;
    // A new page starts fully transparent, so unused slots show nothing.
    if (pageNo >= static_cast<int>(pages_.size()) || !pages_[static_cast<std::size_t>(pageNo)]) {
        Ref<Texture> t = Textures::add(prefix_ + std::to_string(pageNo), pageSize_, pageSize_,
                                       std::vector<std::uint8_t>(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 0));
        t->wrapMode = WrapMode::Clamp;
        if (pageNo >= static_cast<int>(pages_.size())) pages_.resize(static_cast<std::size_t>(pageNo) + 1);
        pages_[static_cast<std::size_t>(pageNo)] = t;
    }
    Texture& page = *pages_[static_cast<std::size_t>(pageNo)];
    const int fx = (slot % perRow) * fs, fy = (slot / perRow) * fs;
    page.setPixels(fx, fy, fs, fs, rgba);
    ++frames_;
    out.page = pages_[static_cast<std::size_t>(pageNo)];
    const float ps = static_cast<float>(pageSize_);
    // These are the outer edges of the frame, matching out.min and out.max, so a card of that size
    // shows the mesh at its true scale.
    out.uvMin = {static_cast<float>(fx) / ps, static_cast<float>(fy) / ps};
    out.uvMax = {static_cast<float>(fx + fs) / ps, static_cast<float>(fy + fs) / ps};
    return out;
}

}  // namespace dd
