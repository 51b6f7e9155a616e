// Widescreen injection sites: the configured [[widescreen_site]] rows change the text of
// a few instructions so that screen-edge coordinates, culling tests and routine widths
// follow the run-time margin g_ws_margin. This file holds the site lookup, the prologue
// that every instruction gets, and the addmem rewrite of a MOVE or CMP source; the other
// kinds are written by the MOVE, MOVEQ, ANDI, Bcc, JSR and BSR emitters.

#include "emit_insn_internal.h"

namespace {

// Kinds whose row names a data register, and kinds whose row shifts the margin.
bool kind_uses_reg(int kind) {
  return kind == kWsAddReg || kind == kWsSubReg || kind == kWsCullLeft || kind == kWsCallWiden ||
         kind == kWsCullWindowLeft;
}
bool kind_uses_shift(int kind) { return kind != kWsMask10 && kind != kWsGameHook; }

// A row whose register or shift is out of range would index past g_cpu.D or shift by more
// than the width in the built game: it is refused.
bool site_in_range(const WidescreenSite* s) {
  if (kind_uses_reg(s->kind) && s->reg > 7) {
    std::fprintf(stderr, "[widescreen] site @%06X: register D%u is not D0..D7 \xE2\x80\x94 site ignored\n",
                 s->address, s->reg);
    return false;
  }
  if (kind_uses_shift(s->kind) && s->shift > 31) {
    std::fprintf(stderr, "[widescreen] site @%06X: shift %u is not 0..31 \xE2\x80\x94 site ignored\n", s->address,
                 s->shift);
    return false;
  }
  return true;
}

}  // namespace

const WidescreenSite* ws_find(uint32_t addr, int kind_a, int kind_b) {
  const CodegenSwitches* sw = codegen_switches();
  if (!sw || !sw->ws_sites) return nullptr;
  for (int i = 0; i < sw->ws_site_count; ++i) {
    const WidescreenSite* s = &sw->ws_sites[i];
    if (s->address != addr || (s->kind != kind_a && s->kind != kind_b)) continue;
    if (site_in_range(s)) return s;
  }
  return nullptr;
}

void emit_ws_prologue(EmitCtx* cx) {
  const uint32_t a = cx->insn->address;
  if (ws_find(a, kWsGameHook, kWsGameHook))
    std::fprintf(cx->out, "  if (genesis_game_instruction_hook(0x%06Xu)) return; /* game-owned extension */\n", a);
  if (const WidescreenSite* s = ws_find(a, kWsAddReg, kWsSubReg)) {
    const char* sign = s->kind == kWsAddReg ? "+" : "-";
    const unsigned scale = s->scale ? s->scale : 1u;
    std::fprintf(cx->out, "  /* [widescreen] D%u %s= %u*(g_ws_margin>>%u) */\n", s->reg, sign, scale, s->shift);
    std::fprintf(cx->out,
                 "  g_cpu.D[%u] = (g_cpu.D[%u] & 0xFFFF0000u) | (uint16_t)((int16_t)g_cpu.D[%u] %s "
                 "(int16_t)((g_ws_margin >> %u) * %u));\n",
                 s->reg, s->reg, s->reg, sign, s->shift, scale);
  }
}

int emit_ws_addmem(FILE* out, const WidescreenSite* site, uint32_t addr, const DecodedInsn* insn, int src_ea,
                   int size, const char* source, char result[kEaTextMax]) {
  const int mode = ea_mode(src_ea);
  const bool abs_w = src_ea == EA_ABS_W;
  if (size != SZ_WORD || (mode != 2 && !abs_w)) {
    std::fprintf(stderr,
                 "[widescreen] addmem @%06X: only word-size (An) or abs.W sources are supported \xE2\x80\x94 site "
                 "ignored\n",
                 addr);
    return 0;
  }
  const unsigned cap = static_cast<uint16_t>(site->base);
  std::fprintf(out, "  /* [widescreen] addmem: src + (g_ws_margin>>%u)%s%s */\n", site->shift, cap ? ", capped" : "",
               site->gate ? ", gated" : "");
  std::fprintf(out, "  uint16_t _wsv%06X = (uint16_t)(%s);\n", addr, source);
  if (site->gate)
    std::fprintf(out, "  if (g_ws_margin && m68k_read8(0x%08Xu) == 0) {\n", site->gate);
  else
    std::fputs("  if (g_ws_margin) {\n", out);
  std::fprintf(out, "    uint32_t _wsc = (uint32_t)_wsv%06X + (uint32_t)(g_ws_margin >> %u);\n", addr, site->shift);
  if (cap) {
    if (abs_w)
      std::fprintf(out, "    uint16_t _wscap = m68k_read16(0x%08Xu);\n",
                   static_cast<uint32_t>(static_cast<int16_t>(insn->words[1])) + cap);
    else
      std::fprintf(out, "    uint16_t _wscap = m68k_read16((uint32_t)(g_cpu.A[%d] + %uu));\n", ea_reg(src_ea), cap);
    std::fputs("    if (_wsc > (uint32_t)_wscap) _wsc = _wscap;\n", out);
    std::fprintf(out, "    if (_wsc < (uint32_t)_wsv%06X) _wsc = _wsv%06X;\n", addr, addr);
  }
  std::fprintf(out, "    _wsv%06X = (uint16_t)_wsc;\n  }\n", addr);
  std::snprintf(result, kEaTextMax, "(uint16_t)(_wsv%06X)", addr);
  return 1;
}
