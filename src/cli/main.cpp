#include <cstdio>
int main() { std::puts("qzstampora-cli"); return 0; }
