/*
 * Builds tweens as records owned by the world's TweenSystem and advances them on each animate
 * call. A Tween factory fills a Data record with closures that read and write the value, and add
 * gives it an id. The returned handle stores just that id and looks the record up again on each
 * use. animate turns time into raw progress, eases it and passes both numbers to apply. Finished
 * or killed records are only flagged dead, so callbacks can kill tweens in the middle of the loop;
 * animate erases them at its end.
 */
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace dd {

struct TweenSystem::Data {
    std::uint64_t id = 0;
    double duration = 0;
    double delay = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    int loops = 1;  // passes to play; -1 forever
    LoopType loopType = LoopType::Restart;
    // Tells a tween that never had a target from one whose target is gone: the target Ref is empty
    // in both cases, but only a bound tween is ended for it.
    bool bound = false;
    Ref<Object> target;
    ObjectId targetObject;  // the game object the target is or hangs on
    bool reportsValue = false;  // onUpdate gets the value rather than the eased progress
    std::function<void()> begin;           // reads start values when the delay ends
    std::function<float(float eased, float raw)> apply;  // writes the value; returns what onUpdate gets
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    std::int64_t createdFrame = 0;
    double waited = 0;
    // Seconds into the current pass, not since the start: animate takes the duration off at each
    // pass end.
    double elapsed = 0;
    // Zero-based index of the current pass; under PingPong the odd ones run backwards.
    int pass = 0;
    bool started = false;
    bool dead = false;
};

namespace {

// Shared by all worlds' systems, so a handle from one world does not match a tween in another. add
// increments before use, which keeps 0 free to mean an empty handle.
std::uint64_t gNextId = 0;

TweenSystem* systemOf(bool complain) {
    if (!World::exists()) return nullptr;
    TweenSystem* s = World::current().system<TweenSystem>();
    // Remembers the last world reported, so code that starts tweens every frame without a system
    // logs one line instead of a stream.
    static const World* complainedFor = nullptr;
    if (!s && complain && complainedFor != &World::current()) {
        complainedFor = &World::current();
        log::error("Tween: this world has no TweenSystem; tweens do nothing");
    }
    return s;
}

// Handle setters and isAlive resolve their id here with the complaint off, so a stale handle or a
// missing world simply makes them do nothing.
TweenSystem::Data* live(std::uint64_t id) {
    TweenSystem* s = systemOf(false);
    return s ? s->find(id) : nullptr;
}

// A pass ends when its clock is within rounding of its length, so n frames that add up to
// the length end it on the n-th frame.
double slack(double duration) { return 1e-6 * std::max(1.0, duration); }

bool reversedPass(const TweenSystem::Data& d, int pass) { return d.loopType == LoopType::PingPong && (pass % 2) == 1; }

void bindTarget(TweenSystem::Data& d, Object& target) {
    d.bound = true;
    d.target = Ref<Object>(target);
    // A component is filed under its game object's id, which is how killTarget and hasTarget find
    // a transform's tween when given the game object.
    if (auto* go = dynamic_cast<GameObject*>(&target))
        d.targetObject = go->id();
    else if (auto* c = dynamic_cast<Component*>(&target))
        d.targetObject = c->gameObject().id();
}

std::unique_ptr<TweenSystem::Data> make(float seconds) {
    auto d = std::make_unique<TweenSystem::Data>();
    // Negative lengths become 0; a pass of length 0 is over in the first step it gets.
    d->duration = std::max(0.0f, seconds);
    return d;
}

TweenHandle add(std::unique_ptr<TweenSystem::Data> d) {
    TweenSystem* s = systemOf(true);
    // The record is dropped here and the caller gets an empty handle, on which chained setters
    // still work as no-ops.
    if (!s) return {};
    return s->add(std::move(d));
}

template <class T, class Lerp>
std::function<float(float, float)> writer(std::shared_ptr<T> from, T to, Lerp lerp, std::function<void(T)> set) {
    // from is shared, not copied, because a begin closure may rewrite it after this closure was
    // built. The closure returns the eased progress, and animate hands that result to onUpdate.
    return [from, to, lerp, set](float e, float raw) {
        // The ends are written exactly, whatever rounding the curve leaves.
        if (raw >= 1)
            set(to);
        else if (raw <= 0)
            set(*from);
        else
            set(lerp(*from, to, e));
        return e;
    };
}

}  // namespace

// ---- handle -------------------------------------------------------------------------

bool TweenHandle::isAlive() const { return id_ != 0 && live(id_) != nullptr; }

TweenHandle& TweenHandle::setEase(Ease e) {
    if (auto* d = live(id_)) d->ease = e;
    return *this;
}
TweenHandle& TweenHandle::setDelay(float seconds) {
    // Ignored once the tween has started, since animate has by then already taken the delay off
    // its clock.
    if (auto* d = live(id_); d && !d->started) d->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::setIgnoreTimeScale(bool on) {
    if (auto* d = live(id_)) d->ignoreTimeScale = on;
    return *this;
}
TweenHandle& TweenHandle::setLoops(int count, LoopType type) {
    if (auto* d = live(id_)) {
        // Every negative count means forever and 0 becomes 1, so loops is either -1 or at least 1;
        // kill and animate rely on that.
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::setTarget(Object& target) {
    if (auto* d = live(id_)) bindTarget(*d, target);
    return *this;
}
TweenHandle& TweenHandle::onUpdate(std::function<void(float)> fn) {
    if (auto* d = live(id_)) d->onUpdate = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (auto* d = live(id_)) d->onComplete = std::move(fn);
    return *this;
}

// ---- constructors -------------------------------------------------------------------

TweenHandle Tween::value(float from, float to, float seconds) {
    auto d = make(seconds);
    d->reportsValue = true;
    d->apply = [from, to](float e, float raw) { return raw >= 1 ? to : raw <= 0 ? from : from + (to - from) * e; };
    return add(std::move(d));
}

TweenHandle Tween::value(Object& target, float from, float to, float seconds, std::function<void(float)> set) {
    auto d = make(seconds);
    d->reportsValue = true;
    bindTarget(*d, target);
    d->apply = [from, to, set = std::move(set)](float e, float raw) {
        const float v = raw >= 1 ? to : raw <= 0 ? from : from + (to - from) * e;
        if (set) set(v);
        return v;
    };
    return add(std::move(d));
}

TweenHandle Tween::color(Color from, Color to, float seconds, std::function<void(Color)> set) {
    auto d = make(seconds);
    d->apply = writer<Color>(std::make_shared<Color>(from), to, &Color::lerpUnclamped, std::move(set));
    return add(std::move(d));
}

TweenHandle Tween::color(Object& target, Color from, Color to, float seconds, std::function<void(Color)> set) {
    TweenHandle h = color(from, to, seconds, std::move(set));
    h.setTarget(target);
    return h;
}

TweenHandle Tween::property(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                            float seconds) {
    auto d = make(seconds);
    d->reportsValue = true;
    bindTarget(*d, target);
    // The two closures below share this cell: begin fills it when the delay ends and apply reads
    // it on each move. Without a getter the start is 0.
    auto from = std::make_shared<float>(0.0f);
    d->begin = [from, get] { *from = get ? get() : 0.0f; };
    d->apply = [from, to, set = std::move(set)](float e, float raw) {
        const float v = raw >= 1 ? to : raw <= 0 ? *from : *from + (to - *from) * e;
        if (set) set(v);
        return v;
    };
    return add(std::move(d));
}

namespace {
// Transform tweens: start read when the delay ends, written through the transform's setter.
template <class T, class Get, class Set, class Lerp>
TweenHandle transformTween(Transform& t, T to, float seconds, Get get, Set set, Lerp lerp) {
    auto d = make(seconds);
    bindTarget(*d, t);
    // The closures check this Ref themselves because setTarget can rebind the tween to another
    // object, and then the target test in animate no longer covers the transform.
    Ref<Transform> ref(t);
    // This early read just gives the cell a value; begin replaces it when the delay ends, if the
    // transform still exists.
    auto from = std::make_shared<T>(get(t));
    d->begin = [from, ref, get] {
        if (Transform* p = ref.get()) *from = get(*p);
    };
    d->apply = writer<T>(from, to, lerp, std::function<void(T)>([ref, set](T v) {
                             if (Transform* p = ref.get()) set(*p, v);
                         }));
    return add(std::move(d));
}
}  // namespace

TweenHandle Tween::move(Transform& t, Vector3 to, float seconds) {
    return transformTween(
        t, to, seconds, [](Transform& x) { return x.position(); }, [](Transform& x, Vector3 v) { x.setPosition(v); },
        &Vector3::lerpUnclamped);
}

TweenHandle Tween::moveLocal(Transform& t, Vector3 to, float seconds) {
    return transformTween(
        t, to, seconds, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vector3 v) { x.setLocalPosition(v); }, &Vector3::lerpUnclamped);
}

TweenHandle Tween::rotate(Transform& t, Quaternion to, float seconds) {
    return transformTween(
        t, to, seconds, [](Transform& x) { return x.rotation(); }, [](Transform& x, Quaternion q) { x.setRotation(q); },
        &Quaternion::slerpUnclamped);
}

TweenHandle Tween::rotateEuler(Transform& t, Vector3 toDegrees, float seconds) {
    return transformTween(
        t, toDegrees, seconds, [](Transform& x) { return x.localEulerAngles(); },
        [](Transform& x, Vector3 e) { x.setLocalEulerAngles(e); }, &Vector3::lerpUnclamped);
}

TweenHandle Tween::scale(Transform& t, Vector3 to, float seconds) {
    return transformTween(
        t, to, seconds, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 s) { x.setLocalScale(s); },
        &Vector3::lerpUnclamped);
}

// ---- control ------------------------------------------------------------------------

void Tween::kill(TweenHandle h, bool complete) {
    if (TweenSystem* s = systemOf(false)) s->kill(h.id(), complete);
}
void Tween::killAll(GameObject& go) {
    if (TweenSystem* s = systemOf(false)) s->killTarget(go);
}
void Tween::killAll() {
    if (TweenSystem* s = systemOf(false)) s->killAll();
}
bool Tween::isTweening(GameObject& go) {
    TweenSystem* s = systemOf(false);
    return s && s->hasTarget(go);
}
int Tween::count() {
    TweenSystem* s = systemOf(false);
    return s ? s->count() : 0;
}

// ---- system -------------------------------------------------------------------------

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::current() { return systemOf(true); }

// A dead record still in the list counts as not found, so handles go inert at once rather than
// when animate erases it.
TweenSystem::Data* TweenSystem::find(std::uint64_t id) {
    if (id == 0) return nullptr;
    for (auto& d : tweens_)
        if (d->id == id) return d->dead ? nullptr : d.get();
    return nullptr;
}

TweenHandle TweenSystem::add(std::unique_ptr<Data> d) {
    d->id = ++gNextId;
    d->createdFrame = Time::frameCount();
    // Saved first, because the move below leaves d empty.
    const std::uint64_t id = d->id;
    tweens_.push_back(std::move(d));
    return TweenHandle(id);
}

void TweenSystem::finish(Data& d, bool callComplete) {
    // Flagged before the callback runs, so inside onComplete the tween's own handle is already
    // inert and killing it again cannot trigger a second call.
    d.dead = true;
    if (callComplete && d.onComplete) {
        auto fn = d.onComplete;  // the callback may start tweens and grow the list
        guarded(d.target.get(), "Tween onComplete", [&] { fn(); });
    }
}

void TweenSystem::kill(std::uint64_t id, bool complete) {
    Data* d = find(id);
    if (!d) return;
    if (complete && (!d->bound || d->target)) {
        // A tween killed during its delay has not read its start value yet, and a ping-pong tween
        // that ends where it began needs it.
        if (!d->started && d->begin) d->begin();
        // An even number of ping-pong passes ends back at the start: loops = 2 makes the last pass
        // index 1, which is reversed, so raw is 0. An endless tween has no last pass and jumps to
        // its far end.
        const bool back = d->loops > 0 && reversedPass(*d, d->loops - 1);
        const float raw = back ? 0.0f : 1.0f;
        const float out = d->apply(raw, raw);
        if (d->onUpdate) guarded(d->target.get(), "Tween onUpdate", [&] { d->onUpdate(out); });
    }
    finish(*d, complete);
}

void TweenSystem::killTarget(const GameObject& go) {
    for (auto& d : tweens_)
        if (d->bound && d->targetObject == go.id()) d->dead = true;
}

bool TweenSystem::hasTarget(const GameObject& go) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& d) { return !d->dead && d->bound && d->targetObject == go.id(); });
}

