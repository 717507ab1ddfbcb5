#include "engine/content/json_file.h"

#include <array>

#include "engine/core/read_file.h"

namespace engine::content {
namespace {

struct TextPlace {
  int line = 1, column = 1;
};

TextPlace placeOf(std::string_view text, std::size_t offset) {
  TextPlace p;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// The parser itself copes with deep nesting, but everything that walks the document afterwards
// recurses; a cheap scan first keeps those walks bounded. Bytes that matter to it are few: it passes
// over runs of the others a table look-up a byte.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
  static constexpr auto kMarks = [] {
    std::array<bool, 256> marks{};
    for (unsigned char c : {'"', '[', ']', '{', '}'}) marks[c] = true;
    return marks;
  }();
  static constexpr auto kInString = [] {
    std::array<bool, 256> marks{};
    for (unsigned char c : {'"', '\\'}) marks[c] = true;
    return marks;
  }();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  int depth = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    while (i < n && !kMarks[at(i)]) ++i;
    if (i == n) break;
    const char c = text[i];
    if (c == '"') {
      ++i;
      while (i < n) {
        while (i < n && !kInString[at(i)]) ++i;
        if (i == n || text[i] == '"') break;
        i += 2;  // the backslash and the character it escapes
      }
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else {
      --depth;
    }
  }
  return std::nullopt;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, column 5: ";
// the place is given separately, so only the reason after it is kept.
std::string parserReason(const std::string& what) {
  std::size_t at = what.find("] ");
  std::string reason = at == std::string::npos ? what : what.substr(at + 2);
  std::size_t colon = reason.find(": ");
  if (reason.rfind("parse error", 0) == 0 && colon != std::string::npos) reason = reason.substr(colon + 2);
  return reason;
}

}  // namespace

std::optional<Value> parseJsonText(std::string_view text, const std::string& label, ProblemList& problems) {
  if (auto deep = tooDeepAt(text)) {
    TextPlace p = placeOf(text, *deep);
    problems.add({label, p.line, p.column, "", "", "",
                  "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
    return std::nullopt;
  }
  try {
    return Value::parse(text.begin(), text.end());
  } catch (const Value::parse_error& e) {
    // The library counts bytes from 1; the test keeps a zero from wrapping around.
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    TextPlace p = placeOf(text, offset);
    problems.add({label, p.line, p.column, "", "", "", parserReason(e.what())});
  } catch (const Value::exception& e) {
    // Reached for library errors other than parse_error, such as a number out of range, which have
    // no offset. The parse_error handler must stay first, as that class derives from this one.
    problems.add({label, 0, 0, "", "", "", parserReason(e.what())});
  }
  return std::nullopt;
}

std::optional<Value> readJsonFile(const std::filesystem::path& path, const std::string& label,
                                  ProblemList& problems) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    problems.add({label, 0, 0, "", "", "", "no such file"});
    return std::nullopt;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    problems.add({label, 0, 0, "", "", "", "cannot read: " + ec.message()});
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    problems.add({label, 0, 0, "", "", "",
                  "file too large (" + std::to_string(size) + " bytes; at most " +
                      std::to_string(kMaxFileBytes) + ")"});
    return std::nullopt;
  }
  std::optional<std::string> text = readFileText(path);
  if (!text) {
    problems.add({label, 0, 0, "", "", "", "cannot read the file"});
    return std::nullopt;
  }
  return parseJsonText(*text, label, problems);
}

}  // namespace engine::content
