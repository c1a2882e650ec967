// Undefined behaviour in our own code: the address-sanitizer build must end the program at
// the finding, whatever the environment it runs in (a test's own environment, a program
// started by hand). Built and registered only by that build, as a test that passes only
// when the report names this file and the program goes no further.
#include <climits>
#include <cstdio>

int main(int argc, char*[])
{
    // The argument count keeps the compiler from working the sum out beforehand.
    int sum = INT_MAX;
    sum += argc;
    std::printf("went on past the finding: %d\n", sum);
    return 0;
}
