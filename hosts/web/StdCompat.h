// What the standard library of Debian's Emscripten (libc++ 13) lacks of C++20 and the engine
// uses: std::bit_cast, and std::from_chars / std::to_chars for float and double (the shortest
// form that reads back to the same value, as the engine's settings file and trace write them).
// Force-included into every file of the web build; each part only where the library lacks it.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#ifndef __cpp_lib_to_chars
namespace pasta_compat {

// from_chars' grammar, then strtod on a NUL-terminated copy: no leading space, no '+', no hex.
template <class T>
from_chars_result readFloat(const char* first, const char* last, T& value) {
  char buffer[128];
  const size_t n = static_cast<size_t>(last - first);
  if (n == 0 || *first == '+' ||
      (*first != '-' && *first != '.' && (*first < '0' || *first > '9') && *first != 'i' && *first != 'I' &&
       *first != 'n' && *first != 'N'))
    return {first, errc::invalid_argument};
  const size_t take = n < sizeof buffer - 1 ? n : sizeof buffer - 1;
  memcpy(buffer, first, take);
  buffer[take] = '\0';
  const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = T(0);
    return {first + (digits - buffer) + 1, errc{}};  // "0x..." reads as 0 followed by "x..."
  }
  char* end = nullptr;
  errno = 0;
  const T read =
      is_same_v<T, float> ? static_cast<T>(strtof(buffer, &end)) : static_cast<T>(strtod(buffer, &end));
  if (end == buffer) return {first, errc::invalid_argument};
  const char* stop = first + (end - buffer);
  if (errno == ERANGE && (read == T(0) || isinf(read))) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc{}};
}

// The fewest significant digits that read back to the same value.
template <class T>
to_chars_result writeFloat(char* first, char* last, T value) {
  char buffer[64];
  int written = 0;
  if (isnan(value)) {
    written = snprintf(buffer, sizeof buffer, "%s", signbit(value) ? "-nan" : "nan");
  } else if (isinf(value)) {
    written = snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  } else {
    const int most = is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits <= most; ++digits) {
      written = snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
      const T back = is_same_v<T, float> ? static_cast<T>(strtof(buffer, nullptr))
                                         : static_cast<T>(strtod(buffer, nullptr));
      if (back == value) break;
    }
  }
  if (written < 0 || written > last - first) return {last, errc::value_too_large};
  memcpy(first, buffer, static_cast<size_t>(written));
  return {first + written, errc{}};
}

}  // namespace pasta_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return pasta_compat::readFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return pasta_compat::readFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return pasta_compat::writeFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return pasta_compat::writeFloat(first, last, value);
}
#endif

}  // namespace std
