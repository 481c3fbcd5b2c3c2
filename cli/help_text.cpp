#include "cli/help_text.h"

#include <algorithm>
#include <vector>

namespace cli {

namespace {

// Where a line's continuation starts: under the description of an option line ("  --osc MHZ
// ... oscillator frequency"), otherwise under the line's first non-blank character.
std::size_t continuationIndent(std::string_view line, std::size_t descriptionColumn) {
    const std::size_t leading = std::min(line.find_first_not_of(' '), line.size());
    const bool optionLine = leading > 0 && descriptionColumn > 0 &&
                            line.size() > descriptionColumn && line[descriptionColumn - 1] == ' ' &&
                            line[descriptionColumn] != ' ';
    return optionLine ? descriptionColumn : leading;
}

void appendWrapped(std::string& help, std::string_view line, std::size_t width,
                   std::size_t descriptionColumn) {
    const std::size_t indent = continuationIndent(line, descriptionColumn);
    std::string rest(line);
    // Within its indent a line has no room to break: it stays as it is.
    while (indent < width && rest.size() > width) {
        // The last blank that keeps the line within the width, else the first one after it; a
        // line never breaks before its first word past the indent.
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut <= indent) {
            cut = rest.find(' ', width);
        }
        const std::size_t next =
            cut == std::string::npos ? std::string::npos : rest.find_first_not_of(' ', cut);
        if (next == std::string::npos) {
            break;
        }
        help.append(rest, 0, rest.find_last_not_of(' ', cut) + 1).append("\n");
        rest = std::string(indent, ' ') + rest.substr(next);
    }
    help.append(rest).append("\n");
}

std::size_t typingDistance(std::string_view a, std::string_view b) {
    // Row by row over the last three rows of the table of prefix distances.
    std::vector<std::size_t> beforeLast(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], beforeLast[j - 2] + 1);
            }
        }
        beforeLast.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

}  // namespace

std::string wrappedHelp(std::string_view help, std::size_t width, std::size_t descriptionColumn) {
    std::string result;
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        appendWrapped(result, help.substr(0, end), width, descriptionColumn);
        help.remove_prefix(std::min(end + 1, help.size()));
    }
    return result;
}

std::string_view nearestName(std::string_view word, std::span<const std::string_view> names) {
    constexpr std::size_t kMaxSlips = 2;
    std::string_view nearest;
    std::size_t nearestDistance = kMaxSlips + 1;
    for (const std::string_view name : names) {
        const std::size_t distance = typingDistance(word, name);
        if (distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace cli
