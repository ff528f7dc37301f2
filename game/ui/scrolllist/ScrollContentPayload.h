#pragma once

namespace qf {

// Row height and spacing in pixels, and the number of rows.
struct ScrollContentPayload {
    int ItemHeight = 0;
    int Spacing = 0;
    int Total = 0;
};

}  // namespace qf
