#pragma once

#include <string>

#include "report/request.h"

// A design as the page's link writes it: "#osc=8&refdv=0&synr=2&margin=medium&series=e24", then
// the parts, tolerances and lock settings that differ from their defaults, each percent-encoded
// as encodeURIComponent does.

namespace report {

std::string designLinkFragment(const Request& request);

}  // namespace report
