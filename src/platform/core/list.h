// List<T>: the authored list type. Same as std::vector, but indexing checks its bounds and
// raises IndexOutOfRangeError, so a bad index in scene data is a logged error, not a crash.
#pragma once
#include <vector>

#include "platform/core/errors.h"

namespace dd {

template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
    List() = default;
    List(const std::vector<T>& v) : std::vector<T>(v) {}
    List(std::vector<T>&& v) : std::vector<T>(std::move(v)) {}

    /// Checked element access; raises IndexOutOfRangeError when i is outside [0, size).
    template <class I>
    T& operator[](I i) {
        if (i < 0 || static_cast<std::size_t>(i) >= this->size()) throwIndexError(static_cast<long long>(i), this->size());
        return std::vector<T>::operator[](static_cast<std::size_t>(i));
    }
    template <class I>
    const T& operator[](I i) const {
        if (i < 0 || static_cast<std::size_t>(i) >= this->size()) throwIndexError(static_cast<long long>(i), this->size());
        return std::vector<T>::operator[](static_cast<std::size_t>(i));
    }
    /// Number of elements as the game counts them.
    int count() const { return static_cast<int>(this->size()); }
};

}  // namespace dd
