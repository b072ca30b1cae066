// The mission interface's sprites, drawn in code from signed-distance shapes: white icons
// that the interface tints (sword, bow, jump, eye open and closed, coin, padlock, map and
// panel icons), round button bodies and rings, the joystick, the map icons in their own
// colours, the rounded shapes and frames the templates ask for, and copies of a sprite turned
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
/// The name of a white rounded rectangle of w x h texels, corner radius r, with a light
/// top-to-bottom shade (0..1); made on first use.
std::string roundedSprite(int w, int h, int r, float shade = 0);
/// The name of a rounded-rectangle frame (a ring of thickness t inside w x h, radius r).
std::string frameSprite(int w, int h, int r, int t);
/// The name of `sprite` turned counter-clockwise by degrees (whole degrees), made on first use.
std::string turnedSprite(const std::string& sprite, int degrees);

/// A rounded shape the template uses: size in texels, radius, shade; thickness > 0 makes a frame.
struct RoundedShapeSpec {
    DD_STRUCT(RoundedShapeSpec)
    int width = 64;
    int height = 64;
    int radius = 16;
    float shade = 0;
    int thickness = 0;
};

/// Put on the root of the mission interface: makes its sprites when it wakes, before the
/// first frame draws them.
class MissionSprites : public Behaviour {
    DD_OBJECT(MissionSprites, Behaviour)
public:
    List<RoundedShapeSpec> shapes;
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
