// kestrin: the vocational interest inventory.

#include "console/system.hpp"
#include "kestrin/kestrin.hpp"

int main() {
    return console::run_on_system("kestrin", [](console::Console& con) { kestrin::Kestrin{con}.run(); });
}
