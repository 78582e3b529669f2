// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0)) {
        std::puts("quenvor-cli 3.0.0");
        return 0;
    }
    std::fputs("usage: quenvor-cli [options] calc EXPR... | run FILE\n", stderr);
    return 2;
}
