#include "modern/line_keyword_case.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
#include <emmintrin.h>
#endif

#include "modern/byte_masks.h"
#include "modern/byte_search.h"
#include "modern/lexical_core.h"
#include "modern/reserved_words.h"

namespace quillmar {

namespace {

// The case of the line's words read token by token, as the statement scanner
// reads them: for title case, and for the few lines whose sigils only the
// tokens before them explain.
[[gnu::noinline]] void set_case_by_tokens(std::string_view text, const PhysicalLine& line, char* copy,
                                          KeywordCase letter_case) {
  const std::size_t begin = line.statement_begin;
  // The REM that starts a comment is a reserved word itself.
  const bool rem_comment = line.has_comment() && text[line.comment_begin] != '\'';
  const std::size_t end = line.comment_begin + (rem_comment ? 3 : 0);
  bool statement_start = true;  // where a sigil starts a word and REM a comment
  bool first_token = true;      // of a statement: where DATA starts its items
  bool in_data = false;         // DATA items keep their letters
  // Code in capitals already, as much of it is, is left so by upper case,
  // whatever its words are.
  if (letter_case == KeywordCase::upper && !holds_byte_between<'a', 'z'>(text.substr(begin, end - begin))) return;
  std::size_t i = begin;
  // One lookup of the byte's kind a token: the kinds part the bytes as the
  // lexical core's readers do (a letter starts a word, a digit a number, ...).
  while (i < end) {
    switch (byte_kind(text[i])) {
      case ByteKind::blank: ++i; continue;
      case ByteKind::sigil:
        if (!starts_word(text, i, statement_start)) {
          ++i;
          break;
        }
        [[fallthrough]];
      case ByteKind::letter: {
        const std::size_t start = i;
        i = word_end(text, start);
        if (in_data) {
          // The items keep their letters: on to the `:` that ends them, past
          // their strings, as the tokens would go.
          for (i = find_first_stop_before<'"', ':'>(text, i, end); i < end && text[i] == '"';
               i = find_first_stop_before<'"', ':'>(text, i, end)) {
            bool open = false;
            i = string_end(text, i, open);
          }
          continue;
        }
        const std::string_view word = text.substr(start, i - start);
        // A name after a dot is a member (`.print`; `screen.width` is one word).
        const bool member = start > begin && text[start - 1] == '.';
        if (!member && is_reserved_word_at(text, start, i)) {
          set_word_case(copy + (start - begin), word.size(), letter_case);
        }
        // A comment after THEN, ELSE or `:`, or after a statement (`GOSUB 90 REM ...`).
        if (!member && is_rem(word)) return;
        in_data = first_token && word.size() == 4 && same_word(word, "DATA");
        statement_start = is_clause_word(word);
        first_token = false;
        continue;
      }
      case ByteKind::colon:
        ++i;
        statement_start = first_token = true;
        in_data = false;
        continue;
      case ByteKind::quote: {
        bool open = false;
        i = string_end(text, i, open);
        break;
      }
      case ByteKind::digit: i = number_end(text, i); break;
      case ByteKind::dot: i = dot_end(text, i); break;
      default: ++i; break;
    }
    statement_start = false;
    first_token = false;
  }
}

// The place of the highest bit set in `bits`, which is not 0: one bit scan,
// with no answer made for 0.
std::size_t highest_bit(std::uint64_t bits) { return 63 ^ static_cast<std::size_t>(__builtin_clzll(bits)); }

// The classes of the bytes that the word masks need, one bit a byte: fewer
// than the byte masks keep, and only over the 16-byte pieces that the code
// of the line covers, since most lines are short.
struct WordMasks {
  std::uint64_t quote = 0;
  std::uint64_t letter = 0;     // A-Z, a-z and _
  std::uint64_t word_byte = 0;  // letters, digits, _ and .
  std::uint64_t changed = 0;    // the letters the case changes: small ones for upper case, capitals for lower
  std::uint64_t d_or_r = 0;     // D, d, R or r: the first letters of DATA and REM
};

// Whether text[begin, end) holds a small letter. As holds_byte_between, but
// the 16 bytes of a step may run past `end` (not past the text): most lines
// are too short for a step of their own.
bool holds_small_letter(std::string_view text, std::size_t begin, std::size_t end) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  std::size_t i = begin;
  for (; i < end && text.size() - i >= 16; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    auto found = static_cast<unsigned>(_mm_movemask_epi8(bytes_in_range(bytes, 'a', 26)));
    if (end - i < 16) found &= (1u << (end - i)) - 1;
    if (found != 0) return true;
  }
  if (i >= end) return false;
  char piece[16] = {};
  std::memcpy(piece, text.data() + i, end - i);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(piece));
  return _mm_movemask_epi8(bytes_in_range(bytes, 'a', 26)) != 0;
#else
  return holds_byte_between<'a', 'z'>(text.substr(begin, end - begin));
#endif
}

