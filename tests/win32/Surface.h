// A bitmap selected into a memory device context, for drawing tests that read back pixels.
#pragma once

#include "WinApi.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/SystemColors.h"

#include <cstdint>

class Surface {
public:
    Surface(int width, int height, std::uint32_t fill = 0x808080U)
        : dc_(CreateCompatibleDC(nullptr)) {
        bitmap_.SetSize(width, height);
        for (int i = 0; i < width * height; ++i) {
            bitmap_.impl().pixels()[i] = fill;
        }
        previous_ = SelectObject(dc_, bitmap_.impl().handle());
        canvas.impl().bind(dc_);
    }
    ~Surface() {
        canvas.impl().unbind();
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // 0x00rrggbb, once GDI has finished drawing.
    std::uint32_t at(int x, int y) const {
        GdiFlush();
        return bitmap_.impl().pixel(x, y);
    }
    HDC dc() const { return dc_; }

    TCanvas canvas;

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
    TBitmap bitmap_;
};
