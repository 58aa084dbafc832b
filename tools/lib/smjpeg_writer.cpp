/*
 * Builds a whole SMJPEG movie in one string: header chunks first, then sound and picture chunks
 * gathered in a list, sorted by time and appended between HEND and DONE. A movie without samples
 * or without frames gets neither header nor data for that part. Sound runs through one AdpcmState
 * from the first chunk to the last.
 */
#include "tools/lib/smjpeg_writer.h"

#include <algorithm>

#include "tools/lib/byte_out.h"
#include "tools/lib/sound_writer.h"

std::string SmjpegEncode(const SmjpegSpec& spec) {
  std::string o;
  o.push_back('\0');
  o.push_back('\x0A');
  o += "SMJPEG";
  PutBE32(&o, 0);
  PutBE32(&o, spec.lengthMs);
  const bool sound = !spec.samples.empty();
  if (sound) {
    o += "_SND";
    PutBE32(&o, 8);
    PutBE16(&o, spec.rate);
    PutU8(&o, 16);
    PutU8(&o, 1);
    o += "APCM";
  }
  if (!spec.frames.empty()) {
    o += "_VID";
    PutBE32(&o, 12);
    PutBE32(&o, static_cast<uint32_t>(spec.frames.size()));
    PutBE16(&o, spec.width);
    PutBE16(&o, spec.height);
    o += "JFIF";
  }
  o += "HEND";
  // Sound chunks of 2048 samples, each starting from the encoder's state.
  struct Chunk {
    uint32_t time;
    int order;  // sound first at equal times
    std::string tag, body;
  };
  std::vector<Chunk> chunks;
  if (sound) {
    AdpcmState state;
    for (size_t at = 0; at < spec.samples.size(); at += 2048) {
      const size_t n = std::min<size_t>(2048, spec.samples.size() - at);
      std::string body;
      // Written before AdpcmEncode moves the state on, so a player can decode this chunk from its
      // own header without the earlier ones.
      PutBE16(&body, static_cast<uint16_t>(static_cast<int16_t>(state.value)));
      PutU8(&body, static_cast<uint32_t>(state.index));
      PutU8(&body, 0);
      body += AdpcmEncode(std::vector<int16_t>(spec.samples.begin() + at, spec.samples.begin() + at + n), &state);
      chunks.push_back({static_cast<uint32_t>(at * 1000 / spec.rate), 0, "sndD", body});
    }
  }
  for (size_t i = 0; i < spec.frames.size(); ++i)
    chunks.push_back({i < spec.frameTimes.size() ? spec.frameTimes[i] : 0, 1, "vidD", spec.frames[i]});
  // Chunks equal in time and order stay as they were added, so frames without a time, all at 0,
  // keep their sequence.
  std::stable_sort(chunks.begin(), chunks.end(), [](const Chunk& a, const Chunk& b) {
    return a.time != b.time ? a.time < b.time : a.order < b.order;
  });
  for (const Chunk& c : chunks) {
    o += c.tag;
    PutBE32(&o, c.time);
    PutBE32(&o, static_cast<uint32_t>(c.body.size()));
    o += c.body;
  }
  o += "DONE";
  return o;
}
