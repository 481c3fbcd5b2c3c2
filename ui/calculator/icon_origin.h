#pragma once

#include <QPoint>

// Where the icon of a minimised window goes: centred in the client area, rounding a half pixel
// to the right and down. Plain int arithmetic, so a client area smaller than the icon gives a
// negative origin and the division truncates toward zero.
constexpr QPoint iconOrigin(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
