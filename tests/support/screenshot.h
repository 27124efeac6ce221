/*
 * Copies a rectangle of the screen into a 24-bit bitmap in memory and writes it out as a BMP file.
 * With the variable unset or empty it returns at once, so an ordinary test run has no delay and
 * leaves no files.
 */
#pragma once

// Screenshots for the docs from the Windows tests (Windows only).
#include <windows.h>

#include <cstdio>
#include <string>

namespace quarnel::testing {

/// With QUARNEL_SCREENS set, writes `area` of the screen (the whole screen if empty) to that
/// folder as NAME.bmp.
inline void Shoot(const char* name, RECT area = {}) {
    char folder[MAX_PATH] = {};
    if (GetEnvironmentVariableA("QUARNEL_SCREENS", folder, MAX_PATH) == 0) {
        return;
    }
    Sleep(300);  // let the windows finish painting
    if (IsRectEmpty(&area)) {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    HDC screen = GetDC(nullptr);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height makes the rows run bottom up, the order a BMP file keeps them in, so the
    // memory is written out unflipped.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
    HDC copy = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch drawing calls; the copy must be finished before `bits` is read directly.
    GdiFlush();
    // Each row is padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + size;
    const std::string path = std::string(folder) + "/" + name + ".bmp";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        std::fwrite(bits, 1, size, out);
        std::fclose(out);
        std::printf("screenshot %s\n", path.c_str());
    }
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(copy, old);
    DeleteDC(copy);
    DeleteObject(picture);
    ReleaseDC(nullptr, screen);
}

}  // namespace quarnel::testing
