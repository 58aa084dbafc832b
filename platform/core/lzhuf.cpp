/*
 * Packs bytes by replacing repeats with references into a ring of recent output, then coding
 * literals and match lengths with a Huffman tree that adapts after each symbol. No tree is stored
 * in the stream: encoder and decoder start from the same tree and the same space-filled ring and
 * change both in the same order, so a change to one side must be mirrored in the other. The two
 * public functions fill g_Lz, reset the bit state, run the main loop and then read the failed
 * flag. Only encoding needs the three search-tree arrays, which are allocated and freed within
 * each call.
 */
#include "platform/core/lzhuf.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/byteorder.h"

namespace {

constexpr int kRingSize = 2048;
constexpr int kLookAhead = 30;
constexpr int kThreshold = 2;
constexpr int kNil = kRingSize;  // "no node" in the match-search trees
// Symbols 0..255 are literal bytes and 256..283 stand for match lengths 3..30, so length 3 is 255
// - 2 + 3 = 256.
constexpr int kSymbols = 256 - kThreshold + kLookAhead;  // 284
constexpr int kTreeSize = kSymbols * 2 - 1;               // 567
constexpr int kRoot = kTreeSize - 1;
constexpr unsigned kMaxFreq = 0x8000;

// Position codes of the upper six bits of a match position. Only the first 32
// occur with this ring size, but a corrupt stream may decode any of the 64.
constexpr uint8_t kPosLen[64] = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
// Codes are left-aligned in the byte: entry 1 is 0x20 with length 4, which is the bits 0010.
constexpr uint8_t kPosCode[64] = {
    0x00, 0x20, 0x30, 0x40, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90, 0x94, 0x98, 0x9C,
    0xA0, 0xA4, 0xA8, 0xAC, 0xB0, 0xB4, 0xB8, 0xBC, 0xC0, 0xC2, 0xC4, 0xC6, 0xC8, 0xCA, 0xCC, 0xCE,
    0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDA, 0xDC, 0xDE, 0xE0, 0xE2, 0xE4, 0xE6, 0xE8, 0xEA, 0xEC, 0xEE,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// Decode tables indexed by the next 8 bits of the stream: the upper position
// bits and the length of their code. Derived from the encode tables so the two
// can never disagree.
struct PosDecodeTables {
  uint8_t code[256];
  uint8_t len[256];
};
constexpr PosDecodeTables MakePosDecodeTables() {
  PosDecodeTables t{};
  for (int i = 0; i < 64; ++i) {
    // A code shorter than 8 bits owns each byte that begins with it: entry 1 (0x20, 4 bits) fills
    // 0x20..0x2F. Together the 64 codes fill all 256 slots, so no byte is left without a meaning.
    int first = kPosCode[i];
    int count = 1 << (8 - kPosLen[i]);
    for (int b = first; b < first + count; ++b) {
      t.code[b] = static_cast<uint8_t>(i);
      t.len[b] = kPosLen[i];
    }
  }
  return t;
}
constexpr PosDecodeTables kPosDecode = MakePosDecodeTables();

struct LzhufStream {
  int encoding;
  const uint8_t* in;
  const uint8_t* inEnd;
  uint32_t inLength;
  uint8_t* outStart;
  uint8_t* out;
  uint8_t* outEnd;
  // Writer: pending bits right-aligned in putBits. Reader: bit offset into in.
  uint64_t putBits;
  int putCount;
  uint64_t getBitPos;
  uint64_t getBitEnd;
  bool failed;  // output full (encoding) or input exhausted (decoding)
  // Kept in non-decreasing order over the node indices; the extra entry holds the sentinel that
  // stops the scan in LzhufUpdate.
  unsigned freq[kTreeSize + 1];
  int parent[kTreeSize + kSymbols];  // leaves sit at kTreeSize + symbol
  // Below kTreeSize this is the first of two adjacent children, the second being son + 1; from
  // kTreeSize up the node is a leaf for symbol son - kTreeSize.
  int son[kTreeSize];
  // The 29 extra bytes repeat the start of the ring, so a 30-byte comparison from any position
  // needs no wrapping.
  uint8_t ring[kRingSize + kLookAhead - 1];
  // Match-search trees, allocated while encoding only.
  int* left;    // kRingSize + 1
  int* right;   // kRingSize + 257: the extra 256 are roots keyed by first byte
  int* dad;     // kRingSize + 1
  int matchPosition;
  int matchLength;
};

LzhufStream g_Lz;

void LzhufResetBits() {
  g_Lz.putBits = 0;
  g_Lz.putCount = 0;
  g_Lz.getBitPos = 0;
  g_Lz.failed = false;
}

// On failure some arrays may be allocated, so the caller runs LzhufFreeTrees either way.
bool LzhufAllocTrees() {
  g_Lz.left = static_cast<int*>(std::malloc(sizeof(int) * (kRingSize + 1)));
  g_Lz.right = static_cast<int*>(std::malloc(sizeof(int) * (kRingSize + 257)));
  g_Lz.dad = static_cast<int*>(std::malloc(sizeof(int) * (kRingSize + 1)));
  return g_Lz.left && g_Lz.right && g_Lz.dad;
}

void LzhufFreeTrees() {
  std::free(g_Lz.left);
  std::free(g_Lz.right);
  std::free(g_Lz.dad);
  g_Lz.left = g_Lz.right = g_Lz.dad = nullptr;
}

// A dad of kNil means that the position is in no tree, which LzhufDeleteNode tests. Entry
// kRingSize itself is a spare slot that takes the writes made through a missing child.
void LzhufInitTree() {
  for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) g_Lz.right[i] = kNil;
  for (int i = 0; i <= kRingSize; ++i) g_Lz.dad[i] = kNil;
  for (int i = 0; i <= kRingSize; ++i) g_Lz.left[i] = kNil;
  for (int i = 0; i <= kRingSize; ++i) g_Lz.right[i] = kNil;
}

// Inserts the string at ring position r into the search trees and leaves the
// longest (then nearest) earlier match in matchLength / matchPosition.
void LzhufInsertNode(int r) {
  int* left = g_Lz.left;
  int* right = g_Lz.right;
  int* dad = g_Lz.dad;
  const uint8_t* key = &g_Lz.ring[r];
  // Starting at 1 forces the first step to the right. Roots exist only in the right array; left is
  // too short to be indexed by one.
  int cmp = 1;
  int p = kRingSize + 1 + key[0];
  right[r] = left[r] = kNil;
  g_Lz.matchLength = 0;
  for (;;) {
    if (cmp >= 0) {
      if (right[p] != kNil) {
        p = right[p];
      } else {
        right[p] = r;
        dad[r] = p;
        return;
      }
    } else {
      if (left[p] != kNil) {
        p = left[p];
      } else {
        left[p] = r;
        dad[r] = p;
        return;
      }
    }
    // Byte 0 needs no comparison, since every string in this tree begins with the root's byte.
    int i = 1;
    for (; i < kLookAhead; ++i)
      if ((cmp = key[i] - g_Lz.ring[p + i]) != 0) break;
    if (i > kThreshold) {
      // Stored as one less than the distance back, with wrapping: r = 2 and p = 2047 are 3 apart,
      // giving 2. The decoder adds the 1 again.
      int distance = ((r - p) & (kRingSize - 1)) - 1;
      if (i > g_Lz.matchLength) {
        g_Lz.matchPosition = distance;
        // Nothing can beat 30 bytes, and two equal strings cannot both have a place in the tree,
        // so the search ends and the older node is replaced.
        if ((g_Lz.matchLength = i) >= kLookAhead) break;
      } else if (i == g_Lz.matchLength && distance < g_Lz.matchPosition) {
        g_Lz.matchPosition = distance;
      }
    }
  }
  // A full-length match: r replaces p in the tree.
  dad[r] = dad[p];
  left[r] = left[p];
  right[r] = right[p];
  dad[left[p]] = r;
  dad[right[p]] = r;
  if (right[dad[p]] == p)
    right[dad[p]] = r;
  else
    left[dad[p]] = r;
  dad[p] = kNil;
}

void LzhufDeleteNode(int p) {
  int* left = g_Lz.left;
  int* right = g_Lz.right;
  int* dad = g_Lz.dad;
  // Happens for ring positions not yet inserted and for nodes that a full-length match has
  // replaced.
  if (dad[p] == kNil) return;
  int q;
  if (right[p] == kNil) {
    q = left[p];
  } else if (left[p] == kNil) {
    q = right[p];
  } else {
    q = left[p];
    if (right[q] != kNil) {
      // With two children, the largest node of the left subtree takes p's place: it is unhooked,
      // its own left child moves up, and it then adopts both of p's subtrees, which keeps the
      // search order.
      do q = right[q];
      while (right[q] != kNil);
      right[dad[q]] = left[q];
      dad[left[q]] = dad[q];
      left[q] = left[p];
      dad[left[p]] = q;
    }
    right[q] = right[p];
    dad[right[p]] = q;
  }
  dad[q] = dad[p];
  if (right[dad[p]] == p)
    right[dad[p]] = q;
  else
    left[dad[p]] = q;
  dad[p] = kNil;
}

void LzhufStartHuff() {
  for (int i = 0; i < kSymbols; ++i) {
    g_Lz.freq[i] = 1;
    g_Lz.son[i] = i + kTreeSize;
    g_Lz.parent[i + kTreeSize] = i;
  }
  // Joins nodes in pairs from the bottom: 0 and 1 under 284, 2 and 3 under 285, up to the root
  // 566. Siblings therefore start at an even index, which the code bits rely on.
  for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
    g_Lz.freq[j] = g_Lz.freq[i] + g_Lz.freq[i + 1];
    g_Lz.son[j] = i;
    g_Lz.parent[i] = g_Lz.parent[i + 1] = j;
  }
  g_Lz.freq[kTreeSize] = 0xFFFF;  // sentinel above any real frequency
  // Zero ends the climb in LzhufUpdate. Node 0 has the lowest position and is a leaf, so it is
  // nobody's parent.
  g_Lz.parent[kRoot] = 0;
}

