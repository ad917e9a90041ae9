#pragma once

#include <string>
#include <string_view>

namespace engine::uri {

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as "%XX", so that
// a value put into an address can never add a query member or an anchor.
std::string percentEncode(std::string_view value);
// "%XX" back to its byte; a "%" without two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);

}  // namespace engine::uri
