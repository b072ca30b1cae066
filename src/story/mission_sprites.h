// The mission interface's sprites, drawn in code from signed-distance shapes: white icons
// that the interface tints (sword, bow, jump, eye open and closed, coin, padlock, map and
// panel icons), round button bodies and rings, the joystick, the map icons in their own
// colours, the rounded frames (bezels) the template asks for, and copies of a sprite turned
// in steps (the interface draws images upright). Names start with "Mission/".
// Depends on dd_render (Textures).
#pragma once
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/list.h"

namespace dd {

/// Makes every fixed mission sprite once (later calls do nothing).
void ensureMissionSprites();
/// The name of a white rounded-rectangle frame: a ring of thickness t inside w x h texels with
/// corner radius r; made on first use.
std::string frameSprite(int w, int h, int r, int t);
/// The name of `sprite` turned counter-clockwise by degrees (whole degrees), made on first use.
std::string turnedSprite(const std::string& sprite, int degrees);

/// A frame the template uses: size in texels, corner radius, ring thickness.
struct FrameSpec {
    DD_STRUCT(FrameSpec)
    int width = 64;
    int height = 64;
    int radius = 16;
    int thickness = 4;
};

/// Put on the root of the mission interface: makes its sprites when it wakes, before the
/// first frame draws them.
class MissionSprites : public Behaviour {
    DD_OBJECT(MissionSprites, Behaviour)
public:
    List<FrameSpec> frames;
    void Awake() override;
};

/// Shows its image's sprite turned by the object's rotation about the screen axis, in steps
/// of `step` degrees (the edge arrow of the objective marker).
class TurnedSprite : public Behaviour {
    DD_OBJECT(TurnedSprite, Behaviour)
public:
    /// The upright sprite.
    std::string sprite;
    int step = 10;
    void LateUpdate() override;
};

}  // namespace dd
