// The program from its start to the exit status.
#pragma once

namespace quillmar {

int main_program(int argc, char** argv);

}  // namespace quillmar
