#include "run/program.h"

namespace quillmar {

int main_program(int, char**) { return 0; }

}  // namespace quillmar
