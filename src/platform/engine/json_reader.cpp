/*
 * Parses JSON text in one forward pass by recursive descent, building the value in place inside
 * the caller's json. ReadPlainJson makes a reader for the text and runs ReadDocument, which hands
 * over to ReadValue. That picks a reader from the first character, and objects and arrays call
 * back into it for their contents. The methods share one cursor, which a successful read leaves
 * just past what it consumed. A false return passes straight up and ends the parse, so a failed
 * read need not restore the cursor or the output.
 */
#include "platform/engine/json_reader.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::Content {

namespace {
using nlohmann::json;

// Holds pointers into the caller's text rather than a copy, so the text must outlive the reader.
// The text need not end in a zero byte, which is why the cursor is compared with `end` before it
// is read.
class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : at(text.data()), end(text.data() + text.size()) {}

  bool ReadDocument(json& out) {
    SkipSpace();
    if (!ReadValue(out)) return false;
    SkipSpace();
    // Leftover text fails the read: "1 2" stops at the 2.
    return at == end;
  }

 private:
  void SkipSpace() {
    while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
  }
  // The remaining length is checked before the comparison. What follows the word is not: in
  // "truex" the x is left for the caller, which fails on it.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word)
      return false;
    at += word.size();
    return true;
  }

  // Recurses once per nesting level with no depth check, so the stack relies on the caller's
  // bound.
  bool ReadValue(json& out) {
    if (at == end) return false;
    switch (*at) {
      case '{':
        return ReadObject(out);
      case '[':
        return ReadArray(out);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return ReadNumber(out);
    }
  }

  bool ReadObject(json& out) {
    ++at;  // {
    out = json::object();
    SkipSpace();
    if (at < end && *at == '}') {
      ++at;
      return true;
    }
    auto& members = *out.get_ptr<json::object_t*>();
    while (true) {
      SkipSpace();
      std::string key;
      if (at == end || *at != '"' || !ReadString(key)) return false;
      SkipSpace();
      if (at == end || *at != ':') return false;
      ++at;
      SkipSpace();
      // A repeated key keeps its last value, as the library's parser does.
      json& value = members[std::move(key)];
      value = json();
      if (!ReadValue(value)) return false;
      SkipSpace();
      if (at == end) return false;
      if (*at == ',') {
        // The next pass demands a quote, so a trailing comma as in {"a":1,} fails.
        ++at;
        continue;
      }
      if (*at != '}') return false;
      ++at;
      return true;
    }
  }

  bool ReadArray(json& out) {
    ++at;  // [
    out = json::array();
    SkipSpace();
    if (at < end && *at == ']') {
      ++at;
      return true;
    }
    auto& items = *out.get_ptr<json::array_t*>();
    while (true) {
      SkipSpace();
      // The new element's reference holds until the next emplace_back, and the nested read is
      // finished by then.
      if (!ReadValue(items.emplace_back())) return false;
      SkipSpace();
      if (at == end) return false;
      if (*at == ',') {
        ++at;
        continue;
      }
      if (*at != ']') return false;
      ++at;
      return true;
    }
  }

  // ASCII strings with the short escapes; anything else is left to the library.
  bool ReadString(std::string& out) {
    ++at;  // "
    // Start of the pending run of unescaped characters, copied in one append at an escape or the
    // closing quote.
    const char* start = at;
    while (at < end) {
      const unsigned char c = static_cast<unsigned char>(*at);
      if (c == '"') {
        out.append(start, at);
        ++at;
        return true;
      }
      if (c < 0x20 || c >= 0x80) return false;
      if (c == '\\') {
        out.append(start, at);
        if (++at == end) return false;
        switch (*at) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          default:
            return false;  // \u and mistakes
        }
        start = ++at;
        continue;
      }
      ++at;
    }
    return false;
  }

  // JSON's number grammar. Whole numbers of up to 18 digits are exact in 64 bits; decimals
  // are converted by strtod, as the library does; anything longer or out of range is left
  // to the library.
  bool ReadNumber(json& out) {
    const char* start = at;
    const bool negative = at < end && *at == '-';
    if (negative) ++at;
    if (at == end || *at < '0' || *at > '9') return false;
    // A leading zero stands alone: "01" stops at the 1, which the caller then rejects.
    if (*at == '0') {
      ++at;
    } else {
      while (at < end && *at >= '0' && *at <= '9') ++at;
    }
    const char* digitsEnd = at;
    bool decimal = false;
    if (at < end && *at == '.') {
      decimal = true;
      ++at;
      if (at == end || *at < '0' || *at > '9') return false;
      while (at < end && *at >= '0' && *at <= '9') ++at;
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
      decimal = true;
      ++at;
      if (at < end && (*at == '+' || *at == '-')) ++at;
      if (at == end || *at < '0' || *at > '9') return false;
      while (at < end && *at >= '0' && *at <= '9') ++at;
    }
    if (!decimal) {
      const char* digits = start + (negative ? 1 : 0);
      // The largest 18-digit number, 999999999999999999, is below the 64-bit limit of about
      // 9.2e18, so neither the sum nor its negation overflows.
      if (digitsEnd - digits > 18) return false;
      long long value = 0;
      for (const char* d = digits; d < digitsEnd; ++d) value = value * 10 + (*d - '0');
      if (negative)
        out = static_cast<json::number_integer_t>(-value);
      else
        out = static_cast<json::number_unsigned_t>(value);
      return true;
    }
    // strtod needs a terminated string, and 60 characters plus the zero fit the buffer.
    if (at - start > 60) return false;
    char buffer[64];
    std::copy(start, at, buffer);
    buffer[at - start] = '\0';
    char* stop = nullptr;
    const double value = std::strtod(buffer, &stop);
    // An overflow such as 1e999 comes back infinite and is refused here.
    if (stop != buffer + (at - start) || !std::isfinite(value)) return false;
    out = value;
    return true;
  }

  const char* at;
  const char* end;
};
}  // namespace

bool ReadPlainJson(std::string_view text, json& out) { return PlainReader(text).ReadDocument(out); }

}  // namespace platform::Content
