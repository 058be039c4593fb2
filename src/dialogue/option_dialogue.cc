#include "dialogue/option_dialogue.h"

#include <string_view>

#include "console/line_entry.h"

namespace quillmar {

namespace {

// Shows the answer in a word over what was typed: on the prompt's row (the
// one above the cursor, which a long answer may have pushed down), just
// after the prompt.
void echo(Screen& screen, std::string_view prompt, std::string_view word) {
  screen.move_cursor(screen.cursor_row() - 1, static_cast<int>(prompt.size()) + 1);
  screen.write_text(word);
  screen.end_row();
}

Text ask(Run& run, std::string_view prompt) { return upper_text(enter_line(run.screen, run.terminal, prompt)); }

// A yes-or-no question: true only for the single letter Y.
bool ask_yes_no(Run& run, std::string_view prompt) {
  const bool yes = ask(run, prompt) == "Y";
  echo(run.screen, prompt, yes ? "Yes" : "No");
  return yes;
}

// A no/upper/lower question: U and L choose a case, anything else none.
CodeCase ask_case(Run& run, std::string_view prompt) {
  const Text answer = ask(run, prompt);
  const CodeCase choice = answer == "U" ? CodeCase::upper : answer == "L" ? CodeCase::lower : CodeCase::unchanged;
  echo(run.screen, prompt, choice == CodeCase::upper ? "Upper" : choice == CodeCase::lower ? "Lower" : "No");
  return choice;
}

CommentAction comment_case(CodeCase choice) {
  switch (choice) {
    case CodeCase::upper: return CommentAction::upper;
    case CodeCase::lower: return CommentAction::lower;
    case CodeCase::unchanged: return CommentAction::keep;
  }
  return CommentAction::keep;
}

}  // namespace

ReadyAnswer ask_options(Run& run) {
  Screen& screen = run.screen;
  Options& options = run.options;
  screen.move_cursor(7, 1);
  screen.write_message("[Important Note]");
  screen.write_message("Blank Lines Between Subroutines And Functions Will Be Protected.");
  screen.write_message("All Text Inside Quotes Will Be Protected.                       ");
  screen.end_row();

  options = Options{};
  // Empty input lines are always dropped; the answer is only shown back.
  ask_yes_no(run, "Remove Blank Lines (Y/N) : ");
  options.code_case = ask_case(run, "Change Entire Code To Upper/Lower Case (N/U/L) : ");
  if (options.code_case == CodeCase::unchanged) {
    options.capitalise_initials = ask_yes_no(run, "Capitalize Initials Of All Text : (Y/N) : ");
  }
  options.number_lines = ask_yes_no(run, "Number The Lines In The Output File (Y/N) : ");
  options.comment_action = ask_yes_no(run, "Remove REM's Lines (Y/N) : ") ? CommentAction::remove : CommentAction::keep;
  if (options.comment_action != CommentAction::remove && options.code_case == CodeCase::unchanged &&
      !options.capitalise_initials) {
    options.comment_action = comment_case(ask_case(run, "Change REM's to same case (N/U/L) : "));
  }
  screen.end_row();

  constexpr std::string_view ready_prompt = "Ready To Continue [Q/Y/N] : ";
  const Text ready = ask(run, ready_prompt);
  if (ready == "N") return ReadyAnswer::restart;
  if (ready == "Q") {
    echo(screen, ready_prompt, "Quit");
    return ReadyAnswer::quit;
  }
  echo(screen, ready_prompt, "Yes");
  return ReadyAnswer::go;
}

}  // namespace quillmar
