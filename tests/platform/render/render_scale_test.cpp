// The automatic render scale, fed frame times of a made-up machine: a frame whose cost comes
// from the pixels settles on the largest step that fits; a frame whose cost does not change
// with the scale ends back at full size instead of blurry for nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/backends/render_scale.h"

namespace dd {
namespace {

// Plays windows of frames whose busy time the machine gives for the current scale.
float settle(const std::function<double(float)>& machine, int windows = 60) {
    RenderScale s;
    for (int i = 0; i < windows * RenderScale::kWindow; ++i) s.frameDone(machine(s.scale()));
    return s.scale();
}

TEST(RenderScale, PixelBoundFramesTakeTheLargestStepThatFitsTriangleBoundOnesStaySharp) {
    // 8 ms of triangles plus 12 ms of pixels at full size: 0.8 costs 15.7 (over), 0.7 13.9.
    EXPECT_NEAR(settle([](float k) { return 8.0 + 12.0 * k * k; }), 0.7f, 1e-4f);
    // 20 ms whatever the scale: smaller steps are tried, seen to cost the same, and left.
    EXPECT_NEAR(settle([](float) { return 20.0; }), 1.0f, 1e-4f);
    // Well inside the budget: full size from the start.
    EXPECT_NEAR(settle([](float) { return 6.0; }), 1.0f, 1e-4f);
}

TEST(RenderScale, AStepSeenToMissIsNotTriedAgainUntilAHitchForgetsIt) {
    for (bool hitch : {false, true}) {
        SCOPED_TRACE(hitch ? "with a hitch" : "without");
        RenderScale s;
        auto play = [&](double ms) {
            for (int i = 0; i < RenderScale::kWindow; ++i) s.frameDone(ms);
        };
        play(20);  // over at full size
        play(18);  // still over at 0.9
        play(11);  // fits at 0.8, but 0.9 was seen to miss
        EXPECT_NEAR(s.scale(), 0.8f, 1e-4f);
        if (hitch) s.frameDone(400);  // a scene loading: what each step cost may no longer hold
        play(11);
        EXPECT_NEAR(s.scale(), hitch ? 0.9f : 0.8f, 1e-4f);
    }
}

}  // namespace
}  // namespace dd
