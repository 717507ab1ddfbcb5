#pragma once
// Text that must be valid UTF-8 whatever it was made from (log lines quoting a damaged file or a path).
#include <string>
#include <string_view>

namespace engine {

/// `text` with every byte that is not part of a well-formed UTF-8 character (a stray continuation byte,
/// a cut-off sequence, an overlong form, a surrogate, a code point past U+10FFFF) written as the four
/// characters \xNN. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

}  // namespace engine
