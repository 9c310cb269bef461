/*
 * Starts the program and returns RunQuorvel's result as the exit code.
 */
#include "Quorvel.h"

int main() {
    return RunQuorvel();
}
