#pragma once

#include <QString>
#include <string_view>

// A core text as the windows' string.
inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
