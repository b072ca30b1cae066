/*
 * Emits, moves and draws short-lived sprites using a random generator private to each burst.
 * Enabling the component only sets a flag; the next Update turns it into a Play call and then
 * advances the simulation by the frame time. Play appends to the same particle list that simulate
 * ages and prunes, and a looping burst calls Play again from inside simulate. Drawing is separate:
 * buildQuads reads the list without changing it and appends geometry to the caller's buffers.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/type_builder.h"

namespace dd {

DD_REGISTER(ParticleBurst) {
    t.field("count", &ParticleBurst::count);
    t.field("speed", &ParticleBurst::speed);
    t.field("speedVariation", &ParticleBurst::speedVariation);
    t.field("spreadAngle", &ParticleBurst::spreadAngle);
    t.field("lifetime", &ParticleBurst::lifetime);
    t.field("size", &ParticleBurst::size);
    t.field("endSize", &ParticleBurst::endSize);
    t.field("startColor", &ParticleBurst::startColor);
    t.field("endColor", &ParticleBurst::endColor);
    t.field("palette", &ParticleBurst::palette);
    t.field("gravity", &ParticleBurst::gravity);
    t.field("playOnEnable", &ParticleBurst::playOnEnable);
    t.field("loop", &ParticleBurst::loop);
    t.field("additive", &ParticleBurst::additive);
    t.property("isPlaying", &ParticleBurst::isPlaying, nullptr);
    t.op("Play", &ParticleBurst::Play);
    t.op("Stop", &ParticleBurst::Stop);
}

namespace {
// Each call advances a shared counter, so bursts get different seeds, in the same sequence on
// every run. The low bit is forced on because the generator below cannot leave a state of zero.
std::uint32_t nextSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}
constexpr int kMaxParticles = 10000;
}  // namespace

float ParticleBurst::random01() {
    // Zero means not seeded yet. The shifts never turn a non-zero state into zero, so seeding
    // happens once per burst.
    if (rng_ == 0) rng_ = nextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 gives a value from 0 up to but not
    // including 1.
    return (rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleBurst::OnEnable() {
    if (playOnEnable) pendingPlay_ = true;
}

void ParticleBurst::Play() {
    pendingPlay_ = false;
    playing_ = true;
    sinceBurst_ = 0;
    const Vector3 origin = transform().position();
    const Quaternion rot = transform().rotation();
    const float cosMax = std::cos(mathf::clamp(spreadAngle, 0.0f, 180.0f) * mathf::Deg2Rad);
    // The cap applies to all live particles: with 9990 alive and count 20, only 10 are added. A
    // negative count adds none.
    const int n = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        // Uniform over the spherical cap around +z.
        const float z = 1 - random01() * (1 - cosMax);
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const float phi = random01() * 2 * mathf::PI;
        const Vector3 dir = rot * Vector3{r * std::cos(phi), r * std::sin(phi), z};
        Particle p;
        p.position = origin;
        // Variation only slows particles down: speed 4 with variation 0.4 gives speeds from 2.4 to
        // 4.
        p.velocity = dir * (speed * (1 - mathf::clamp01(speedVariation) * random01()));
        p.color = palette.empty() ? startColor : palette[static_cast<int>(random01() * palette.size()) % palette.count()];
        // Lives range from 80 to 100 percent of lifetime, so a burst does not vanish all at once.
        // The floor keeps the age/life division in buildQuads valid when lifetime is zero or
        // negative.
        p.life = std::max(lifetime * (0.8f + 0.2f * random01()), 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() {
    pendingPlay_ = false;
    playing_ = false;
    particles_.clear();
}

void ParticleBurst::Update() {
    if (pendingPlay_) Play();
    simulate(Time::deltaTime());
}

void ParticleBurst::simulate(float dt) {
    // With no scaled time passing, particles freeze in place and no burst is due.
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts in the first step: from rest,
        // gravity 10 and dt 0.1 give a velocity of -1 and a drop of 0.1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (playing_) {
        sinceBurst_ += dt;
        // Expired particles are removed first, which frees room under the cap, and new ones start
        // at age 0 after this step. Play resets the timer, so one long step starts a single burst,
        // however many lifetimes it spans.
        if (loop && sinceBurst_ >= lifetime) Play();
        else if (!loop && particles_.empty()) playing_ = false;
    }
}

void ParticleBurst::buildQuads(const Vector3& right, const Vector3& up, std::vector<EffectVertex>& vertices,
                               std::vector<std::uint32_t>& indices) const {
    for (auto& p : particles_) {
        const float t = mathf::clamp01(p.age / p.life);
        const float half = mathf::lerp(size, endSize, t) * 0.5f;
        Color c = Color::lerp(p.color, endColor, t);
        // Palette particles keep their own colour and fade only in alpha; blending towards
        // endColor would wash the palette out.
        if (!palette.empty()) c = Color(p.color.r, p.color.g, p.color.b, mathf::lerp(p.color.a, endColor.a, t));
        const Vector3 r = right * half, u = up * half;
        // Indices are offset by the vertices already present, so several bursts can share one pair
        // of buffers.
        const std::uint32_t b = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, {0, 0}, c});
        vertices.push_back({p.position - r + u, {0, 1}, c});
        vertices.push_back({p.position + r + u, {1, 1}, c});
        vertices.push_back({p.position + r - u, {1, 0}, c});
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
}

Bounds ParticleBurst::bounds() const {
    // The object's own position is part of the box even when no particles are alive.
    Bounds b{transform().position(), Vector3::zero()};
    for (auto& p : particles_) b.encapsulate(p.position);
    // Only particle centres were gathered, so the box is enlarged by the bigger of the two sizes
    // to account for the sprites around them.
    b.expand(std::max(size, endSize));
    return b;
}

Vector3 ParticleBurst::particlePosition(int i) const {
    // An index is only good until the next simulate or Stop, as removing dead particles shifts the
    // later ones down.
    if (i < 0 || i >= particleCount()) throwIndexError(i, particles_.size());
    return particles_[static_cast<std::size_t>(i)].position;
}

}  // namespace dd
