| Vector table and cartridge header of the differential test programs.
| Vector n holds the program's symbol vector_n when it defines one (they are
| weak, so an undefined one is 0). Vector 32 is always 0: trap #0 then reaches
| the host's system calls. No interrupt is taken while SR stays at $2700.
        .macro  vec n
        .weak   vector_\n
        .long   vector_\n
        .endm
        .section .vectors,"a"
        .long   0x01000000              | initial SSP: top of work RAM
        .long   _start                  | reset PC
        .irp    n,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
        vec     \n
        .endr
        .long   0                       | trap #0: host system calls
        .irp    n,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63
        vec     \n
        .endr

        .section .header,"a"
        .ascii  "SEGA MEGA DRIVE "      | $100 system type
        .ascii  "(C)VRBL 2024.JAN"      | $110 copyright
        .ascii  "VORBEL DIFFERENTIAL TEST PROGRAM                "  | $120 domestic name
        .ascii  "VORBEL DIFFERENTIAL TEST PROGRAM                "  | $150 overseas name
        .ascii  "GM 00000000-00"        | $180 serial
        .word   0                       | $18E checksum
        .ascii  "J               "      | $190 I/O support
        .long   0x00000000, 0x003FFFFF  | $1A0 ROM range
        .long   0x00FF0000, 0x00FFFFFF  | $1A8 RAM range
        .ascii  "            "          | $1B0 SRAM
        .ascii  "            "          | $1BC modem
        .ascii  "                                        "  | $1C8 notes
        .ascii  "JUE             "      | $1F0 regions
        .section .note.GNU-stack,"",@progbits
