// SmallVector: a list that keeps its first N elements inside itself and only goes to the
// heap past them. For the short per-call lists of the frame loop (an object's behaviours,
// a callback's receivers), which must not allocate every frame. Elements are plain values.
#pragma once
#include <cstddef>
#include <type_traits>
#include <vector>

namespace dd {

template <class T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);

public:
    void push_back(const T& v) {
        if (!spilled_) {
            if (size_ < N) {
                inline_[size_++] = v;
                return;
            }
            heap_.assign(inline_, inline_ + size_);
            spilled_ = true;
        }
        heap_.push_back(v);
    }
    void clear() {
        size_ = 0;
        heap_.clear();
        spilled_ = false;
    }
    std::size_t size() const { return spilled_ ? heap_.size() : size_; }
    bool empty() const { return size() == 0; }
    T* begin() { return spilled_ ? heap_.data() : inline_; }
    T* end() { return begin() + size(); }
    const T* begin() const { return spilled_ ? heap_.data() : inline_; }
    const T* end() const { return begin() + size(); }
    T& operator[](std::size_t i) { return begin()[i]; }

private:
    T inline_[N]{};
    std::size_t size_ = 0;
    std::vector<T> heap_;
    bool spilled_ = false;
};

}  // namespace dd
