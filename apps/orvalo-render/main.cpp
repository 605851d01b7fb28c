#include <cstdio>

// Not implemented yet.
int main() {
    std::fputs("orvalo-render: not implemented yet\n", stderr);
    return 2;
}
