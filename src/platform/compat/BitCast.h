#pragma once

#include <bit>
#include <type_traits>

// std::bit_cast, or where the standard library lacks it (the web build's), the compiler's
// builtin that the standard one is made of.
namespace esc {
#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif
}  // namespace esc
