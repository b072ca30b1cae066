// ParticleBurst: a one-shot spray of camera-facing sprites for blood, hits, explosions and
// goal confetti. Play() throws `count` particles out of the object along its forward axis
// within `spreadAngle` degrees (180: every way); each flies, falls with `gravity`, shrinks
// from size to endSize and fades from its start colour to endColor over `lifetime` seconds
// of scaled time, then dies. Its random draws come from its own generator, so effects never
// change the game's random sequence. Depends on core, renderers, render_frame.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_frame.h"

namespace dd {

class ParticleBurst : public RendererComponent {
    DD_OBJECT(ParticleBurst, RendererComponent)
public:
    int count = 20;
    float speed = 4;
    float speedVariation = 0.4f;  // 0..1: part of the speed that is random
    float spreadAngle = 35;       // half-angle of the cone, degrees
    float lifetime = 1;
    float size = 0.2f;
    float endSize = 0.1f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    List<Color> palette;  // when set, each particle starts in one of these colours (confetti)
    float gravity = 0;    // units/s^2, downwards
    bool playOnEnable = true;
    bool loop = false;  // emit a new burst every lifetime while playing
    bool additive = false;

    /// Emits a burst now (particles still alive keep flying).
    void Play();
    /// Stops emitting and removes every particle at once.
    void Stop();
    /// True while particles are alive, or a looping effect is playing.
    bool isPlaying() const { return pendingPlay_ || !particles_.empty() || (loop && playing_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Advances the particles by dt seconds (the Update hook does this with the frame time).
    void simulate(float dt);
    /// Appends the live particles as quads facing a camera with these right and up axes.
    void buildQuads(const Vector3& right, const Vector3& up, std::vector<EffectVertex>& vertices,
                    std::vector<std::uint32_t>& indices) const;
    Bounds bounds() const override;
    /// Position of a live particle (tests and effects that follow one); raises IndexOutOfRangeError.
    Vector3 particlePosition(int i) const;

    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position, velocity;
        Color color;
        float age = 0, life = 1;
    };
    float random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool pendingPlay_ = false;  // play-on-enable waits for the first update so code can set fields first
    float sinceBurst_ = 0;
    std::uint32_t rng_ = 0;
};

}  // namespace dd
