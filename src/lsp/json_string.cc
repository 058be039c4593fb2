#include "lsp/json_string.h"

#include <nlohmann/json.hpp>

#include "text/utf8_sequence.h"

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

namespace quillmar::lsp {

namespace {

// The first byte at or after `i` that needs more than a copy: a control
// character, a quote, a backslash, or a byte of a longer UTF-8 sequence;
// text.size() when none does. Sixteen at a time where the processor can.
std::size_t next_to_escape(std::string_view text, std::size_t i) {
  const std::size_t size = text.size();
  const char* data = text.data();
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // Signed, the bytes from 0x80 up are below 0x20 too.
    const __m128i hits = _mm_or_si128(_mm_cmplt_epi8(bytes, space),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < size; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return i;
  }
  return size;
}

// The escaped text of `text`, or false at the first byte that starts no
// valid UTF-8 sequence (`out` then holds the text before it).
bool append_valid(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::size_t i = 0;
  std::size_t copied = 0;
  const std::size_t size = text.size();
  while ((i = next_to_escape(text, i)) < size) {
    const auto c = static_cast<unsigned char>(text[i]);
    out.append(text.data() + copied, i - copied);
    if (c >= 0x80) {
      const std::size_t length = utf8_sequence_length(text.substr(i));
      if (length == 0) return false;
      out.append(text.data() + i, length);
      i += length;
    } else {
      out += '\\';
      switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
          out += "u00";
          out += hex[c >> 4];
          out += hex[c & 15];
      }
      ++i;
    }
    copied = i;
  }
  out.append(text.data() + copied, size - copied);
  return true;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.reserve(start + text.size() + text.size() / 16 + 2);
  out += '"';
  if (append_valid(out, text)) {
    out += '"';
    return;
  }
  // Bytes that are not UTF-8 are rare: the library's own replacement then.
  out.resize(start);
  out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace quillmar::lsp
