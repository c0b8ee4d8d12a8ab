#include "platform/core/float_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qv {
namespace {

// A positive finite value as significant digits and the decimal exponent of the first.
struct Decimal {
  char digits[12];
  int count = 0;
  int exponent = 0;
};

// `value` rounded to `count` significant digits. A float widens to double exactly, and printf's
// %e rounds the exact binary value, so this is the nearest such decimal.
Decimal nearest(float value, int count) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

// The next decimal up in the last digit, carrying into a new leading digit where needed.
Decimal nextUp(Decimal d) {
  int i = d.count - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
  return d;
}

bool readsBack(const Decimal& d, float value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*se%d", d.count, d.digits, d.exponent - d.count + 1);
  return std::strtof(text, nullptr) == value;
}

Decimal shortest(float value) {
  for (int count = 1;; ++count) {
    const Decimal d = nearest(value, count);
    if (readsBack(d, value)) return d;
    // Just above a power of two the gap below is half the gap above, so the nearest decimal can
    // fall outside below while the next one up still reads back.
    const Decimal up = nextUp(d);
    if (readsBack(up, value)) return up;
  }
}

char* writeFixed(char* out, const Decimal& d) {
  if (d.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > d.exponent; --i) *out++ = '0';
    return std::copy(d.digits, d.digits + d.count, out);
  }
  for (int i = 0; i < d.count || i <= d.exponent; ++i) {
    if (i == d.exponent + 1) *out++ = '.';
    *out++ = i < d.count ? d.digits[i] : '0';
  }
  return out;
}

char* writeScientific(char* out, const Decimal& d) {
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = '.';
    out = std::copy(d.digits + 1, d.digits + d.count, out);
  }
  return out + std::snprintf(out, 8, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
}

}  // namespace

char* formatFloat(char* first, float value) {
  char* out = first;
  if (std::signbit(value)) *out++ = '-';
  if (std::isnan(value)) return std::copy_n("nan", 3, out);
  if (std::isinf(value)) return std::copy_n("inf", 3, out);
  if (value == 0.0f) {
    *out++ = '0';
    return out;
  }
  Decimal d = shortest(std::fabs(value));
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  char fixed[kFloatTextMax + 48];
  char scientific[kFloatTextMax];
  const auto fixedLength = writeFixed(fixed, d) - fixed;
  const auto scientificLength = writeScientific(scientific, d) - scientific;
  if (fixedLength > scientificLength) return std::copy_n(scientific, scientificLength, out);
  // A whole number wider than its shortest digits prints every digit of its exact value, as
  // to_chars does, rather than the shortest digits padded with zeros.
  if (d.exponent >= d.count) {
    return out + std::snprintf(out, kFloatTextMax, "%.0f", std::fabs(static_cast<double>(value)));
  }
  return std::copy_n(fixed, fixedLength, out);
}

std::string formatFloat(float value) {
  char text[kFloatTextMax];
  return std::string(text, formatFloat(text, value));
}

namespace {

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((text[i] | 0x20) != word[i]) return false;
  }
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isDecimal(std::string_view text) {
  std::size_t i = 0;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t exponentStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  return i > exponentStart && i == text.size();
}

}  // namespace

namespace {

template <class T, T (*read)(const char*, char**)>
bool parseNumber(std::string_view text, T& out) {
  std::string_view body = text;
  const bool negative = !body.empty() && body.front() == '-';
  if (negative) body.remove_prefix(1);
  if (startsWithWord(body, "inf") || startsWithWord(body, "infinity")) {
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  if (startsWithWord(body, "nan")) {
    out = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
    return true;
  }
  if (!isDecimal(body)) return false;
  // strtof needs a terminated copy; its grammar is wider than ours, which isDecimal has narrowed.
  const std::string copy(text);
  errno = 0;
  const T value = read(copy.c_str(), nullptr);
  // Subnormal results also raise ERANGE but are numbers a float holds; only a magnitude that
  // left the range (to infinity, or to zero from a non-zero text) is refused.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
  out = value;
  return true;
}

}  // namespace

bool parseFloat(std::string_view text, float& out) {
  return parseNumber<float, std::strtof>(text, out);
}

bool parseFloat(std::string_view text, double& out) {
  return parseNumber<double, std::strtod>(text, out);
}

}  // namespace qv
