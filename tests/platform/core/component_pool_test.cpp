// Where components and game objects live: slots of one size in creation order, a freed slot
// taken first, a pool that empties starting over at its first block; under AddressSanitizer
// the global allocator, so a freed component is still caught when touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/component_pool.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

#if defined(__SANITIZE_ADDRESS__)
#define DD_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_TEST_ASAN 1
#endif
#endif

namespace dd {

struct PoolProbe : Behaviour {
    DD_OBJECT(PoolProbe, Behaviour)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
DD_REGISTER(PoolProbe) {}

namespace {

#ifndef DD_TEST_ASAN
std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ComponentPool, ComponentsMadeOneAfterAnotherLieOneAfterAnother) {
    log::setEcho(false);
    World world;
    std::vector<PoolProbe*> made;
    for (int i = 0; i < 200; ++i) {
        GameObject& go = GameObject::create("p");  // an object, its transform and its name in between
        made.push_back(&go.addComponent<PoolProbe>());
    }
    // Slots step by the size rounded up to 16 bytes; a new block may start elsewhere, but
    // nearly every neighbour is the next slot.
    const std::uintptr_t slot = (sizeof(PoolProbe) + 15) / 16 * 16;
    int adjacent = 0;
    for (std::size_t i = 1; i < made.size(); ++i)
        if (address(made[i]) == address(made[i - 1]) + slot) ++adjacent;
    EXPECT_GE(adjacent, 190);
    world.stepFrames(2);
    ASSERT_GT(made.front()->ticks, 0);
    for (PoolProbe* p : made) EXPECT_EQ(p->ticks, made.front()->ticks) << "every pooled behaviour gets its Update";
}

TEST(ComponentPool, AFreedSlotIsTakenFirstAndAnEmptyPoolStartsOver) {
    // A slot size nothing else in this test program uses.
    constexpr std::size_t kSize = 1000;
    void* a = detail::componentAllocate(kSize);
    void* b = detail::componentAllocate(kSize);
    void* c = detail::componentAllocate(kSize);
    EXPECT_EQ(address(b), address(a) + 1008);
    detail::componentRelease(b, kSize);
    void* again = detail::componentAllocate(kSize);
    EXPECT_EQ(again, b);
    detail::componentRelease(a, kSize);
    detail::componentRelease(again, kSize);
    detail::componentRelease(c, kSize);
    // Wholly free: the next load begins at the first slot again, in address order.
    EXPECT_EQ(detail::componentAllocate(kSize), a);
    EXPECT_EQ(detail::componentAllocate(kSize), b);
    detail::componentRelease(a, kSize);
    detail::componentRelease(b, kSize);
}

TEST(ComponentPool, LargeObjectsAndNothingAtAllAreHandled) {
    void* big = detail::componentAllocate(4096);  // beyond the pools: the global allocator
    ASSERT_NE(big, nullptr);
    static_cast<char*>(big)[4095] = 1;
    detail::componentRelease(big, 4096);
    detail::componentRelease(nullptr, 64);  // like delete on null
}
#else
TEST(ComponentPool, AFreedComponentIsStillCaughtWhenTouched) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            log::setEcho(false);
            World world;
            PoolProbe& p = GameObject::create("p").addComponent<PoolProbe>();
            PoolProbe* raw = &p;
            destroyImmediate(&p.gameObject());
            volatile int t = raw->ticks;
            (void)t;
        },
        // AddressSanitizer's report, or UndefinedBehaviorSanitizer's when it sees the freed
        // object's cleared type first (clang checks the type of every member access).
        "use-after-free|invalid vptr");
}
#endif

}  // namespace
}  // namespace dd
