// kestrin: the vocational interest inventory.

#include "console/model/system.hpp"
#include "kestrin/kestrin.hpp"

int main(int argc, char** argv) {
    const console::program_identity kestrin{
        "kestrin", PROJECT_VERSION,
        "A vocational interest inventory: rate 168 activities from 1 to 4 and see in\n"
        "which of 14 occupational interest areas your ratings stand above fixed cut-off\n"
        "scores, as a starting point for a conversation about work."};
    // run() is marked [[noreturn]], so the lambda declares a result yet needs no return statement.
    // The Kestrin is a temporary that borrows con by reference and lives for as long as run()
    // does.
    return console::run_on_system(kestrin, argc, argv,
                                  [](console::Console& con) -> console::result<void> { kestrin::Kestrin{con}.run(); });
}
