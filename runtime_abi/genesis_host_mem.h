/*
 * Declares 8-, 16- and 32-bit peek and poke functions on 32-bit addresses. Under C++ they get C
 * linkage, so C and C++ callers bind to the same symbols.
 */
#ifndef GENESIS_HOST_MEM_H
#define GENESIS_HOST_MEM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint8_t  glue_peek8(uint32_t addr);
uint16_t glue_peek16(uint32_t addr);
uint32_t glue_peek32(uint32_t addr);
void     glue_poke8(uint32_t addr, uint8_t val);
void     glue_poke16(uint32_t addr, uint16_t val);
void     glue_poke32(uint32_t addr, uint32_t val);

#ifdef __cplusplus
}
#endif

#endif
