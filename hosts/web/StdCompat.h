// What the standard library of Debian's Emscripten (libc++ 13) lacks of C++20 and the engine
// uses: std::bit_cast, and std::from_chars / std::to_chars for float and double (the shortest
// form that reads back to the same value, as the engine's settings file and trace write them).
// Force-included into every file of the web build; each part only where the library lacks it.
// The float conversions are webcompat::fromChars / toChars everywhere, so that a native test
// holds them to the standard library's own.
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

namespace webcompat {

// from_chars' grammar, then strtod on a NUL-terminated copy: no leading space, no '+', no hex.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
  char buffer[128];
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n == 0 || *first == '+' ||
      (*first != '-' && *first != '.' && (*first < '0' || *first > '9') && *first != 'i' && *first != 'I' &&
       *first != 'n' && *first != 'N'))
    return {first, std::errc::invalid_argument};
  const std::size_t take = n < sizeof buffer - 1 ? n : sizeof buffer - 1;
  std::memcpy(buffer, first, take);
  buffer[take] = '\0';
  const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = digits == buffer ? T(0) : -T(0);
    return {first + (digits - buffer) + 1, std::errc{}};  // "0x..." reads as 0 followed by "x..."
  }
  char* end = nullptr;
  errno = 0;
  const T read = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buffer, &end))
                                          : static_cast<T>(std::strtod(buffer, &end));
  if (end == buffer) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - buffer);
  if (errno == ERANGE && (read == T(0) || std::isinf(read))) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc{}};
}

// The fewest significant digits that read back to the same value.
template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
  char buffer[64];
  int written = 0;
  if (std::isnan(value)) {
    written = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    written = std::snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  } else {
    const int most = std::is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits <= most; ++digits) {
      written = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
      const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(buffer, nullptr))
                                              : static_cast<T>(std::strtod(buffer, nullptr));
      if (back == value) break;
    }
  }
  if (written < 0 || written > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, static_cast<std::size_t>(written));
  return {first + written, std::errc{}};
}

}  // namespace webcompat

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#ifndef __cpp_lib_to_chars

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return webcompat::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return webcompat::fromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return webcompat::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return webcompat::toChars(first, last, value);
}
#endif

}  // namespace std
