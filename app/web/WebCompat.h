#pragma once

// Force-included in the browser build only: emscripten 3.1.6's C++ library declares no
// floating-point from_chars/to_chars (its deleted bool overload would be picked), so these
// stand in with the same rules: no leading space or '+', no hex prefix, the shortest text
// that reads back to the same value.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace bj_web {

template <typename Real>
std::from_chars_result realFromChars(const char* first, const char* last, Real& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool bad = p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' ||
                     (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'));
    if (bad) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<Real>(parsed);
    return {stop, std::errc()};
}

template <typename Real>
std::to_chars_result realToChars(char* first, char* last, Real value, int maxDigits) {
    char best[64] = {};
    for (int digits = 1; digits <= maxDigits; ++digits) {
        char sci[64];
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (static_cast<Real>(std::strtod(sci, nullptr)) != value && digits < maxDigits) continue;
        // The same digits in plain notation, chosen where that is no longer.
        char fixedText[400];
        const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
        const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
        std::snprintf(fixedText, sizeof fixedText, "%.*f", decimals, static_cast<double>(value));
        // Both write e+06; only the mantissa's trailing zeros go.
        std::string s(sci);
        const auto e = s.find('e');
        std::string mant = s.substr(0, e), exp = s.substr(e);
        if (mant.find('.') != std::string::npos) {
            while (mant.back() == '0') mant.pop_back();
            if (mant.back() == '.') mant.pop_back();
        }
        s = mant + exp;
        const std::string f(fixedText);
        const std::string& chosen = f.size() <= s.size() ? f : s;
        std::snprintf(best, sizeof best, "%s", chosen.c_str());
        break;
    }
    const size_t n = std::strlen(best);
    if (static_cast<size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, best, n);
    return {first + n, std::errc()};
}

}  // namespace bj_web

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return bj_web::realFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return bj_web::realFromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return bj_web::realToChars(first, last, value, 17);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return bj_web::realToChars(first, last, value, 9);
}

}  // namespace std
