// BMP pictures on the display: the centred splash picture and screenshots.
#pragma once

struct BackendSurface;

// 1 when shown, 0 when the file cannot be loaded.
int jorv_show_bmp_centered(const char* path, BackendSurface* surface);
// Saves the surface (the video surface when null) as the first free
// "<product>_shot<n>.bmp" in the preferences directory: 0 when written, -1
// when not (or when there is no surface).
int jorv_save_screenshot(BackendSurface* surface);