void TweenSystem::killAll() {
    for (auto& d : tweens_) d->dead = true;
}

int TweenSystem::count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& d) { return !d->dead; }));
}

void TweenSystem::animate(float scaledDt) {
    const std::int64_t frame = Time::frameCount();
    // Index loop: callbacks may add tweens (they start next frame) or kill any tween.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Data* d = tweens_[i].get();
        if (d->dead || d->createdFrame == frame) continue;
        if (d->bound && !d->target) {
            d->dead = true;  // its object is gone: end without a word
            continue;
        }
        double step = d->ignoreTimeScale ? Time::unscaledDeltaTime() : scaledDt;
        if (!d->started) {
            d->waited += step;
            if (d->waited < d->delay - slack(d->delay)) continue;
            // Time left over from the delay already moves the tween: a delay of 0.5 with 0.6
            // waited passes on 0.1. The max covers a delay that slack ended slightly early, where
            // the difference is negative.
            step = std::max(0.0, d->waited - d->delay);
            d->started = true;
            // Must run before the first apply, which interpolates from the value read here.
            if (d->begin) d->begin();
        }
        d->elapsed += step;
        const double dur = d->duration;
        float raw = 0;
        bool done = false;
        // Each turn finishes one pass, so a long step can cross several. With duration 1, loops 3
        // and elapsed 2.25, two turns take off 1 each and the third stops in pass 2 at p = 0.25.
        for (int guard = 0;; ++guard) {
            if (d->elapsed < dur - slack(dur)) {
                const float p = static_cast<float>(d->elapsed / dur);
                raw = reversedPass(*d, d->pass) ? 1.0f - p : p;
                break;
            }
            // This pass is over.
            const bool last = d->loops >= 0 && d->pass + 1 >= d->loops;
            // The final pass stops at its end value. A zero-length pass uses up no time, so
            // subtracting would never leave the loop; it advances one pass per call instead. The
            // guard limits the turns when a step is huge compared with the duration.
            if (last || dur <= 0 || guard > 10000) {
                raw = reversedPass(*d, d->pass) ? 0.0f : 1.0f;
                done = last;
                if (!last) {
                    d->pass++;
                    d->elapsed = 0;
                }
                break;
            }
            d->pass++;
            // Carries the excess into the next pass. Slack can leave elapsed just below zero,
            // which the raw tests after the loop treat as an exact end.
            d->elapsed -= dur;
        }
        // A reversed pass feeds falling raw values into the same curve, so the way back retraces
        // the way out: raw 0.25 gives the same value in both directions.
        const float eased = raw >= 1 ? 1.0f : raw <= 0 ? 0.0f : ease(d->ease, raw);
        float out = 0;
        // When guarded returns false the tween is dropped at once, with neither onUpdate nor
        // onComplete called.
        if (!guarded(d->target.get(), "Tween update", [&] { out = d->apply(eased, raw); })) {
            d->dead = true;
            continue;
        }
        if (d->onUpdate) {
            // Runs from a copy because the callback may set a new onUpdate through the handle,
            // which would replace the function while it is executing.
            auto fn = d->onUpdate;
            guarded(d->target.get(), "Tween onUpdate", [&] { fn(out); });
        }
        // Callbacks may have killed it, or grown the list (d stays valid: elements are owned by pointer).
        if (done && !d->dead) finish(*d, true);
    }
    // Erasing waits until the loop is done, when its indices and its Data pointer are no longer in
    // use.
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace dd