// Whether the word text[begin, end) may be a DATA or a REM, whose words
// after them keep their letters.
bool data_or_rem(std::string_view text, std::size_t begin) {
  const std::size_t size = word_end(text, begin) - begin;
  const std::string_view word = text.substr(begin, size);
  return (size == 4 && same_word(word, "DATA")) || is_rem(word);
}

// 1 for a byte that is a type suffix ($ % & ! #), 0 for any other: what a
// word's suffix adds to its length, in one load.
constexpr std::array<std::uint8_t, 256> type_suffix_length = [] {
  std::array<std::uint8_t, 256> lengths{};
  for (std::size_t c = 0; c < 256; ++c) {
    lengths[c] = (byte_classes[c].traits & static_cast<std::uint8_t>(ByteTrait::type_suffix)) != 0 ? 1 : 0;
  }
  return lengths;
}();

// What the byte before a word tells of it, in one load: a dot makes it a
// member, a sigil may start it or stand alone.
enum class ByteBefore : std::uint8_t { other, dot, sigil };
constexpr std::array<ByteBefore, 256> byte_before_word = [] {
  std::array<ByteBefore, 256> kinds{};
  kinds['.'] = ByteBefore::dot;
  kinds['$'] = ByteBefore::sigil;
  kinds['#'] = ByteBefore::sigil;
  return kinds;
}();

// may_be_reserved_word for a word of `length` bytes, 1 or more, that
// starts with `first` and ends with `last`, without a test of the length
// first: a word of 32 bytes or more may pass, as one 32 bytes shorter would.
inline bool may_be_reserved_word_of_length(char first, char last, std::size_t length) {
  const std::uint32_t lengths = reserved_word_lengths.first[static_cast<unsigned char>(first)] &
                                reserved_word_lengths.last[static_cast<unsigned char>(last)];
  return ((lengths >> (length & 31)) & 1) != 0;
}

// Sets the case of the word text[begin, end), copied to `to`, when it is a
// reserved word; `in_reach` tells that 8 bytes from `begin` lie in the
// text. A word of eight bytes or fewer is looked up by the key of its
// letters in capitals, which is the word in upper case as well.
template <bool upper, bool in_reach>
[[gnu::always_inline]] inline void set_case_if_reserved(std::string_view text, std::size_t begin, std::size_t end,
                                                        char* to) {
  const std::size_t length = end - begin;
  // A long word that passes is looked up in full below.
  if (!may_be_reserved_word_of_length(text[begin], text[end - 1], length)) return;
  if (length <= 8 && (in_reach || text.size() - begin >= 8)) [[likely]] {
    const std::uint64_t key = short_word_key_of_word_bytes(eight_bytes_at(text, begin), length);
    if (is_short_reserved_key(key)) write_short_word<upper>(to, key, length);
    return;
  }
  if (is_reserved_word_at(text, begin, end)) set_word_case(to, length, upper ? KeywordCase::upper : KeywordCase::lower);
}

// The small letters of bytes[0, count), count below 64, where 64 bytes can
// be read: one 16-byte piece after another at fixed places, so that a line
// of 20 bytes takes two steps and no shift needs a count from a register.
[[gnu::always_inline]] inline std::uint64_t small_letters_of_short(const char* bytes, std::size_t count) {
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  const auto small_16 = [bytes](unsigned at) {
    const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes_in_range(piece, 'a', 26)))) << at;
  };
  std::uint64_t small = small_16(0);
  if (count > 16) small |= small_16(16);
  if (count > 32) small |= small_16(32);
  if (count > 48) small |= small_16(48);
  return small & bits_below(count);
#else
  std::uint64_t small = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] >= 'a' && bytes[i] <= 'z') small |= std::uint64_t{1} << i;
  }
  return small;
#endif
}

