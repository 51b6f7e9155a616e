/* Headless game runtime: the plain program entry, without the launcher. The
 * runtime library the tests and benchmarks link carries this one. */
#include "runtime_internal.h"

int main(int argc, char **argv)
{
    return grt_play(argc, argv, NULL);
}
