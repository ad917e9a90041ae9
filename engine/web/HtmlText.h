#pragma once

#include <string>
#include <string_view>

namespace engine::html {

// Text for an HTML page or attribute: & < > " ' as character references.
std::string escape(std::string_view text);

}  // namespace engine::html