// Halves every leaf frequency and rebuilds the tree once the root's count
// reaches its limit, so counts stay in 16 bits and old statistics fade.
void LzhufRebuildTree() {
  unsigned* freq = g_Lz.freq;
  int* son = g_Lz.son;
  int j = 0;
  for (int i = 0; i < kTreeSize; ++i) {
    if (son[i] >= kTreeSize) {
      // Rounding up keeps a count of 1 at 1, so no leaf drops to zero. The leaves move to the
      // front in their old order.
      freq[j] = (freq[i] + 1) / 2;
      son[j] = son[i];
      ++j;
    }
  }
  for (int i = 0, k = 0; j < kTreeSize; i += 2, ++j) {
    unsigned f = freq[j] = freq[i] + freq[i + 1];
    // Finds where the new inner node belongs by frequency, behind nodes of equal count. The sum is
    // at least as large as either child, so the scan stops at the children at the latest and they
    // stay below their parent.
    for (k = j - 1; f < freq[k]; --k) {
    }
    ++k;
    std::memmove(&freq[k + 1], &freq[k], sizeof(freq[0]) * (j - k));
    freq[k] = f;
    std::memmove(&son[k + 1], &son[k], sizeof(son[0]) * (j - k));
    son[k] = i;
  }
  for (int i = 0; i < kTreeSize; ++i) {
    int k = son[i];
    if (k >= kTreeSize)
      g_Lz.parent[k] = i;
    else
      g_Lz.parent[k] = g_Lz.parent[k + 1] = i;
  }
}

