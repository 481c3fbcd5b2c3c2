// The yardstick for the start-up cost of torvo-pll: the smallest C++ program that writes to
// standard output, built with the same flags and the same run-time libraries.

#include <iostream>

int main() {
    std::cout << "Hello, world!\n";
}
