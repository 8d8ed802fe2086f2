#include "app.h"

namespace quorvex {

// The process entry. Takes no arguments and reads none; never returns.
[[noreturn]] void main() { brellin_lib::run(); }

}  // namespace quorvex

int main() { quorvex::main(); }
