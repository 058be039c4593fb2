#include "modern/reserved_words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace quillmar {

namespace {

// Every reserved word once, in capitals. Words of one dialect only are kept
// too: a name that is reserved anywhere is rarely an identifier elsewhere.
// clang-format off
constexpr std::string_view reserved_list[] = {
    // QBasic and QuickBASIC
    "ABS", "ABSOLUTE", "ACCESS", "ALIAS", "AND", "ANY", "APPEND", "AS", "ASC", "ATN", "BASE", "BEEP",
    "BINARY", "BLOAD", "BSAVE", "BYVAL", "CALL", "CALLS", "CASE", "CDBL", "CDECL", "CHAIN", "CHDIR",
    "CHR$", "CINT", "CIRCLE", "CLEAR", "CLNG", "CLOSE", "CLS", "COLOR", "COM", "COMMAND$", "COMMON",
    "CONST", "COS", "CSNG", "CSRLIN", "CVD", "CVDMBF", "CVI", "CVL", "CVS", "CVSMBF", "DATA", "DATE$",
    "DECLARE", "DEF", "DEFDBL", "DEFINT", "DEFLNG", "DEFSNG", "DEFSTR", "DIM", "DO", "DOUBLE", "DRAW",
    "ELSE", "ELSEIF", "END", "ENDIF", "ENVIRON", "ENVIRON$", "EOF", "EQV", "ERASE", "ERDEV", "ERDEV$",
    "ERL", "ERR", "ERROR", "EXIT", "EXP", "FIELD", "FILEATTR", "FILES", "FIX", "FOR", "FRE", "FREEFILE",
    "FUNCTION", "GET", "GOSUB", "GOTO", "HEX$", "IF", "IMP", "INKEY$", "INP", "INPUT", "INPUT$",
    "INSTR", "INT", "INTEGER", "IOCTL", "IOCTL$", "IS", "KEY", "KILL", "LBOUND", "LCASE$", "LEFT$",
    "LEN", "LET", "LINE", "LIST", "LOC", "LOCAL", "LOCATE", "LOCK", "LOF", "LOG", "LONG", "LOOP",
    "LPOS", "LPRINT", "LSET", "LTRIM$", "MID$", "MKD$", "MKDIR", "MKDMBF$", "MKI$", "MKL$", "MKS$",
    "MKSMBF$", "MOD", "NAME", "NEXT", "NOT", "OCT$", "OFF", "ON", "OPEN", "OPTION", "OR", "OUT",
    "OUTPUT", "PAINT", "PALETTE", "PCOPY", "PEEK", "PEN", "PLAY", "PMAP", "POINT", "POKE", "POS",
    "PRESET", "PRINT", "PSET", "PUT", "RANDOM", "RANDOMIZE", "READ", "REDIM", "REM", "RESET",
    "RESTORE", "RESUME", "RETURN", "RIGHT$", "RMDIR", "RND", "RSET", "RTRIM$", "RUN", "SADD", "SCREEN",
    "SEEK", "SEG", "SELECT", "SETMEM", "SGN", "SHARED", "SHELL", "SIGNAL", "SIN", "SINGLE", "SLEEP",
    "SOUND", "SPACE$", "SPC", "SQR", "STATIC", "STEP", "STICK", "STOP", "STR$", "STRIG", "STRING",
    "STRING$", "SUB", "SWAP", "SYSTEM", "TAB", "TAN", "THEN", "TIME$", "TIMER", "TO", "TROFF", "TRON",
    "TYPE", "UBOUND", "UCASE$", "UEVENT", "UNLOCK", "UNTIL", "USING", "VAL", "VARPTR", "VARPTR$",
    "VARSEG", "VIEW", "WAIT", "WEND", "WHILE", "WIDTH", "WINDOW", "WRITE", "XOR",
    // QB64
    "_ACCEPTFILEDROP", "_ALPHA", "_ALPHA32", "_AUTODISPLAY", "_AXIS", "_BACKGROUNDCOLOR", "_BIT",
    "_BLEND", "_BLINK", "_BLUE", "_BLUE32", "_BUTTON", "_BYTE", "_CEIL", "_CLEARCOLOR", "_CLIPBOARD$",
    "_COMMANDCOUNT", "_CONSOLE", "_CONSOLETITLE", "_COPYIMAGE", "_COPYPALETTE", "_CV", "_D2R",
    "_DEFAULTCOLOR", "_DEFINE", "_DELAY", "_DEST", "_DESKTOPHEIGHT", "_DESKTOPWIDTH", "_DEVICE$",
    "_DEVICES", "_DIREXISTS", "_DISPLAY", "_DONTBLEND", "_DONTWAIT", "_ERRORLINE", "_EXIT",
    "_FILEEXISTS", "_FLOAT", "_FONT", "_FONTHEIGHT", "_FONTWIDTH", "_FREEFONT", "_FREEIMAGE",
    "_FREETIMER", "_FULLSCREEN", "_GREEN", "_GREEN32", "_HEIGHT", "_HIDE", "_ICON", "_INTEGER64",
    "_KEYCLEAR", "_KEYDOWN", "_KEYHIT", "_LIMIT", "_LOADFONT", "_LOADIMAGE", "_MAPTRIANGLE",
    "_MAPUNICODE", "_MEM", "_MEMCOPY", "_MEMELEMENT", "_MEMFILL", "_MEMFREE", "_MEMGET", "_MEMIMAGE",
    "_MEMNEW", "_MEMPUT", "_MIDDLE", "_MK$", "_MOUSEBUTTON", "_MOUSEHIDE", "_MOUSEINPUT",
    "_MOUSEMOVE", "_MOUSEMOVEMENTX", "_MOUSEMOVEMENTY", "_MOUSESHOW", "_MOUSEWHEEL", "_MOUSEX",
    "_MOUSEY", "_NEWIMAGE", "_OFFSET", "_OS$", "_PI", "_PIXELSIZE", "_PRESERVE", "_PRINTIMAGE",
    "_PRINTMODE", "_PRINTSTRING", "_PRINTWIDTH", "_PUTIMAGE", "_R2D", "_RED", "_RED32", "_RESIZE",
    "_RESIZEHEIGHT", "_RESIZEWIDTH", "_RGB", "_RGB32", "_RGBA", "_RGBA32", "_ROUND", "_SCREENEXISTS",
    "_SCREENHIDE", "_SCREENIMAGE", "_SCREENMOVE", "_SCREENSHOW", "_SCREENX", "_SCREENY", "_SETALPHA",
    "_SHELLHIDE", "_SNDCLOSE", "_SNDLEN", "_SNDLOOP", "_SNDOPEN", "_SNDPLAY", "_SNDPLAYFILE",
    "_SNDSTOP", "_SNDVOL", "_SOURCE", "_STARTDIR$", "_TITLE", "_TRIM$", "_UNSIGNED", "_WIDTH",
    "$CHECKING", "$CONSOLE", "$DYNAMIC", "$ELSE", "$ELSEIF", "$END", "$ENDIF", "$IF", "$INCLUDE",
    "$LET", "$RESIZE", "$SCREENHIDE", "$SCREENSHOW", "$STATIC", "OPTION", "_EXPLICIT",
    // FreeBASIC
    "ALLOCATE", "BOOLEAN", "BYREF", "BYTE", "CAST", "CONSTRUCTOR", "CONTINUE", "CULNG", "CULNGINT",
    "DEALLOCATE", "DELETE", "DESTRUCTOR", "DIM", "ENUM", "EXPORT", "EXTENDS", "EXTERN", "FALSE",
    "IIF", "IMPORT", "INTERNAL", "LONGINT", "NAMESPACE", "NEW", "OBJECT", "OPERATOR", "OVERLOAD",
    "OVERRIDE", "PRIVATE", "PROPERTY", "PROTECTED", "PTR", "PUBLIC", "SCOPE", "SHL", "SHR", "SIZEOF",
    "TRUE", "TYPEOF", "UBYTE", "UINTEGER", "ULONG", "ULONGINT", "UNION", "UNSIGNED", "USHORT",
    "SHORT", "VIRTUAL", "ABSTRACT", "WITH", "ZSTRING", "WSTRING", "ANDALSO", "ORELSE", "CPTR",
    "SCREENRES", "SCREENLOCK", "SCREENUNLOCK", "SCREENSYNC", "WINDOWTITLE", "GETMOUSE", "MULTIKEY",
    "SQRT", "STRPTR", "PROCPTR", "VA_FIRST", "THIS", "BASE", "LIB", "NAKED", "STDCALL", "PASCAL",
    "#DEFINE", "#ELSE", "#ELSEIF", "#ENDIF", "#ENDMACRO", "#ERROR", "#IF", "#IFDEF", "#IFNDEF",
    "#INCLUDE", "#INCLIB", "#LANG", "#LIBPATH", "#MACRO", "#PRAGMA", "#PRINT", "#UNDEF", "ONCE",
    "ASM", "ELSEIFDEF", "#ELSEIFDEF", "#ELSEIFNDEF",
    // VBA
    "MSGBOX", "INPUTBOX", "DOEVENTS",
};

// The reserved words that their dialect's reference spells with capitals
// inside (QB64's _PutImage, FreeBASIC's ScreenRes, VBA's MsgBox): title case
// writes them so. Each has its place in the table of reserved words.
constexpr std::string_view mixed_case_spellings[] = {
    "AndAlso", "ByRef", "ByVal", "CDbl", "CInt", "CLng", "CPtr", "CSng", "CsrLin", "CULng", "CULngInt",
    "DoEvents", "ElseIf", "EndIf", "FileAttr", "FreeFile", "GetMouse", "IIf", "InputBox", "InStr", "LBound",
    "LCase$", "LongInt", "LPrint", "LTrim$", "MsgBox", "MultiKey", "OrElse", "ProcPtr", "RTrim$",
    "ScreenLock", "ScreenRes", "ScreenSync", "ScreenUnlock", "SizeOf", "StdCall", "StrPtr", "TypeOf",
    "UBound", "UByte", "UCase$", "UInteger", "ULong", "ULongInt", "UShort", "VarPtr", "VarSeg", "WindowTitle",
    "WString", "ZString", "_AcceptFileDrop", "_AutoDisplay", "_BackgroundColor", "_ClearColor", "_Clipboard$",
    "_CommandCount", "_ConsoleTitle", "_CopyImage", "_CopyPalette", "_CV", "_D2R", "_DefaultColor",
    "_DesktopHeight", "_DesktopWidth", "_DirExists", "_DontBlend", "_DontWait", "_ErrorLine", "_FileExists",
    "_FontHeight", "_FontWidth", "_FreeFont", "_FreeImage", "_FreeTimer", "_FullScreen", "_Integer64",
    "_KeyClear", "_KeyDown", "_KeyHit", "_LoadFont", "_LoadImage", "_MapTriangle", "_MapUnicode", "_MemCopy",
    "_MemElement", "_MemFill", "_MemFree", "_MemGet", "_MemImage", "_MemNew", "_MemPut", "_MK$",
    "_MouseButton", "_MouseHide", "_MouseInput", "_MouseMove", "_MouseMovementX", "_MouseMovementY",
    "_MouseShow", "_MouseWheel", "_MouseX", "_MouseY", "_NewImage", "_OS$", "_PixelSize", "_PrintImage",
    "_PrintMode", "_PrintString", "_PrintWidth", "_PutImage", "_R2D", "_ResizeHeight", "_ResizeWidth", "_RGB",
    "_RGB32", "_RGBA", "_RGBA32", "_ScreenExists", "_ScreenHide", "_ScreenImage", "_ScreenMove",
    "_ScreenShow", "_ScreenX", "_ScreenY", "_SetAlpha", "_ShellHide", "_SndClose", "_SndLen", "_SndLoop",
    "_SndOpen", "_SndPlay", "_SndPlayFile", "_SndStop", "_SndVol", "_StartDir$",
};
// clang-format on

constexpr std::size_t longest_word = 24;
constexpr std::size_t slot_count = 2048;  // a power of two, several times the words

constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The first eight bytes of a word in capitals, one byte each from the
// lowest: a key that tells most words apart with one comparison. The bytes
// of a word are ASCII, so a lower-case letter is a capital plus 32.
constexpr std::uint64_t head_key(std::string_view word) {
  std::uint64_t key = 0;
  const std::size_t count = word.size() < 8 ? word.size() : 8;
  for (std::size_t i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    const unsigned lower = static_cast<unsigned char>(c - 'a') < 26 ? 32u : 0u;
    key |= static_cast<std::uint64_t>(c - lower) << (8 * i);
  }
  return key;
}

// A multiplicative hash of the key and the length: the high bits of the
// product depend on every byte.
constexpr std::size_t slot_of(std::uint64_t key, std::size_t length) {
  return static_cast<std::size_t>(((key ^ length) * 0x9E3779B97F4A7C15ULL) >> 53) & (slot_count - 1);
}

constexpr bool equal_ignoring_case(std::string_view word, std::string_view capitals) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (upper(word[i]) != capitals[i]) return false;
  }
  return true;
}

