// The runtime's errors: what a checked handle, a checked list or a bad call raises.
// The per-callback guard (guard.h) catches them, logs one line and lets the frame go on.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace dd {

/// Dereferencing a null or destroyed handle.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

/// Indexing an authored list outside its bounds.
class IndexOutOfRangeError : public std::runtime_error {
public:
    explicit IndexOutOfRangeError(const std::string& what) : std::runtime_error(what) {}
};

/// A call that cannot be made in the current state (wrong argument kinds, unknown name...).
class InvalidOperationError : public std::runtime_error {
public:
    explicit InvalidOperationError(const std::string& what) : std::runtime_error(what) {}
};

/// Raises the index error for index i of a list of size n.
[[noreturn]] void throwIndexError(long long i, std::size_t n);
/// Raises the null-reference error naming what was missing.
[[noreturn]] void throwNullError(const char* typeName);

}  // namespace dd
