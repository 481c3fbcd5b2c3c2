#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Texts for people at a terminal: the help wrapped to its width, and the nearest of a few names.

namespace cli {

// The help with every line longer than width broken between words. An option's description
// goes on under its own column (descriptionColumn); other lines go on under their first word.
std::string wrappedHelp(std::string_view help, std::size_t width, std::size_t descriptionColumn);

// The name that takes the fewest typing changes (a letter added, dropped, changed, or two
// neighbours swapped) to become the given word; the first such name on a tie. Empty when even
// that name is more than two changes away: then the word was no slip of the finger.
std::string_view nearestName(std::string_view word, std::span<const std::string_view> names);

}  // namespace cli