// Adds one to the symbol's leaf and to each node above it, swapping nodes where needed to keep
// freq sorted.
void LzhufUpdate(int c) {
  unsigned* freq = g_Lz.freq;
  int* son = g_Lz.son;
  int* parent = g_Lz.parent;
  if (freq[kRoot] == kMaxFreq) LzhufRebuildTree();
  c = parent[c + kTreeSize];
  do {
    unsigned k = ++freq[c];
    int l = c + 1;
    if (k > freq[l]) {
      // Finds the last node the new count exceeds. With counts 3, 3, 3, 5 and the first raised to
      // 4, the scan stops at the 5 and steps back to the third, and those two nodes trade places.
      // The parent counts at least one more than the old value, so a node is not swapped with its
      // own parent.
      while (k > freq[++l]) {
      }
      --l;
      freq[c] = freq[l];
      freq[l] = k;
      int i = son[c];
      parent[i] = l;
      // An inner node brings its two children along, so both parent links change; for a leaf there
      // is only one.
      if (i < kTreeSize) parent[i + 1] = l;
      int j = son[l];
      son[l] = i;
      parent[j] = c;
      if (j < kTreeSize) parent[j + 1] = c;
      son[c] = j;
      c = l;
    }
  } while ((c = parent[c]) != 0);
}

// Appends the top `count` bits (1..32) of the left-aligned code.
void LzhufPutBits(int count, uint32_t code) {
  // At most 7 bits are pending beforehand, so 32 more fit easily. Bits already written stay above
  // putCount and are dropped by the cast to a byte. A count of 0 is not allowed, as it would shift
  // a 32-bit value by 32.
  g_Lz.putBits = (g_Lz.putBits << count) | (code >> (32 - count));
  g_Lz.putCount += count;
  while (g_Lz.putCount >= 8) {
    g_Lz.putCount -= 8;
    if (g_Lz.out == g_Lz.outEnd) {
      g_Lz.failed = true;
      // The bits are discarded but the loop goes on, so putCount still ends below 8; LzhufEncode
      // stops after the current token.
      continue;
    }
    *g_Lz.out++ = static_cast<uint8_t>(g_Lz.putBits >> g_Lz.putCount);
  }
}

