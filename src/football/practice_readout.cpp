/*
 * Polls the shared shot, keeper, keeper level and AI shooter in LateUpdate and turns their values
 * into label text through small static formatters. Two things are remembered between frames: the
 * last bend, which arrives by event, and whether the panel was visible, so that its opening can be
 * noticed. Sliders are written on that opening or by a direct SyncSliders call, while the labels
 * follow the values every frame.
 */
#include "football/practice_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "football/goal_keeper.h"
#include "football/goal_keeper_horizontal_fly.h"
#include "football/goal_keeper_level.h"
#include "football/shoot.h"
#include "football/shoot_ai.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(PracticeReadout) {
    t.field("speedText", &PracticeReadout::speedText);
    t.field("distanceText", &PracticeReadout::distanceText);
    t.field("sideText", &PracticeReadout::sideText);
    t.field("limitText", &PracticeReadout::limitText);
    t.field("keeperLevelText", &PracticeReadout::keeperLevelText);
    t.field("predictText", &PracticeReadout::predictText);
    t.field("reachText", &PracticeReadout::reachText);
    t.field("curveLevelText", &PracticeReadout::curveLevelText);
    t.field("difficultyText", &PracticeReadout::difficultyText);
    t.field("lastBendText", &PracticeReadout::lastBendText);
    t.field("panel", &PracticeReadout::panel);
    t.field("speedSlider", &PracticeReadout::speedSlider);
    t.field("distanceSlider", &PracticeReadout::distanceSlider);
    t.field("sideSlider", &PracticeReadout::sideSlider);
    t.field("limitSlider", &PracticeReadout::limitSlider);
    t.field("predictSlider", &PracticeReadout::predictSlider);
    t.field("reachSlider", &PracticeReadout::reachSlider);
    t.field("curveLevelSlider", &PracticeReadout::curveLevelSlider);
    t.field("difficultySlider", &PracticeReadout::difficultySlider);
    t.op("SyncSliders", &PracticeReadout::SyncSliders);
}

namespace {
// The pattern must hold one conversion for a double. Text beyond 47 characters is cut.
std::string format(const char* f, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Runs for the rows every frame, so the label is assigned only when its text really differs.
void write(const Ref<Text>& label, const std::string& s) {
    if (Text* t = label.get(); t && t->text != s) t->text = s;
}

// Where value lies between lo and hi, as a slider's 0..1.
void place(const Ref<Slider>& slider, float value, float lo, float hi) {
    // An empty range is skipped because it would divide by zero. The clamp pins outliers to an
    // end: in 18..30, 24 gives 0.5 and 35 gives 1.
    if (Slider* s = slider.get(); s && hi != lo) s->setValueWithoutNotify(std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f));
}
}  // namespace

// 24 m/s becomes 86.4 and shows as "86 km/h".
std::string PracticeReadout::speed(float metresPerSecond) { return format("%.0f km/h", metresPerSecond * 3.6); }

std::string PracticeReadout::distance(float ballZ) {
    // To the half metre: the edge of the box is 16.5 m out.
    const double d = std::round(std::fabs(ballZ) * 2.0) / 2.0;
    // Whole metres drop the decimal: z -22 gives "22 m", while -16.4 doubles to 32.8, rounds to 33
    // and gives "16.5 m".
    return format(d == std::floor(d) ? "%.0f m" : "%.1f m", d);
}

std::string PracticeReadout::side(float ballX) {
    // The shooter faces the goal along +z: +x lies on his right.
    if (std::fabs(ballX) < 0.5f) return "Centre";
    // The sign goes into the word and not the number: -3.2 reads "3 m left".
    return format("%.0f m ", std::fabs(ballX)) + (ballX < 0 ? "left" : "right");
}

std::string PracticeReadout::keeperLevel(int level, int levels) {
    // The top level is the player's own keeper.
    if (level >= levels) return "You";
    // Levels count from 0 but read from 1: level 0 with levels 5 gives "1 of 5".
    return std::to_string(level + 1) + " of " + std::to_string(levels);
}

// Rounding first sends halves away from zero: 0.125 gives 13%, where printf alone would normally
// round 12.5 to the even 12.
std::string PracticeReadout::percent(float fraction) { return format("%.0f%%", std::round(fraction * 100.0)); }

std::string PracticeReadout::bend(float offset) {
    // Smaller bends would print as "0.0 m" with a side.
    if (std::fabs(offset) < 0.05f) return "Straight";
    return format("%.1f m ", std::fabs(offset)) + (offset < 0 ? "left" : "right");
}

void PracticeReadout::Start() {
    // The handler captures this, so the connection is kept for OnDestroy to cut; otherwise a later
    // shot would call into a destroyed readout.
    curve_ = ShootAI::EventChangeCurveRange.connect([this](float v) {
        bent_ = true;
        lastBend_ = v;
    });
    LateUpdate();
}

void PracticeReadout::OnDestroy() { curve_.disconnect(); }

void PracticeReadout::SyncSliders() {
    if (Shoot* shot = Shoot::share.get()) {
        place(speedSlider, shot->_zVelocity, shot->_speedMin, shot->_speedMax);
        // Ball z is negative in front of the goal while the range holds positive distances, hence
        // the minus: -22 in 16.5..30 puts the knob at about 0.41.
        place(distanceSlider, -shot->_ballPostitionZ, shot->_distanceMinZ, shot->_distanceMaxZ);
        place(sideSlider, shot->_ballPostitionX, shot->_distanceMinX, shot->_distanceMaxX);
        place(limitSlider, shot->_ballControlLimit, 0, 10);
    }
    if (GoalKeeper* keeper = GoalKeeper::share.get()) place(predictSlider, keeper->_predictFactor, 1, 20);
    if (GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get()) place(reachSlider, fly->_deltaDistance, 0, 4);
    if (ShootAI* ai = ShootAI::shareAI.get()) {
        place(curveLevelSlider, ai->_curveLevel, 0, 1);
        place(difficultySlider, ai->_difficulty, 0, 1);
    }
}

void PracticeReadout::LateUpdate() {
    const bool shown = panel && panel->activeInHierarchy();
    // Only the change from hidden to shown syncs. Doing it every frame would keep rewriting the
    // knobs while the player drags them.
    if (shown && !panelShown_) SyncSliders();
    panelShown_ = shown;
    if (Shoot* shot = Shoot::share.get()) {
        write(speedText, speed(shot->_zVelocity));
        write(distanceText, distance(shot->_ballPostitionZ));
        write(sideText, side(shot->_ballPostitionX));
        write(limitText, format("%.0f of 10", shot->_ballControlLimit));
    }
    if (GoalKeeperLevel* levels = GoalKeeperLevel::share.get())
        write(keeperLevelText, keeperLevel(levels->_level, levels->getMaxLevel()));
    if (GoalKeeper* keeper = GoalKeeper::share.get()) write(predictText, format("%.0f of 20", keeper->_predictFactor));
    if (GoalKeeperHorizontalFly* fly = GoalKeeperHorizontalFly::share.get())
        write(reachText, format("+%.1f m", fly->_deltaDistance));
    if (ShootAI* ai = ShootAI::shareAI.get()) {
        write(curveLevelText, percent(ai->_curveLevel));
        write(difficultyText, percent(ai->_difficulty));
    }
    // The flag separates "no event yet" from a shot that bent by 0, which reads "Straight".
    write(lastBendText, bent_ ? bend(lastBend_) : "No shot yet");
}

}  // namespace dd
