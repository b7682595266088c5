#pragma once

// The coroutine library as `coro`: the standard one, or where the standard library still
// ships it only under std::experimental (the web build's), that one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace esc {
namespace coro = std;
}  // namespace esc
#else
#include <experimental/coroutine>
namespace esc {
namespace coro = std::experimental;
}  // namespace esc
#endif
