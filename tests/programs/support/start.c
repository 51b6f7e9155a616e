/* Program entry of the differential test programs. As a Linux program the
 * kernel has loaded data and cleared bss; in the cartridge image data is
 * copied from ROM to work RAM and bss cleared first. Output is flushed before
 * the exit call. */
#include "prog.h"

#ifdef PROG_CART
extern char _data_start[], _data_end[], _data_load[], _bss_start[], _bss_end[];
#endif

void _start(void) __attribute__((noreturn, section(".text.start"), used));

void _start(void)
{
#ifdef PROG_CART
    memcpy(_data_start, _data_load, (size_t)(_data_end - _data_start));
    memset(_bss_start, 0, (size_t)(_bss_end - _bss_start));
#endif
    int status = main();
    out_flush();
    sys_exit(status);
}
