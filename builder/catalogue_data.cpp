// Digests and sizes of the supported dumps, in one table.
#include "catalogue.h"

// Each row pairs a game with the one dump it accepts. verify_pass accepts only when both
// expected_crc32 and expected_size match the chosen row, and a match on another row gives the
// wrong-game message. expected_size is also a trim size: a longer image whose leading bytes hash
// to a row's CRC can be cut to that size, and the first row in table order that fits is used.
const CatalogueEntry kCatalogue[kCatalogueCount] = {
    {"brenmar-ostel", "BrenmarOstel", "Brenmar Ostel", "Brenmar Ostel (USA/Europe), 512 KiB",
     0x5B2C17A1u, 524288u, "3F1C9A0B6E2D4C58A7B1E09D2F64C3A85B7E1D20"},
    {"pellow", "Pellow", "Pellow the Quillan", "Pellow the Quillan (USA/Europe, REV00), 512 KiB",
     0x9A6E40D3u, 524288u, "A84D2E7C19F03B6E5D1C8A4F27B9E06D3C5A1F82"},
    {"morrow-vale", "MorrowVale", "Morrow Vale", "Morrow Vale (World, Rev A), 512 KiB",
     0x17C3F5E8u, 524288u, "5C2B8E1F74A9D03E6B1F2C7A8D4E9B05F3A61C27"},
    {"tamber-keld", "TamberKeld", "Tamber Keld", "Tamber Keld (World, Rev A), 512 KiB",
     0xE4A1093Cu, 524288u, "D19E4B7A2C85F30E1A6D9C4B7E28F51A0C3D6E94"},
    {"pellow2", "Pellow2", "Pellow the Quillan 2", "Pellow The Quillan 2 (World, Rev A), 1 MiB",
     0x2F8D6B14u, 1048576u, "7B3E0A9D5C1F62E84A7D3B0C9E15F2A68D4C7B31"},
    {"corvane-drift", "CorvaneDrift", "Corvane Drift", "Corvane Drift (USA, Europe), 768 KiB",
     0xC05B72A9u, 786432u, "0E6A3D9B8C2F51E74D0B6A3C9F28E15D7A4B0C63"},
    {"skelloway", "Skelloway", "Skelloway", "Skelloway (USA), 2 MiB",
     0x63F9A4D7u, 2097152u, "B52F8C1E6A3D09F74E2B5A8C1D6F93E0A7C4B258"},
    {"pintle-marque", "PintleMarque", "Pintle Marque",
     "Pintle Marque (Europe) (Rev 2 / Alt 2), 512 KiB", 0x8E1D3B56u, 524288u,
     "4A9C2E7F0B5D38E16C4A9F2B7E03D58C1A6F4E09"},
};

// Refused dumps are matched on CRC alone, with no size check, and only after the catalogue rows.
// catalogue_index must be a valid row of kCatalogue, because verify_pass indexes it directly to
// name the supported dump. The first matching entry decides. When its index differs from the
// chosen game, the chosen game's requirement is printed as well.
const KnownDump kKnownDumps[kKnownDumpCount] = {
    {0x71A4C2E9u, 0, "Brenmar Ostel (Japan)", "a different revision"},
    {0x3D6F08B2u, 1, "Pellow The Quillan (Japan, Europe, Korea) (En) (Rev A)",
     "a different revision"},
    {0xA2E5197Du, 1, "Pellow The Quillan (USA, Europe) (Quillan Classics Collection)",
     "a re-release dump"},
    {0x5F03BC41u, 1, "Pellow The Quillan (World) (Brenmar Arcade Anthology)", "a re-release dump"},
    {0xD8274E6Au, 1,
     "Pellow & Dravik + Pellow The Quillan (Japan, Europe, Korea) (En) (Rev A) (Lock-On)",
     "a Pellow & Dravik lock-on combination"},
    {0x0B96F3C5u, 1, "Pellow & Dravik + Pellow The Quillan (USA, Europe) (Lock-On)",
     "a Pellow & Dravik lock-on combination"},
    {0x64C8A10Fu, 1, "MD Pellow The Quillan (World) (Aftermarket) (Unl)",
     "an unofficial aftermarket cartridge"},
    {0xB7F2563Eu, 2, "Morrow Vale (World) (En,Ja) (Rev 0)", "a different revision"},
    {0x19AD7C80u, 3, "Tamber Keld (World) (Rev 0)", "a different revision"},
    {0xF04E9B27u, 3, "Tamber Keld (USA) (Rev B) (Keld PC Collection)", "a PC re-release dump"},
    {0x4C7B2D93u, 4, "another revision of Pellow The Quillan 2 (World)", "a different revision"},
    {0x8B30E6D4u, 7, "Pintle Marque (USA)", "a different revision"},
};
