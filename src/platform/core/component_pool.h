// Where components, game objects and the frames of timed sequences live: pools of equally
// sized slots, one pool per slot size, cut from blocks in address order. Components of one
// type made one after another (a scene load, a spawner) sit one after another, so the
// frame's hook lists, which keep creation order, walk memory forward instead of hopping
// over the objects, transforms and strings allocated in between; the sequences one
// behaviour starts together likewise. A freed slot is reused first; a pool that is wholly
// free again (its scene unloaded) starts over at its first block. Sanitizer builds use the
// global allocator, so freed components stay poisoned. Single-threaded, like the world.
#pragma once
#include <cstddef>

namespace dd::detail {

/// A slot for an object of n bytes (alignment up to alignof(std::max_align_t)).
void* componentAllocate(std::size_t n);
/// Gives back a slot from componentAllocate(n).
void componentRelease(void* p, std::size_t n) noexcept;

}  // namespace dd::detail
