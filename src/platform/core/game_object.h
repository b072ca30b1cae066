// Scene objects: GameObject, Component, Behaviour and Transform.
// A GameObject owns its components; a World owns its GameObjects. Behaviours receive the
// lifecycle hooks (Awake, OnEnable, Start, Update, ...) from the World's frame loop, each
// call inside the per-callback guard. Depends on math, object, reflection, coroutine.
#pragma once
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "platform/core/component_pool.h"
#include "platform/core/coroutine.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"

namespace dd {

class Transform;
class World;
class Collider;
struct Collision;

enum class Space { World, Self };

class Component : public Object {
    DD_OBJECT(Component, Object)
public:
    ~Component() override;
    // Components come from pools by size (platform/core/component_pool.h), so those made
    // together lie together in memory.
    static void* operator new(std::size_t n) { return detail::componentAllocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::componentRelease(p, n); }
    static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
    /// The object this component hangs on; valid for the component's whole life.
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& t) const;

    template <class T>
    Ref<T> getComponent() const;
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> getComponentInParent() const;
    template <class T>
    std::vector<Ref<T>> getComponents() const;
    template <class T>
    std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;

    bool destroyPending() const { return destroyPending_; }
    /// True once this component's destroy hook has begun: it is about to be freed.
    bool ending() const { return ending_; }
    /// The reflected type, recorded when the component was added: per-frame type checks read
    /// this tag instead of asking the language's run-time type information.
    const TypeInfo& typeTag() const { return typeTag_ ? *typeTag_ : type(); }
    /// True when this component is a T (or derives from it), by the recorded type.
    template <class T>
    bool is() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    const TypeInfo* typeTag_ = nullptr;
    bool destroyPending_ = false;
    bool ending_ = false;
};

