// Windows-1250 and Unicode: the inverse of the code page's table, UTF-8
// and UTF-16.
#include "codec.h"

#include "../platform/platform.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The inverse of the code page's table, made by the compiler from it, so
// that the two cannot disagree: a block of 256 bytes for each page of 256
// characters that the code page draws on (U+00xx, 01xx, 02xx, 20xx and
// 21xx), and block 0, all "?", for every other.  Looking a character up
// is two loads, with no search.
static const int Cp1250Blocks = 6;

struct Cp1250Inverse {
  unsigned char block[256]; // of each page of 256 characters
  char bytes[Cp1250Blocks][256];
};

static constexpr Cp1250Inverse MakeInverse() {
  Cp1250Inverse inverse{};
  int blocks = 1;
  for (int i = 0; i < 256; i++)
    inverse.bytes[0][i] = '?';
  for (int byte = 0; byte < 256; byte++) {
    if (byte >= 0x80 && Cp1250Upper[byte - 0x80] == 0)
      continue; // no character
    const unsigned code = UnicodeOfCp1250(static_cast<unsigned char>(byte));
    unsigned char &block = inverse.block[code >> 8];
    if (block == 0) {
      // A block more than Cp1250Blocks would lie past the array, which
      // stops the compiler: the count above is checked at every build.
      block = static_cast<unsigned char>(blocks++);
      for (int i = 0; i < 256; i++)
        inverse.bytes[block][i] = '?';
    }
    inverse.bytes[block][code & 0xFF] = static_cast<char>(byte);
  }
  return inverse;
}

static constexpr Cp1250Inverse ByCharacter = MakeInverse();

// The byte of a character of the Basic Multilingual Plane.
static inline char Cp1250OfUnit(unsigned unit) {
  return ByCharacter.bytes[ByCharacter.block[unit >> 8 & 0xFF]][unit & 0xFF];
}

char Cp1250OfUnicode(uint32_t code) { return code > 0xFFFF ? '?' : Cp1250OfUnit(code); }

long ReadUtf8(const char *text, size_t size, size_t &length) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  length = 1;
  if (lead < 0x80)
    return lead;
  // The trail bytes that may follow, and the range that the first of them
  // keeps to: it is what rules out overlong forms (E0, F0), surrogates
  // (ED) and characters beyond U+10FFFF (F4).
  size_t trails = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    trails = 1;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    trails = 2;
    if (lead == 0xE0)
      low = 0xA0;
    else if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trails = 3;
    if (lead == 0xF0)
      low = 0x90;
    else if (lead == 0xF4)
      high = 0x8F;
  } else {
    return -1; // a trail byte, C0, C1 or F5-FF: no sequence begins so
  }
  long code = lead & (0x3F >> trails);
  for (size_t i = 1; i <= trails; i++) {
    const unsigned char trail = i < size ? static_cast<unsigned char>(text[i]) : 0;
    if (i >= size || trail < low || trail > high) {
      length = i;
      return -1;
    }
    code = code << 6 | (trail & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  length = trails + 1;
  return code;
}

// The length of the run of ASCII at the front of text.  Most reminder
// lines are mostly ASCII, and every line of a file without a mark is
// tested: the run is passed over eight bytes at a time.
static size_t AsciiRun(const char *text, size_t size) {
  size_t i = 0;
  for (uint64_t eight; i + 8 <= size; i += 8) {
    std::memcpy(&eight, text + i, 8);
    if ((eight & 0x8080808080808080u) != 0)
      break;
  }
  while (i < size && static_cast<unsigned char>(text[i]) < 0x80)
    i++;
  return i;
}

bool IsUtf8Text(const char *text, size_t size) {
  bool high = false;
  for (size_t i = AsciiRun(text, size); i < size; i += AsciiRun(text + i, size - i)) {
    size_t length = 0;
    if (ReadUtf8(text + i, size - i, length) < 0)
      return false;
    high = true;
    i += length;
  }
  return high;
}

void Cp1250FromUtf8(std::string &text) {
  size_t out = 0;
  for (size_t in = 0; in < text.size();) {
    size_t length = 0;
    const long code = ReadUtf8(text.data() + in, text.size() - in, length);
    text[out++] = code < 0 ? '?' : Cp1250OfUnicode(static_cast<uint32_t>(code));
    in += length;
  }
  text.resize(out);
}

// The byte order of a unit: where its high byte lies, 0 in big-endian
// UTF-16, 1 in little-endian.
template <size_t High> static unsigned UnitAt(const unsigned char *bytes) {
  return static_cast<unsigned>(bytes[High] << 8 | bytes[1 - High]);
}

#ifdef __SSE2__
// The units of the whole blocks of sixteen at the front of in that hold
// no surrogate, decoded sixteen at a time: SSE2 packs them into bytes,
// which is right for ASCII, and the units that are not ASCII are then
// looked up one by one.  Returns the units done, a multiple of 16.
template <size_t High>
static size_t DecodeBlocks(const unsigned char *in, size_t units, char *out) {
  const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= units; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 2 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 2 * i + 16));
    if (High == 0) { // big-endian units: their bytes swapped
      a = _mm_or_si128(_mm_slli_epi16(a, 8), _mm_srli_epi16(a, 8));
      b = _mm_or_si128(_mm_slli_epi16(b, 8), _mm_srli_epi16(b, 8));
    }
    const __m128i surrogates =
        _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, surrogateBits), surrogate),
                     _mm_cmpeq_epi16(_mm_and_si128(b, surrogateBits), surrogate));
    if (_mm_movemask_epi8(surrogates) != 0)
      break;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    const __m128i ascii =
        _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, notAscii), zero),
                        _mm_cmpeq_epi16(_mm_and_si128(b, notAscii), zero));
    for (unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0xFFFF;
         others != 0; others &= others - 1) {
      const unsigned k = static_cast<unsigned>(__builtin_ctz(others));
      out[i + k] = Cp1250OfUnit(UnitAt<High>(in + 2 * (i + k)));
    }
  }
  return i;
}
#else
// Without SSE2 every unit takes the way of one unit.
template <size_t High> static size_t DecodeBlocks(const unsigned char *, size_t, char *) {
  return 0;
}
#endif

template <size_t High>
static size_t DecodeUtf16(const unsigned char *in, size_t units, bool &afterHigh,
                          char *out) {
  size_t n = 0, i = 0;
  while (i < units) {
    if (!afterHigh) {
      const size_t done = DecodeBlocks<High>(in + 2 * i, units - i, out + n);
      i += done;
      n += done;
      if (i == units)
        break;
    }
    // One unit: what is left of a block, or a block with a surrogate.
    const unsigned unit = UnitAt<High>(in + 2 * i);
    i++;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (afterHigh) {
      afterHigh = false;
      if (low)
        continue; // the partner of the "?" already written
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      out[n++] = '?';
      afterHigh = !low;
      continue;
    }
    out[n++] = Cp1250OfUnit(unit);
  }
  return n;
}

size_t Cp1250FromUtf16(const char *in, size_t units, bool bigEndian, bool &afterHigh,
                       char *out) {
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(in);
  bool high = afterHigh; // a copy, which the compiler need not reload
  const size_t n = bigEndian ? DecodeUtf16<0>(bytes, units, high, out)
                             : DecodeUtf16<1>(bytes, units, high, out);
  afterHigh = high;
  return n;
}
