// A program that imports a function Windows XP lacks, so that the import check can be
// seen to refuse it.
#include <windows.h>

int main() {
    return static_cast<int>(GetTickCount64() % 2);
}
