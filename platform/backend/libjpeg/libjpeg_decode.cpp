// JPEG pictures through libjpeg, from memory, for both backends (the headless
// one has it where the build finds libjpeg). libjpeg's own error exit ends
// the process, so ours jumps back and the picture is abandoned.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "platform/backend/backend_jpeg.h"

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->text);
  std::longjmp(err->jump, 1);
}
void OutputMessage(j_common_ptr) {}

// A whole picture in memory; when it runs out the source supplies an end
// of image, so a cut picture ends instead of waiting for bytes.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
void InitSource(j_decompress_ptr) {}
boolean FillInput(j_decompress_ptr cinfo) {
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}
void SkipInput(j_decompress_ptr cinfo, long n) {
  if (n <= 0) return;
  while (static_cast<size_t>(n) > cinfo->src->bytes_in_buffer) {
    n -= static_cast<long>(cinfo->src->bytes_in_buffer);
    FillInput(cinfo);
  }
  cinfo->src->next_input_byte += n;
  cinfo->src->bytes_in_buffer -= static_cast<size_t>(n);
}
void TermSource(j_decompress_ptr) {}

}  // namespace

struct BackendJpeg {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_source_mgr src;
  std::vector<JSAMPLE> row;
};

BackendJpeg* BackendJpegCreate() {
  BackendJpeg* j = new BackendJpeg;
  j->cinfo.err = jpeg_std_error(&j->err.pub);
  j->err.pub.error_exit = ErrorExit;
  j->err.pub.output_message = OutputMessage;
  if (setjmp(j->err.jump)) {
    delete j;
    return nullptr;
  }
  jpeg_create_decompress(&j->cinfo);
  j->src.init_source = InitSource;
  j->src.fill_input_buffer = FillInput;
  j->src.skip_input_data = SkipInput;
  j->src.resync_to_restart = jpeg_resync_to_restart;
  j->src.term_source = TermSource;
  j->cinfo.src = &j->src;
  return j;
}

void BackendJpegDestroy(BackendJpeg* jpeg) {
  if (!jpeg) return;
  jpeg_destroy_decompress(&jpeg->cinfo);
  delete jpeg;
}

// Plain C-style body: longjmp must not cross anything with a destructor.
int BackendJpegDecode(BackendJpeg* j, const uint8_t* data, size_t size, int width, int height,
                      BackendJpegRow row, void* context, char* error, size_t errorSize) {
  jpeg_decompress_struct* cinfo = &j->cinfo;
  if (setjmp(j->err.jump)) {
    std::snprintf(error, errorSize, "%s", j->err.text);
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  j->src.next_input_byte = data;
  j->src.bytes_in_buffer = size;
  jpeg_read_header(cinfo, TRUE);
  cinfo->out_color_space = JCS_RGB;
  cinfo->dct_method = JDCT_IFAST;
  cinfo->do_fancy_upsampling = FALSE;
  jpeg_calc_output_dimensions(cinfo);
  if (static_cast<int>(cinfo->output_width) != width || static_cast<int>(cinfo->output_height) != height) {
    std::snprintf(error, errorSize, "picture of %ux%u in a %dx%d movie", cinfo->output_width, cinfo->output_height,
                  width, height);
    jpeg_abort_decompress(cinfo);
    return -1;
  }
  if (j->row.size() < static_cast<size_t>(width) * 3) j->row.resize(static_cast<size_t>(width) * 3);
  jpeg_start_decompress(cinfo);
  JSAMPROW rows[1] = {j->row.data()};
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    if (jpeg_read_scanlines(cinfo, rows, 1) != 1) break;
    row(context, y, j->row.data(), width);
  }
  jpeg_finish_decompress(cinfo);
  return 0;
}