// Open addressing: the head key of each reserved word in its slot (0 for an
// empty one: no word's key is 0), beside its length and its index into
// reserved_list, so that a word of eight letters or fewer is found or turned
// away by its key alone.
struct WordSlots {
  std::array<std::uint64_t, slot_count> keys{};
  std::array<std::uint16_t, slot_count> words{};  // index into reserved_list
  std::array<std::uint8_t, slot_count> lengths{};
  // Index + 1 into mixed_case_spellings of the word's own spelling, 0 for none.
  std::array<std::uint8_t, slot_count> spellings{};
  static_assert(std::size(mixed_case_spellings) < 255, "a spelling's index is one byte");
  constexpr WordSlots() {
    for (std::size_t i = 0; i < std::size(reserved_list); ++i) {
      const std::string_view word = reserved_list[i];
      const std::uint64_t key = head_key(word);
      std::size_t slot = slot_of(key, word.size());
      bool known = false;
      while (keys[slot] != 0) {
        if (reserved_list[words[slot]] == word) known = true;
        slot = (slot + 1) & (slot_count - 1);
      }
      if (known) continue;
      keys[slot] = key;
      words[slot] = static_cast<std::uint16_t>(i);
      lengths[slot] = static_cast<std::uint8_t>(word.size());
    }
    for (std::size_t i = 0; i < std::size(mixed_case_spellings); ++i) {
      const std::string_view spelling = mixed_case_spellings[i];
      std::size_t slot = slot_of(head_key(spelling), spelling.size());
      while (keys[slot] != 0 &&
             !(lengths[slot] == spelling.size() && equal_ignoring_case(spelling, reserved_list[words[slot]]))) {
        slot = (slot + 1) & (slot_count - 1);
      }
      if (keys[slot] == 0) throw "a spelling of a word that is not reserved";  // stops the build
      spellings[slot] = static_cast<std::uint8_t>(i + 1);
    }
  }
};

