// The process's entry point: records the command line and runs the main
// program, which ends the process itself (every run ends in KLSTOP). A pipe
// whose reader has gone fails a write instead of ending the process; a
// signal that ends the run first removes the run's own unfinished files.
#include "platform/interrupts.h"
#include "platform/system.h"
#include "run/main/main_program.h"

int main(int argc, char** argv) {
  kel::rt::ignore_broken_pipe();
  kel::rt::install_interrupt_handlers();
  kel::rt::set_command_line(argc, argv);
  kel::MAIN__();
}
