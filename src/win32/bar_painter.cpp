/*
 * Paints a bar back to front in one call: the track over the whole place, an arrow button at each
 * end, then the thumb on top. Nothing is kept between calls; sizes come from the geometry and the
 * momentary state from the look.
 */
#include "win32/bar_painter.h"

#include "winapi/gdi_objects.h"

namespace quarnel::win32 {

void PaintBar(HDC dc, RECT place, const core::SliderGeometry& geometry, const BarLook& look) {
    const winapi::OwnedBrush track(CreateSolidBrush(RGB(224, 224, 224)));
    FillRect(dc, &place, track.get());

    const int arrow = geometry.arrowWidth();
    RECT first = place;
    RECT second = place;
    if (look.vertical) {
        first.bottom = place.top + arrow;
        second.top = place.bottom - arrow;
    } else {
        first.right = place.left + arrow;
        second.left = place.right - arrow;
    }
    const UINT inactive = look.enabled ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &first, DFC_SCROLL,
                     (look.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                         (look.heldArrow == 0 ? DFCS_PUSHED | DFCS_FLAT : 0));
    DrawFrameControl(dc, &second, DFC_SCROLL,
                     (look.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                         (look.heldArrow == 1 ? DFCS_PUSHED | DFCS_FLAT : 0));
    if (look.thumbStart < 0) {
        return;
    }
    RECT thumb = place;
    if (look.vertical) {
        // The thumb is one pixel narrower than the bar on each side. With place.top 10, thumbStart
        // 20 and a thumb width of 12, it runs from 30 to 42.
        thumb = {place.left + 1, place.top + look.thumbStart, place.right - 1,
                 place.top + look.thumbStart + geometry.thumbWidth()};
    } else {
        thumb = {place.left + look.thumbStart, place.top + 1,
                 place.left + look.thumbStart + geometry.thumbWidth(), place.bottom - 1};
    }
    const winapi::OwnedBrush fill(
        CreateSolidBrush(look.enabled ? RGB(88, 88, 88) : RGB(160, 160, 160)));
    const winapi::OwnedPen edge(CreatePen(PS_SOLID, 1, RGB(32, 32, 32)));
    // Declared after the brush and pen, the selections end first, so neither object is deleted
    // while still selected into dc.
    const winapi::Selection brush(dc, fill.get());
    const winapi::Selection pen(dc, edge.get());
    Rectangle(dc, thumb.left, thumb.top, thumb.right, thumb.bottom);
}

}  // namespace quarnel::win32