// Built by the compiler, so a lookup never waits for a first-use guard.
constexpr WordSlots word_table;

constexpr WordEdgeLengths make_reserved_word_lengths() {
  static_assert(longest_word < 32, "a length is one bit of 32");
  WordEdgeLengths lengths;
  for (std::string_view word : reserved_list) {
    if (word.size() > longest_word) throw "a reserved word longer than longest_word";  // stops the build
    lengths.add(word);
  }
  return lengths;
}

}  // namespace

constexpr WordEdgeLengths reserved_word_lengths = make_reserved_word_lengths();

namespace {

constexpr ShortReservedWords make_short_reserved_words() {
  ShortReservedWords table;
  for (std::string_view word : reserved_list) {
    // write_short_word sets two bytes at least.
    if (word.size() < 2) throw "a reserved word of one byte";  // stops the build
    if (word.size() > 8) continue;
    const std::uint64_t key = head_key(word);
    std::size_t slot = ShortReservedWords::slot_of(key);
    while (table.keys[slot] != 0 && table.keys[slot] != key) slot = (slot + 1) & (ShortReservedWords::slot_count - 1);
    table.keys[slot] = key;
  }
  return table;
}

}  // namespace

constexpr ShortReservedWords short_reserved_words = make_short_reserved_words();

namespace {

// The slot of `word`, whose head key is `key`, or slot_count when it is no
// reserved word. Inlined into the lookup of every word.
[[gnu::always_inline]] inline std::size_t slot_of_word(std::string_view word, std::uint64_t key) {
  const WordSlots& table = word_table;
  for (std::size_t slot = slot_of(key, word.size()); table.keys[slot] != 0; slot = (slot + 1) & (slot_count - 1)) {
    if (table.keys[slot] != key || table.lengths[slot] != word.size()) continue;
    // Past the eight bytes of the key, the rest of the word.
    if (word.size() <= 8 || equal_ignoring_case(word.substr(8), reserved_list[table.words[slot]].substr(8))) {
      return slot;
    }
  }
  return slot_count;
}

[[gnu::always_inline]] inline bool is_reserved_with_key(std::string_view word, std::uint64_t key) {
  return slot_of_word(word, key) != slot_count;
}

}  // namespace