#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
// The word masks of the 16 bytes at bytes + at, set into bits at.. of `masks`.
template <bool upper, bool with_changed, unsigned at>
[[gnu::always_inline]] inline void classify_piece(const char* bytes, WordMasks& masks) {
  const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
  const auto bits = [](__m128i hits) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hits))) << at;
  };
  const __m128i folded = _mm_or_si128(piece, _mm_set1_epi8(0x20));
  const __m128i alphabetic = bytes_in_range(folded, 'a', 26);
  const __m128i letter = _mm_or_si128(alphabetic, _mm_cmpeq_epi8(piece, _mm_set1_epi8('_')));
  const __m128i word_byte =
      _mm_or_si128(_mm_or_si128(letter, bytes_in_range(piece, '0', 10)), _mm_cmpeq_epi8(piece, _mm_set1_epi8('.')));
  masks.quote |= bits(_mm_cmpeq_epi8(piece, _mm_set1_epi8('"')));
  masks.letter |= bits(letter);
  masks.word_byte |= bits(word_byte);
  if constexpr (with_changed) {
    const __m128i small = bytes_in_range(piece, 'a', 26);
    masks.changed |= bits(upper ? small : _mm_andnot_si128(small, alphabetic));
  }
  masks.d_or_r |=
      bits(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('d')), _mm_cmpeq_epi8(folded, _mm_set1_epi8('r'))));
}
#endif

