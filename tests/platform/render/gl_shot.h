// Screenshots of the real window for tests: a hidden 1280x720 window with a fixed render
// scale, the PNG it writes read back in screen convention (origin bottom-left). A test skips
// when no display can be opened; CTest runs these tests under xvfb-run.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/light.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace dd::test {

struct Png {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Screen convention: origin bottom-left, y up.
    Color at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 3];
        return Color::fromBytes(p[0], p[1], p[2]);
    }
};

inline Png load(const std::string& path) {
    Png p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
    if (data) {
        p.px.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

inline void expectColor(const Png& png, int x, int y, Color want, float tol = 10 / 255.0f) {
    Color got = png.at(x, y);
    EXPECT_NEAR(got.r, want.r, tol) << "red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << "green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << "blue at " << x << "," << y;
}

class GlScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        RenderSettings::reset();
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.renderScale = 1;  // pixel-exact checks: no automatic render scale
        std::string error;
        auto r = createGlRenderer(o, error);
        if (!r) GTEST_SKIP() << error;
        system = &world.addSystem(std::make_unique<RenderSystem>(std::move(r)));
        ASSERT_EQ(Screen::width(), 1280);
        ASSERT_EQ(Screen::height(), 720);
    }
    std::string shot(const char* name) {
        std::string path = std::string(::testing::TempDir()) + name;
        if (const char* keep = std::getenv("DD_SCREENSHOT_DIR")) path = std::string(keep) + "/" + name;
        EXPECT_TRUE(system->screenshot(path));
        return path;
    }
    World world;
    RenderSystem* system = nullptr;
};

}  // namespace dd::test