namespace detail {
/// True when T declares its own reflected type (DD_OBJECT), so that a component whose
/// recorded type is, or derives from, T::staticType() really is a T.
template <class T>
concept OwnReflectedComponent = std::is_base_of_v<Component, T> && requires { &T::type; } &&
                                std::is_same_v<decltype(&T::type), const TypeInfo& (T::*)() const>;
/// The component as a T, or nullptr: by the recorded type where T has one, else by the
/// language's cast (interfaces such as pointer handlers).
template <class T>
T* componentAs(Component* c) {
    if constexpr (OwnReflectedComponent<T>) {
        return c->typeTag().isA(T::staticType()) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

enum HookBit : unsigned { HookUpdate = 1, HookLateUpdate = 2, HookFixedUpdate = 4, HookOnGUI = 8, HookAnimatorMove = 256 };
constexpr int kHookListCount = 4;

class Behaviour : public Component {
    DD_OBJECT(Behaviour, Component)
public:
    ~Behaviour() override;
    bool enabled() const { return enabled_; }
    /// Switches the behaviour on or off; OnEnable / OnDisable run when its object is active.
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// False once the base OnAnimatorMove has run for this behaviour: its class does not override it.
    bool mayOverrideAnimatorMove() const { return (hooks_ & HookAnimatorMove) != 0; }

    // ---- lifecycle hooks ------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnGUI();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    /// Root motion of this object's animator; a behaviour that overrides it takes the motion over.
    virtual void OnAnimatorMove();
    virtual void OnAnimatorIK(int layer) {}

    // ---- timed sequences ------------------------------------------------------------
    /// Starts a sequence owned by this behaviour; it runs at once up to its first wait.
    /// A behaviour whose object is inactive cannot start one (logs an error, returns an empty handle).
    Coroutine StartCoroutine(Co co);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();
    /// Calls the registered operation `method` of this behaviour after `delay` s of scaled time.
    void Invoke(const std::string& method, float delay);
    /// Calls it after `delay`, then every `rate` s of scaled time until cancelled.
    void InvokeRepeating(const std::string& method, float delay, float rate);
    /// Same with a function; `key` names it for CancelInvoke / IsInvoking.
    void Invoke(const std::string& key, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& key, float delay, float rate, std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(const std::string& key);
    bool IsInvoking(const std::string& key) const;
    bool IsInvoking() const;

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool startQueued_ = false;
    unsigned hooks_ = HookUpdate | HookLateUpdate | HookFixedUpdate | HookOnGUI | HookAnimatorMove;
    int hookSlot_[kHookListCount] = {-1, -1, -1, -1};
    int coroutineCount_ = 0;
};

class Transform final : public Component {
    DD_OBJECT(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    /// World scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its forward axis points along dir.
    void setForward(const Vector3& dir) { setRotation(Quaternion::lookRotation(dir)); }

    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world placement is kept, else the local one.
    void setParent(Transform* p, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child i; raises IndexOutOfRangeError when i is out of range.
    Transform& getChild(int i) const;
    /// Descendant by relative path "a/b/c", or nullptr.
    Transform* find(const std::string& path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }
    const std::vector<Transform*>& children() const { return children_; }

    Vector3 transformPoint(const Vector3& p) const;
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(const Vector3& d) const { return Quaternion::inverse(rotation()) * d; }
    Vector3 transformVector(const Vector3& v) const;
    Vector3 inverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }
    void rotate(const Vector3& eulers, Space space = Space::Self);
    void rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float angle);
    void translate(const Vector3& v, Space space = Space::Self);

    /// A pose for this transform (local rotation, and position when given) that is marked
    /// changed only by markPosed(): an animator sets a whole figure's bones, then marks each
    /// changed subtree once instead of once a bone. A pose equal to the current one changes
    /// nothing.
    void setLocalPoseUnmarked(const Quaternion& rotation, const Vector3* position);
    /// Marks every transform of the list whose pose was set unmarked, as a change of each
    /// would have; the list may hold parents and children in any order.
    static void markPosed(const std::vector<Transform*>& posed);

    /// Bumped on every change of this transform or an ancestor's; lets back ends resync.
    std::uint64_t version() const { return version_; }
    /// A watched transform's changes (its own or an ancestor's) are counted in
    /// watchedChanges(): a back end keeping copies of things that seldom move (the physics
    /// world's static colliders) can tell with one read that none of them moved.
    void setWatched(bool on) { watched_ = on; }
    static std::uint64_t watchedChanges() { return watchedChanges_; }
    /// Counts the changes of every transform since the run began: when it has not moved,
    /// no transform anywhere has.
    static std::uint64_t changes() { return stamps_; }

private:
    friend class GameObject;
    friend class World;
    void touch();
    // The world matrix is kept until this transform or an ancestor changes. A transform whose
    // matrix is valid has valid ancestors (computing it computes theirs), so marking a
    // subtree stale stops at the first transform already stale.
    void invalidateWorld();
    mutable Matrix4x4 worldMatrix_;
    mutable bool worldMatrixValid_ = false;
    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A change stamps this transform and its whole subtree with a new number from one
    // counter, so version() is a plain read however deep the object sits and however much
    // else moves: a static collider's check stays one load while characters walk about.
    void stampSubtree(std::uint64_t stamp);
    static inline std::uint64_t stamps_ = 0;
    std::uint64_t version_ = ++stamps_;
    bool watched_ = false;
    bool posePending_ = false;
    static inline std::uint64_t watchedChanges_ = 0;
};

class GameObject final : public Object {
    DD_OBJECT(GameObject, Object)
public:
    /// Makes an empty active object in the active scene of the current world.
    static GameObject& create(const std::string& name = "GameObject");
    ~GameObject() override;
    // From the same pools as components: a load's objects lie together too.
    static void* operator new(std::size_t n) { return detail::componentAllocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { detail::componentRelease(p, n); }

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& t) { tag_ = t; }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    /// Sets the layer; values outside 0..31 are an error and leave it unchanged.
    void setLayer(int l);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off; the change reaches every descendant's behaviours.
    void setActive(bool on);
    Transform& transform() const { return *transform_; }
    int sceneHandle() const { return scene_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T>
    T& addComponent();
    /// Adds a component of a registered type; nullptr for an abstract or non-component type.
    Component* addComponent(const TypeInfo& type);
    template <class T>
    Ref<T> getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<Ref<T>> getComponents() const;
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const;
    Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> getComponentInParent() const;
    Component* getComponentInParent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// First active object of this name in any loaded scene, or nullptr.
    static GameObject* find(const std::string& name);
    /// First active object with this tag, or nullptr.
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(World& w, const std::string& name, int scene);
    void attach(std::unique_ptr<Component> c);
    void setActiveInHierarchy(bool on);
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool dying_ = false;
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object or component at the end of this frame (or after delay s of scaled time).
void destroy(Object* o, float delay = 0);
inline void destroy(const Ref<Object>& o, float delay = 0) { destroy(o.get(), delay); }
/// Destroys it now; use only outside of its own callbacks.
void destroyImmediate(Object* o);
/// Clones a game object and its whole hierarchy with the authored values of their components;
/// references inside the clone point at the clone's own parts.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
/// Keeps an object (a root) alive across scene loads.
void dontDestroyOnLoad(GameObject& go);
/// First live component of this type (or derived) in load order, or null.
template <class T>
Ref<T> findObjectOfType(bool includeInactive = false);
Component* findObjectOfType(const TypeInfo& type, bool includeInactive = false);
template <class T>
std::vector<Ref<T>> findObjectsOfType(bool includeInactive = false);
std::vector<Component*> findObjectsOfType(const TypeInfo& type, bool includeInactive = false);

// ---- templates ----------------------------------------------------------------------

template <class T>
T& GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
bool Component::is() const {
    return detail::componentAs<T>(const_cast<Component*>(this)) != nullptr;
}

template <class T>
Ref<T> GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* p = detail::componentAs<T>(c.get()); p && !c->destroyPending()) return Ref<T>(p);
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::getComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (auto* p = detail::componentAs<T>(c.get())) out.push_back(Ref<T>(p));
    return out;
}

namespace detail {
template <class T, class F>
void visitHierarchy(const Transform& t, bool includeInactive, F&& f);
}

template <class T>
Ref<T> GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return {};
    if (auto r = getComponent<T>()) return r;
    for (Transform* c : transform_->children()) {
        if (auto r = c->gameObject().getComponentInChildren<T>(includeInactive)) return r;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto& r : getComponents<T>()) out.push_back(r);
    for (Transform* c : transform_->children()) {
        for (auto& r : c->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(r);
    }
    return out;
}

template <class T>
Ref<T> GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (auto r = t->gameObject().getComponent<T>()) return r;
    }
    return {};
}

template <class T>
Ref<T> Component::getComponent() const { return owner_->getComponent<T>(); }
template <class T>
Ref<T> Component::getComponentInChildren(bool includeInactive) const { return owner_->getComponentInChildren<T>(includeInactive); }
template <class T>
Ref<T> Component::getComponentInParent() const { return owner_->getComponentInParent<T>(); }
template <class T>
std::vector<Ref<T>> Component::getComponents() const { return owner_->getComponents<T>(); }
template <class T>
std::vector<Ref<T>> Component::getComponentsInChildren(bool includeInactive) const {
    return owner_->getComponentsInChildren<T>(includeInactive);
}

template <class T>
Ref<T> findObjectOfType(bool includeInactive) {
    Component* c = findObjectOfType(T::staticType(), includeInactive);
    return Ref<T>(c ? detail::componentAs<T>(c) : nullptr);
}
template <class T>
std::vector<Ref<T>> findObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> out;
    for (Component* c : findObjectsOfType(T::staticType(), includeInactive))
        if (auto* p = detail::componentAs<T>(c)) out.push_back(Ref<T>(p));
    return out;
}

}  // namespace dd