// The word masks of bytes[0, count), count below 64, where 64 bytes can be
// read, in pieces at fixed places as above; `changed` is left to the caller
// when it has it already. The bits past count are 0 in quote and word_byte.
template <bool upper, bool with_changed>
[[gnu::always_inline]] inline WordMasks classify_short(const char* bytes, std::size_t count) {
  WordMasks masks;
#if defined(__SSE2__) && !defined(QUILLMAR_NO_SIMD)
  classify_piece<upper, with_changed, 0>(bytes, masks);
  if (count > 16) classify_piece<upper, with_changed, 16>(bytes, masks);
  if (count > 32) classify_piece<upper, with_changed, 32>(bytes, masks);
  if (count > 48) classify_piece<upper, with_changed, 48>(bytes, masks);
  const std::uint64_t valid = bits_below(count);
  masks.quote &= valid;
  masks.word_byte &= valid;
#else
  for (std::size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (c == '"') masks.quote |= bit;
    if (has_trait(c, ByteTrait::letter)) masks.letter |= bit;
    if (has_trait(c, ByteTrait::word_byte)) masks.word_byte |= bit;
    if (with_changed && (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'))) masks.changed |= bit;
    if (c == 'D' || c == 'd' || c == 'R' || c == 'r') masks.d_or_r |= bit;
  }
#endif
  return masks;
}

// The case of the words of a block of 1 to 63 bytes of a line's code from
// text[at], whose words all end inside it: the block ends where the code
// does or before a byte that no word runs on over. `bytes` holds the block
// and the byte after it, and is readable for 64 bytes; `masks` are its
// classes (word_byte 0 past the block) and `inside` its bytes inside
// strings. `limit_data_rem`, in the code's last block before no REM of a
// comment to set, tells that a DATA or REM matters only before a letter to
// change. Upper case changes only words that hold a small letter, lower
// case only words that hold a capital; most words need no lookup at all. A
// word's first letter is the first letter of a run of word bytes: the
// digits and dots before it belong to a number (1E5, &HFF, 3.print). False
// leaves the line to the token walk: a line with a DATA or a REM in its
// code (whose items or comment keep their letters), or with a sigil before
// a word that only the tokens before it tell the role of. The words set by
// then are set again the same way by the walk.
template <bool upper, bool in_reach>
[[gnu::always_inline]] inline bool set_case_of_block(std::string_view text, std::size_t begin, std::size_t at,
                                                     const char* bytes, const WordMasks& masks, std::uint64_t inside,
                                                     bool limit_data_rem, char* copy) {
  const std::uint64_t word_bytes = masks.word_byte & ~inside;
  const std::uint64_t digits_dots = word_bytes & ~masks.letter;
  std::uint64_t number = 0;
  if (digits_dots != 0) {
    // Adding a run's first bit clears its digits and dots up to its first letter.
    number = digits_dots & ~(digits_dots + (digits_dots & ~(word_bytes << 1)));
  }
  const std::uint64_t words = word_bytes & ~number;
  const std::uint64_t starts = words & ~(words << 1);
  const std::uint64_t changed = masks.changed & words;
  // Letters to change only in strings, as in many a PRINT line.
  if (changed == 0 && limit_data_rem) return true;
  std::uint64_t maybe = starts & masks.d_or_r;
  if (limit_data_rem) maybe &= changed != 0 ? bits_below(highest_bit(changed)) : 0;
  for (; maybe != 0; maybe &= maybe - 1) {
    const auto bit = static_cast<std::size_t>(std::countr_zero(maybe));
    const auto length = static_cast<std::size_t>(std::countr_zero(~words >> bit));
    if ((length == 3 || length == 4) && data_or_rem(text, at + bit)) return false;
  }
  // The byte after each word (the bits past count are 0), and of those the
  // ones after a word that holds a letter to change: adding a word's first
  // bit to its bytes that need no change carries through to its end only
  // when none of its letters does. A word of one letter (i, x$, #f) is no
  // reserved word with any sigil or suffix, and its sigil changes no word
  // after it, so it is passed over: many a line's names are such.
  const std::uint64_t after_words = (words + starts) & ~words;
  const std::uint64_t after_longer_words = after_words & ~(starts << 1);
  for (std::uint64_t ends = after_longer_words & ~((words & ~changed) + starts); ends != 0; ends &= ends - 1) {
    const std::size_t after = static_cast<unsigned>(std::countr_zero(ends));
    // bytes[after] is the byte after the code at most, or 0 past the text.
    const std::size_t end = at + after + type_suffix_length[static_cast<unsigned char>(bytes[after])];
    std::size_t word_begin = at + highest_bit(starts & bits_below(after));
    if (word_begin > begin) {
      const ByteBefore before = byte_before_word[static_cast<unsigned char>(text[word_begin - 1])];
      if (before != ByteBefore::other) [[unlikely]] {
        if (before == ByteBefore::dot) continue;  // a member
        // A sigil first in the line starts a word ($INCLUDE, #IF); one right
        // after a word is its type suffix, after a number it stands alone.
        if (word_begin - 1 == begin) {
          word_begin = begin;
        } else if (!has_trait(text[word_begin - 2], ByteTrait::word_byte)) {
          return false;
        }
      }
    }
    set_case_if_reserved<upper, in_reach>(text, word_begin, end, copy + (word_begin - begin));
  }
  return true;
}

// The case of a line whose code, text[begin, begin + count), is shorter
// than 64 bytes, as most are: one block. The text goes on for 72 bytes from
// `begin` at least, so that 64 bytes of the block and 8 from each word's
// start can be read in place; `bytes` is text.data() + begin. `small` holds
// the small letters of the code, for upper case, which the caller has
// found already.
template <bool upper>
[[gnu::always_inline]] inline bool set_case_of_short_code(std::string_view text, std::size_t begin, std::size_t count,
                                                          const char* bytes, std::uint64_t small, char* copy) {
  WordMasks masks = classify_short<upper, !upper>(bytes, count);
  if constexpr (upper) masks.changed = small;
  const std::uint64_t inside = masks.quote != 0 ? prefix_xor(masks.quote) : 0;
  return set_case_of_block<upper, true>(text, begin, begin, bytes, masks, inside, true, copy);
}

// The case of any ordinary line, by masks of blocks of up to 63 bytes, each
// ending before a word or number that would run on past it. A block carries
// into the next only whether it ends inside a string. False as for
// set_case_of_block, and for a run of word bytes as long as a block.
template <bool upper>
bool set_case_by_masks(std::string_view text, const PhysicalLine& line, char* copy) {
  constexpr KeywordCase letter_case = upper ? KeywordCase::upper : KeywordCase::lower;
  const std::size_t begin = line.statement_begin;
  const std::size_t code_end = line.comment_begin;
  // The REM that starts a comment is a reserved word itself, set as the
  // words of the code are unless a REM before it ends the code first.
  bool comment_rem_changes = false;
  if (line.has_comment() && text[code_end] != '\'') {
    for (std::size_t i = code_end; i < code_end + 3; ++i) {
      const auto c = static_cast<unsigned char>(text[i] - (upper ? 'a' : 'A'));
      comment_rem_changes = comment_rem_changes || c < 26;
    }
  }
  // Code in capitals already, as much of it is, is left so by upper case.
  if (upper && !comment_rem_changes && !holds_small_letter(text, begin, code_end)) return true;
  std::uint64_t in_string = 0;
  for (std::size_t at = begin; at < code_end;) {
    std::size_t count = code_end - at < 63 ? code_end - at : 63;
    const char* bytes = text.data() + at;
    // A zero byte is in no class, so the end of the text is read from a copy.
    char piece[64];
    if (text.size() - at < 64) {
      std::memset(piece, 0, sizeof piece);
      std::memcpy(piece, bytes, text.size() - at);
      bytes = piece;
    }
    WordMasks masks = classify_short<upper, true>(bytes, count);
    const std::uint64_t inside = (masks.quote != 0 ? prefix_xor(masks.quote) : 0) ^ (0 - in_string);
    const bool last = at + count == code_end;
    const std::uint64_t word_bytes = masks.word_byte & ~inside;
    if (!last && ((word_bytes >> (count - 1)) & 1) != 0) {
      // The block ends before the run of word bytes that goes on past it.
      const std::uint64_t breaks = ~word_bytes & bits_below(count);
      if (breaks == 0) return false;
      count = highest_bit(breaks) + 1;
      masks.word_byte &= bits_below(count);
    }
    if (!set_case_of_block<upper, false>(text, begin, at, bytes, masks, inside, last && !comment_rem_changes, copy)) {
      return false;
    }
    in_string = (inside >> (count - 1)) & 1;
    at += count;
  }
  if (comment_rem_changes) set_word_case(copy + (code_end - begin), 3, letter_case);
  return true;
}

// Whether the code of `line` is shorter than 64 bytes, ends in no REM and
// lies 72 bytes or more before the end of `text`, as most lines' code does:
// then it is read in place as one block (set_case_of_short_code).
bool is_short_code(std::string_view text, const PhysicalLine& line) {
  const std::size_t begin = line.statement_begin;
  return line.comment_begin - begin < 64 && text.size() - begin >= 72 &&
         !(line.has_comment() && text[line.comment_begin] != '\'');
}

// The case of a line whose code is_short_code, and not empty; `small` its
// small letters for upper case.
template <bool upper>
[[gnu::noinline]] void set_case_of_short_line(std::string_view text, const PhysicalLine& line, std::uint64_t small,
                                              char* copy) {
  const std::size_t begin = line.statement_begin;
  if (!set_case_of_short_code<upper>(text, begin, line.comment_begin - begin, text.data() + begin, small, copy)) {
    set_case_by_tokens(text, line, copy, upper ? KeywordCase::upper : KeywordCase::lower);
  }
}

// The case of any other line, by masks.
template <bool upper>
[[gnu::noinline]] void set_case_of_line(std::string_view text, const PhysicalLine& line, char* copy) {
  if (!set_case_by_masks<upper>(text, line, copy)) {
    set_case_by_tokens(text, line, copy, upper ? KeywordCase::upper : KeywordCase::lower);
  }
}

}  // namespace

void set_ordinary_line_case(std::string_view text, const PhysicalLine& line, char* copy, KeywordCase letter_case) {
  // Each way on is a call of its own, so that a line settled here (most in
  // capitals already, for upper case, the setting asked for most) costs a
  // few instructions.
  if (letter_case == KeywordCase::upper) [[likely]] {
    if (!is_short_code(text, line)) {
      set_case_of_line<true>(text, line, copy);
      return;
    }
    const std::size_t begin = line.statement_begin;
    // Code in capitals already, as much of it is, is left so by upper case.
    const std::uint64_t small = small_letters_of_short(text.data() + begin, line.comment_begin - begin);
    if (small != 0) set_case_of_short_line<true>(text, line, small, copy);
  } else if (letter_case == KeywordCase::lower) {
    if (!is_short_code(text, line)) {
      set_case_of_line<false>(text, line, copy);
    } else if (line.comment_begin != line.statement_begin) {
      set_case_of_short_line<false>(text, line, 0, copy);
    }
  } else if (letter_case == KeywordCase::title) {
    set_case_by_tokens(text, line, copy, letter_case);
  }
}

void set_ordinary_line_case_by_tokens(std::string_view text, const PhysicalLine& line, char* copy,
                                      KeywordCase letter_case) {
  if (letter_case != KeywordCase::keep) set_case_by_tokens(text, line, copy, letter_case);
}

}  // namespace quillmar
