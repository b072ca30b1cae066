#include "platform/core/component_pool.h"

#include <algorithm>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DD_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_POOL_BYPASS 1
#endif
#endif

namespace dd::detail {
namespace {

constexpr std::size_t kGrain = 16;      // slot sizes step by this (and slots are aligned to it)
constexpr std::size_t kLargest = 1024;  // bigger objects come from the global allocator
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kFirstBlock = 4096;
constexpr std::size_t kLargestBlock = 256 * 1024;

// One slot size. Slots are cut from blocks in address order; a freed slot is reused first.
// When every slot of the pool is free again (a scene unloaded), cutting starts over at the
// first block, so the next load lies in address order again.
struct Pool {
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Block {
        char* begin;
        char* end;
    };
    std::size_t slot = 0;
    std::size_t live = 0;
    FreeSlot* freed = nullptr;
    char* next = nullptr;  // room left in blocks[current]
    char* end = nullptr;
    std::size_t current = 0;
    std::vector<Block> blocks;  // kept for the whole run

    void* allocate() {
        ++live;
        if (freed) {
            FreeSlot* s = freed;
            freed = s->next;
            return s;
        }
        if (next == end) nextBlock();
        void* p = next;
        next += slot;
        return p;
    }
    void release(void* p) {
        if (--live == 0) {
            freed = nullptr;
            current = 0;
            next = blocks[0].begin;
            end = blocks[0].end;
            return;
        }
        auto* s = static_cast<FreeSlot*>(p);
        s->next = freed;
        freed = s;
    }
    void nextBlock() {
        if (!blocks.empty() && current + 1 < blocks.size()) {
            ++current;
        } else {
            const std::size_t room = blocks.empty() ? kFirstBlock : std::min(kLargestBlock, 2 * static_cast<std::size_t>(blocks.back().end - blocks.back().begin));
            const std::size_t bytes = std::max(room, slot * 8) / slot * slot;
            char* b = static_cast<char*>(::operator new(bytes, std::align_val_t{64}));
            blocks.push_back({b, b + bytes});
            current = blocks.size() - 1;
        }
        next = blocks[current].begin;
        end = blocks[current].end;
    }
};

Pool* pools() {
    // Never freed: components may be released by static destructors after any of ours.
    static Pool* p = [] {
        auto* all = new Pool[kClasses];
        for (std::size_t i = 0; i < kClasses; ++i) all[i].slot = (i + 1) * kGrain;
        return all;
    }();
    return p;
}

std::size_t classOf(std::size_t n) { return (n + kGrain - 1) / kGrain - 1; }

}  // namespace

void* componentAllocate(std::size_t n) {
#ifndef DD_POOL_BYPASS
    if (n > 0 && n <= kLargest) return pools()[classOf(n)].allocate();
#endif
    return ::operator new(n);
}

void componentRelease(void* p, std::size_t n) noexcept {
    if (!p) return;
#ifndef DD_POOL_BYPASS
    if (n > 0 && n <= kLargest) {
        pools()[classOf(n)].release(p);
        return;
    }
#endif
    ::operator delete(p);
}

}  // namespace dd::detail