bool is_reserved_word(std::string_view word) {
  if (!may_be_reserved_word(word)) return false;
  return is_reserved_with_key(word, head_key(word));
}

bool is_reserved_word_at(std::string_view text, std::size_t begin, std::size_t end) {
  const std::string_view word = text.substr(begin, end - begin);
  if (!may_be_reserved_word(word)) return false;
  if (begin + 8 > text.size()) return is_reserved_with_key(word, head_key(word));
  if (word.size() <= 8) return is_short_reserved_key(short_word_key_at(text, begin, end));
  return is_reserved_with_key(word, short_word_key_at(text, begin, begin + 8));
}

namespace {

// The dialect's own spelling of `word`, or an empty view when it has none.
std::string_view mixed_case_spelling(std::string_view word) {
  if (word.empty() || word.size() > longest_word) return {};
  const std::size_t slot = slot_of_word(word, head_key(word));
  if (slot == slot_count || word_table.spellings[slot] == 0) return {};
  return mixed_case_spellings[word_table.spellings[slot] - 1];
}

}  // namespace

void set_word_case(char* word, std::size_t length, KeywordCase letter_case) {
  // Upper and lower case move every letter the same way: a plain loop.
  if (letter_case == KeywordCase::upper) {
    for (std::size_t i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(word[i] - 'a') < 26) word[i] = static_cast<char>(word[i] - 32);
    }
    return;
  }
  if (letter_case == KeywordCase::lower) {
    for (std::size_t i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(word[i] - 'A') < 26) word[i] = static_cast<char>(word[i] + 32);
    }
    return;
  }
  if (letter_case == KeywordCase::keep) return;
  if (const std::string_view spelling = mixed_case_spelling({word, length}); !spelling.empty()) {
    std::copy(spelling.begin(), spelling.end(), word);
    return;
  }
  // Title case: the first letter upper and the rest lower.
  bool first_letter = true;
  for (std::size_t i = 0; i < length; ++i) {
    char& c = word[i];
    const bool lower = c >= 'a' && c <= 'z';
    const bool capital = c >= 'A' && c <= 'Z';
    if (!lower && !capital) continue;
    if (first_letter && lower) c = static_cast<char>(c - 'a' + 'A');
    if (!first_letter && capital) c = static_cast<char>(c - 'A' + 'a');
    first_letter = false;
  }
}

}  // namespace quillmar
