// Drawing image frames: DrawImageFrame picks the frames of a zoom level and
// its layers and hands each to one of eight blitters (16- or 8-bit target,
// plain or run-length frame, own size or shrunk by 2^s).
#pragma once
#include <cstdint>

struct Bitmap;
struct Image;
struct ImageFrame;
struct ImageSequence;

// The no-tint value of the tint colour.
constexpr uint32_t kNoTint = 253;

// While set, blitters write every other pixel (DrawImageFrame sets it afresh
// for each call from layer mask bit 2).
extern uint32_t ImageCheckerboard;
// Raised by the toolkit while it runs a pixel hit test: no checkerboard then.
extern uint32_t PixelHitDepth;
// The ticks image animations show: the current and the previous one (an
// animation pass draws only frames that changed between them). The frame
// tick and the map paint keep them.
extern uint32_t DrawAnimationTick;
extern uint32_t DrawPreviousAnimationTick;

// Draws layers (mask bits 0, 1; bit 2 the checkerboard) of the image at a zoom
// level through colour-table index colourIndex, clipped to the inclusive
// corners when clipFlag is set (and to DrawBounds with ClipMode) and always to
// the target. tint is a screen pixel for tint runs (kNoTint: none).
void DrawImageFrame(Image* image, Bitmap* target, int x, int y, int clipFlag, int clipX0, int clipY0, int clipX1,
                    int clipY1, int colourIndex, int level, int layerMask, uint32_t tint);
// The sequences DrawImageFrame draws of the image at the level for the
// layer mask: out[0] of layer 0, out[1] of layer 1 (a shadow), each null
// where none is drawn; a sequence both layers share is drawn once.
void ImageLayerSequences(Image* image, int level, int layerMask, ImageSequence* out[2]);

// The blitters: frame drawn with its top-left at (x + frame x, y + frame y)
// (shrunk: shifted right by s), clipped to the corners when clipFlag is set
// and always to the target bitmap. table: 256 pixels of the target's depth.
void ImageBlit16Plain(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                      const uint16_t* table);
void ImageBlit16Rle(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                    const uint16_t* table, uint32_t tint);
void ImageBlit16PlainZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                          const uint16_t* table, int s);
void ImageBlit16RleZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                        const uint16_t* table, uint32_t tint, int s);
void ImageBlit16RleZoomChecker(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1,
                               int y1, const uint16_t* table, uint32_t tint, int s);
// The table a run-length remap run of table k (0..3) looks pixels up in on a
// target of the depth; null when none is built for it (the run then leaves
// the pixels as they are).
const void* ImageRemapTable(int k, bool eight);

// One run-length frame at its own size without the checkerboard, clipped to
// the inclusive corners and the target, through table (256 pixels of the
// target's depth): what DrawImageFrame does with such a frame, but only the
// frame's rows r whose bit min(r, 63) of rows is set (the others are passed
// over; an end code in one is not seen). A frame whose runs are decoded
// (frame_coverage.h) and that lies between the clip's columns is drawn from
// its runs.
void ImageBlitRleOwnSize(const ImageFrame* f, Bitmap* dst, int x, int y, int x0, int y0, int x1, int y1,
                         const void* table, uint32_t tint, uint64_t rows = ~uint64_t{0});
void ImageBlit8Plain(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                     const uint8_t* table);
void ImageBlit8Rle(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                   const uint8_t* table, uint32_t tint);
void ImageBlit8PlainZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                         const uint8_t* table, int s);
void ImageBlit8RleZoom(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1, int y1,
                       const uint8_t* table, uint32_t tint, int s);
void ImageBlit8RleZoomChecker(const ImageFrame* f, Bitmap* dst, int x, int y, int clipFlag, int x0, int y0, int x1,
                              int y1, const uint8_t* table, uint32_t tint, int s);
