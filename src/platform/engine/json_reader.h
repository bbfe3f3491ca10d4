#pragma once
// A quick reader for the plain JSON content is written in, giving exactly the value the JSON
// library's parser gives. It reads a strict subset — ASCII text, the common escapes, whole
// numbers of up to 18 digits, finite decimals — and gives up on anything else (\u escapes,
// other bytes, errors of any kind), leaving that text to the library, which also words the
// errors. Content files are read at every start, and the library's reader costs several
// times as much.
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform::Content {

// True with `out` set when the whole text was read; false (out unspecified) when the
// library's parser must read it instead. Nesting must already be known to be bounded.
bool ReadPlainJson(std::string_view text, nlohmann::json& out);

}  // namespace platform::Content