void LzhufFlushBits() {
  if (g_Lz.putCount > 0) LzhufPutBits(8 - g_Lz.putCount, 0);
}

void LzhufEncodeChar(int c) {
  // Walk from the leaf to the root; the code collects left-aligned. Depths
  // stay far below 32 because frequencies are capped at 0x8000.
  uint32_t code = 0;
  int len = 0;
  // An odd index is a second child and gives a 1 bit. Each shift pushes earlier bits down, so the
  // bit next to the root ends on top and is sent first, the order in which LzhufDecodeChar
  // descends.
  int k = g_Lz.parent[c + kTreeSize];
  do {
    code >>= 1;
    if (k & 1) code += 0x80000000u;
    ++len;
  } while ((k = g_Lz.parent[k]) != kRoot);
  LzhufPutBits(len, code);
  // Only after the code is out: the decoder can update its tree only once it knows the symbol.
  LzhufUpdate(c);
}

// Position 100 is 1 * 64 + 36, so it goes out as 0010 for the upper part and 100100 for the lower
// six bits.
void LzhufEncodePosition(unsigned p) {
  unsigned i = p >> 6;
  LzhufPutBits(kPosLen[i], static_cast<uint32_t>(kPosCode[i]) << 24);
  LzhufPutBits(6, (p & 0x3F) << 26);
}

int LzhufGetBit() {
  if (g_Lz.getBitPos >= g_Lz.getBitEnd) {
    // Past the end the reader supplies zeros and raises the flag, so a decoding step under way can
    // finish without reading outside the input.
    g_Lz.failed = true;
    return 0;
  }
  uint64_t pos = g_Lz.getBitPos++;
  return (g_Lz.in[pos >> 3] >> (7 - (pos & 7))) & 1;
}

int LzhufGetByte() {
  int v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 1) | LzhufGetBit();
  return v;
}

int LzhufDecodeChar() {
  int c = g_Lz.son[kRoot];
  while (c < kTreeSize) {
    c += LzhufGetBit();
    c = g_Lz.son[c];
  }
  c -= kTreeSize;
  LzhufUpdate(c);
  return c;
}

int LzhufDecodePosition() {
  // Eight bits hold the whole upper code plus some of the low six; len - 2 more complete them. For
  // 0010 100100 the byte is 0x29, two more bits make 0xA4, its low six bits are 36, and 64 + 36
  // gives 100.
  int i = LzhufGetByte();
  int upper = kPosDecode.code[i] << 6;
  int j = kPosDecode.len[i] - 2;
  while (j--) i = (i << 1) + LzhufGetBit();
  return upper | (i & 0x3F);
}

void LzhufEncode() {
  const uint8_t* in = g_Lz.in;
  const uint8_t* inEnd = g_Lz.inEnd;
  // Clear the whole ring, so the search never sees bytes of an earlier call.
  std::memset(g_Lz.ring, 0, sizeof g_Lz.ring);
  LzhufStartHuff();
  LzhufInitTree();
  // s is the ring slot to be overwritten next and r the start of the look-ahead; they move
  // together, with s 30 places ahead of r modulo the ring size.
  int s = 0;
  int r = kRingSize - kLookAhead;
  std::memset(g_Lz.ring, ' ', r);
  int len = 0;
  for (; len < kLookAhead && in < inEnd; ++len) g_Lz.ring[r + len] = *in++;
  // Enters the strings that begin in the spaces before the input, so leading blanks can already
  // match. r goes in last, because the final insertion leaves the match that the loop uses first.
  for (int i = 1; i <= kLookAhead; ++i) LzhufInsertNode(r - i);
  LzhufInsertNode(r);
  do {
    // Near the end of the input a match may run into stale bytes behind the len valid ones.
    if (g_Lz.matchLength > len) g_Lz.matchLength = len;
    if (g_Lz.matchLength <= kThreshold) {
      // A match of 1 or 2 bytes is sent as one literal, so the window must advance by exactly one.
      g_Lz.matchLength = 1;
      LzhufEncodeChar(g_Lz.ring[r]);
    } else {
      LzhufEncodeChar(255 - kThreshold + g_Lz.matchLength);
      LzhufEncodePosition(static_cast<unsigned>(g_Lz.matchPosition));
    }
    if (g_Lz.failed) return;
    // Saved because each LzhufInsertNode below overwrites matchLength.
    int lastMatchLength = g_Lz.matchLength;
    int i = 0;
    for (; i < lastMatchLength && in < inEnd; ++i) {
      uint8_t c = *in++;
      // The string starting at s leaves the tree before its bytes change, since its place there
      // depends on them.
      LzhufDeleteNode(s);
      g_Lz.ring[s] = c;
      if (s < kLookAhead - 1) g_Lz.ring[s + kRingSize] = c;  // mirror for the search
      s = (s + 1) & (kRingSize - 1);
      r = (r + 1) & (kRingSize - 1);
      LzhufInsertNode(r);
    }
    // With the input used up, the window still slides over the rest of the token while len
    // shrinks; nothing is inserted once the look-ahead is empty.
    while (i++ < lastMatchLength) {
      LzhufDeleteNode(s);
      s = (s + 1) & (kRingSize - 1);
      r = (r + 1) & (kRingSize - 1);
      if (--len) LzhufInsertNode(r);
    }
  } while (len > 0);
  LzhufFlushBits();
}

