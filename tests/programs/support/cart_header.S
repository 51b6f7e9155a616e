| Vector table and cartridge header of the differential test programs.
| Every exception vector but the reset pair is 0: trap #0 then reaches the
| host's system calls, and no interrupt is ever taken (SR stays at $2700).
        .section .vectors,"a"
        .long   0x01000000              | initial SSP: top of work RAM
        .long   _start                  | reset PC
        .fill   62,4,0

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
