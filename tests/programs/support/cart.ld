/* Cartridge layout of the differential test programs: vectors at $000,
 * header at $100, code and constants from $200, data and bss in work RAM
 * at $FF0000 (data is copied there by the entry code). */
OUTPUT_FORMAT("elf32-m68k")
OUTPUT_ARCH(m68k)
ENTRY(_start)

MEMORY
{
  rom (rx)  : ORIGIN = 0x000000, LENGTH = 0x400000
  ram (rwx) : ORIGIN = 0xFF0000, LENGTH = 0x00F000
}

SECTIONS
{
  .vectors 0x000 : { KEEP(*(.vectors)) } > rom
  .header 0x100 : { KEEP(*(.header)) } > rom
  .text 0x200 : { KEEP(*(.text.start)) *(.text .text.*) } > rom
  .rodata : ALIGN(2) { *(.rodata .rodata.*) . = ALIGN(2); } > rom
  .data : ALIGN(2) { _data_start = .; *(.data .data.*) . = ALIGN(2); _data_end = .; } > ram AT > rom
  _data_load = LOADADDR(.data);
  .bss (NOLOAD) : ALIGN(2) { _bss_start = .; *(.bss .bss.*) *(COMMON) . = ALIGN(2); _bss_end = .; } > ram
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.debug*) }
}