void LzhufDecode() {
  LzhufStartHuff();
  std::memset(g_Lz.ring, 0, sizeof g_Lz.ring);
  std::memset(g_Lz.ring, ' ', kRingSize - kLookAhead);
  int r = kRingSize - kLookAhead;
  uint8_t* out = g_Lz.out;
  uint8_t* end = g_Lz.outEnd;
  while (out < end) {
    int c = LzhufDecodeChar();
    if (c < 256) {
      // Checked before storing, so a symbol built from the zeros supplied past the end is not
      // written.
      if (g_Lz.failed) break;
      *out++ = static_cast<uint8_t>(c);
      g_Lz.ring[r] = static_cast<uint8_t>(c);
      r = (r + 1) & (kRingSize - 1);
    } else {
      int from = (r - LzhufDecodePosition() - 1) & (kRingSize - 1);
      if (g_Lz.failed) break;
      int n = c - 255 + kThreshold;
      // Copied byte by byte because source and target may overlap: position 0 with length 5
      // repeats the previous byte five times. A match that reaches beyond the wanted size is cut.
      for (int k = 0; k < n && out < end; ++k) {
        uint8_t b = g_Lz.ring[(from + k) & (kRingSize - 1)];
        *out++ = b;
        g_Lz.ring[r] = b;
        r = (r + 1) & (kRingSize - 1);
      }
    }
  }
  g_Lz.out = out;
}

}  // namespace

uint32_t CompressBuffer(uint8_t* destination, uint32_t capacity, const uint8_t* source, uint32_t length) {
  if (capacity < 4) return 0;
  cdv::WriteLE32(destination, length);
  // An empty input is the header alone.
  if (length == 0) return 4;
  g_Lz.encoding = 1;
  g_Lz.in = source;
  g_Lz.inEnd = source + length;
  g_Lz.inLength = length;
  g_Lz.outStart = destination;
  g_Lz.out = destination + 4;
  g_Lz.outEnd = destination + capacity;
  LzhufResetBits();
  if (!LzhufAllocTrees()) {
    LzhufFreeTrees();
    return 0;
  }
  LzhufEncode();
  LzhufFreeTrees();
  // The destination may already hold a partial stream at this point.
  if (g_Lz.failed) return 0;
  return static_cast<uint32_t>(g_Lz.out - destination);
}

int32_t DecompressBuffer(uint8_t* destination, uint32_t capacity, const uint8_t* source, uint32_t sourceLength) {
  if (sourceLength < 4) return -1;
  uint32_t length = cdv::ReadLE32(source);
  if (length == 0) return 0;
  uint32_t want = length < capacity ? length : capacity;
  // The result is a signed count; cap it so it can never read as an error.
  if (want > 0x7FFFFFFFu) want = 0x7FFFFFFFu;
  g_Lz.encoding = 0;
  g_Lz.in = source + 4;
  g_Lz.inEnd = source + sourceLength;
  g_Lz.inLength = sourceLength - 4;
  g_Lz.outStart = destination;
  g_Lz.out = destination;
  g_Lz.outEnd = destination + want;
  LzhufResetBits();
  // Counted in 64 bits, because the number of bits can exceed 32. LzhufResetBits does not set this
  // limit.
  g_Lz.getBitEnd = static_cast<uint64_t>(sourceLength - 4) * 8;
  LzhufDecode();
  if (g_Lz.failed) return -1;
  return static_cast<int32_t>(g_Lz.out - destination);
}
