// Code generation driver: settles the final entries and their owners, writes the
// declarations header, emits one C function (or one shared body with wrappers) per host,
// spreads the functions over 32 part files, and writes the function list, the dispatch
// file and its audit log. Every output goes through a temporary beside its final name and
// is renamed into place only when the whole run succeeded.
//
// Index:
//   [SECTION] Output files
//   [SECTION] Emitting one host
//   [SECTION] Part split
//   [SECTION] Run

#include "codegen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cycle_costs.h"
#include "decoder.h"
#include "dispatch_file.h"
#include "emit_blocks.h"
#include "emit_insn.h"
#include "function_body.h"
#include "gen_file.h"
#include "unsupported.h"

namespace {

const char* s_dump_path;

constexpr int kPartCount = 32;
constexpr size_t kPathMax = 1024;  // longest output path the generator accepts

// [SECTION] Output files

// All files of one run, open as temporaries until commit.
struct RunFiles {
  GenFile decls;
  GenFile dispatch;
  GenFile parts[kPartCount];
  bool decls_open, dispatch_open;
  bool part_open[kPartCount];
};

void discard_all(RunFiles* f) {
  if (f->decls_open) gen_file_discard(&f->decls);
  if (f->dispatch_open) gen_file_discard(&f->dispatch);
  for (int i = 0; i < kPartCount; ++i)
    if (f->part_open[i]) gen_file_discard(&f->parts[i]);
  f->decls_open = f->dispatch_open = false;
  for (int i = 0; i < kPartCount; ++i) f->part_open[i] = false;
}

bool open_output(GenFile* file, const std::string& path) {
  if (path.size() >= kPathMax || !gen_file_open(file, path.c_str())) {
    std::fprintf(stderr, "codegen: cannot open %s\n", path.c_str());
    return false;
  }
  return true;
}

// Commits one file; false (with a message) when any write, the close or the rename failed.
bool commit_output(GenFile* file, bool* open) {
  std::string path = file->path;
  *open = false;
  if (gen_file_commit(file)) return true;
  std::fprintf(stderr, "codegen: could not write %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

// Flushes a file's stream; false (with a message) when a write failed.
bool flushed(GenFile* file) {
  if (std::fflush(file->fp) == 0 && !std::ferror(file->fp)) return true;
  std::fprintf(stderr, "codegen: could not write %s: %s\n", file->path.c_str(),
               std::strerror(errno));
  return false;
}

// Annotation names come from a user file: keep them from closing or breaking the comment.
std::string comment_safe(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == '*' && p[1] == '/') {
      out += "* ";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// [SECTION] Emitting one host

// What every host's emission needs to know about the run.
struct EmitContext {
  const RomImage* rom;
  const AnnotationList* annotations;
  const GameConfig* config;
  const uint32_t* entries;  // final entries, ascending
  int entry_count;
  const uint32_t* owners;   // parallel to entries
  const U32List* hosts;
  bool reverse_debug;
};

bool decode_at(const RomImage* rom, uint32_t addr, DecodedInsn* insn) {
  return addr < rom->size && decode_insn(rom, addr, insn);
}

// MOVE #imm,SR (mask <= 5); TST.B; Bcc back to the TST; RTS: a wait for the vertical blank.
bool is_vblank_wait(const RomImage* rom, const U32List* body) {
  if (body->count != 4) return false;
  DecodedInsn d[4];
  for (int i = 0; i < 4; ++i)
    if (!decode_at(rom, body->items[i], &d[i])) return false;
  return d[0].mnemonic == MN_MOVE_SR && !d[0].direction && d[0].src_ea == EA_IMMEDIATE &&
         ((d[0].words[1] >> 8) & 7) <= 5 && d[1].mnemonic == MN_TST && d[1].size == SZ_BYTE &&
         d[2].mnemonic == MN_BCC && d[2].has_target && d[2].target == d[1].address &&
         d[3].mnemonic == MN_RTS;
}

void note_entry_outside_body(const RomImage* rom, uint32_t entry, const char* name,
                             uint32_t host) {
  DecodedInsn d;
  bool ok = decode_at(rom, entry, &d);
  unsupported_note(kUnsupportedOther, entry, ok ? d.words[0] : 0, ok ? d.mnemonic : 0, name, host);
  std::fprintf(stderr,
               "[Codegen] WARN: entry $%06X of func $%06X has no instruction of its own in the "
               "body; no entry jump written\n",
               entry, host);
}

void emit_body(FILE* out, const EmitContext* cx, uint32_t g, const U32List* body, U32List* labels,
               bool tracking, const char* name) {
  const RomImage* rom = cx->rom;
  uint8_t flow_ended = 0;
  codegen_set_poll_pending(false);
  for (int i = 0; i < body->count; ++i) {
    const uint32_t a = body->items[i];
    if (u32_list_contains(labels, a)) {
      std::fprintf(out, "  label_%06X:;\n", a);
      if (cx->reverse_debug) std::fprintf(out, "  rdb_on_block(0x%06Xu);\n", a);
      flow_ended = 0;
    } else if (flow_ended) {
      continue;
    }
    DecodedInsn d;
    if (!decode_at(rom, a, &d)) {
      std::fprintf(out, "  /* decode error @ $%06X */\n", a);
      continue;
    }
    if (d.mnemonic == MN_TST && i + 1 < body->count) {
      DecodedInsn next;
      if (decode_at(rom, body->items[i + 1], &next) && next.mnemonic == MN_BCC &&
          next.has_target && next.target == a)
        codegen_set_poll_pending(true);
    }
    std::fprintf(out, "  /* $%06X */\n", a);
    if (cx->reverse_debug) std::fprintf(out, "  rdb_on_insn(0x%06Xu);\n", a);
    emit_insn(out, rom, &d, labels, &flow_ended, tracking ? 1 : 0, name, g);
    if (d.mnemonic != MN_TST) codegen_set_poll_pending(false);
    int cost = insn_cycle_cost(&d);
    if (cost >= 0) emit_cycle_line(out, "  ", cost);
    // The next instruction written is not this one's successor (an instruction overlapping
    // a branch target): continue at the successor explicitly instead of falling into it.
    const uint32_t succ = a + d.length;
    if (!flow_ended && i + 1 < body->count && body->items[i + 1] != succ) {
      if (u32_list_contains(body, succ)) {
        u32_list_add(labels, succ);
        std::fprintf(out, "  goto label_%06X;\n", succ);
      } else {
        emit_tail_call_addr(out, "  ", succ, tracking, -1);
      }
      flow_ended = 1;
    }
  }
  // Fall-through out of the last instruction into the next function.
  DecodedInsn last;
  const uint32_t last_addr = body->items[body->count - 1];
  if (!decode_at(rom, last_addr, &last)) return;
  switch (last.mnemonic) {
    case MN_JMP: case MN_BRA: case MN_RTS: case MN_RTE: case MN_RTR:
    case MN_ILLEGAL:
      return;
    default:
      break;
  }
  if (insn_is_call(&last) && last.has_target && callee_captures_return(rom, last.target)) return;
  const uint32_t next = last_addr + last.length;
  if (next != g && is_function_entry(next)) emit_tail_call_addr(out, "  ", next, tracking, -1);
}

// Writes the function of host g (and the wrappers of its aliases) into `out`.
void emit_host(FILE* out, const EmitContext* cx, uint32_t g) {
  const RomImage* rom = cx->rom;
  const char* name = annotations_name_at(cx->annotations, g);
  if (name) std::fprintf(out, "/* %s */\n", comment_safe(name).c_str());

  U32List body = {}, labels = {};
  BodyWalk how = {};
  how.walk = AddrSpan{cx->hosts->items, cx->hosts->count};
  how.all_entries = AddrSpan{cx->entries, cx->entry_count};
  how.seeds = cx->config ? cx->config->extra_seeds : nullptr;
  how.seed_count = cx->config ? cx->config->extra_seed_count : 0;
  how.config = cx->config;
  collect_function_body(rom, g, &body, &labels, &how);
  u32_list_sort(&body);

  for (int i = 0; i < body.count; ++i) {
    DecodedInsn d;
    if (!decode_at(rom, body.items[i], &d) || d.mnemonic != MN_JMP || d.src_ea != EA_PC_INDEX)
      continue;
    uint32_t targets[kProbeMaxTargets];
    int32_t offsets[kProbeMaxTargets];
    int n = probe_pc_idx_targets(rom, &d, &body, targets);
    if (n > 1) {
      for (int t = 0; t < n; ++t) u32_list_add(&labels, targets[t]);
    } else if (d.word_count > 1) {
      n = probe_offset_table(rom, d.address, static_cast<uint8_t>(d.words[1] & 0xFF), &body,
                             offsets, targets);
      for (int t = 0; t < n; ++t) u32_list_add(&labels, targets[t]);
    }
  }

  // Entries owned by g, ascending (g included).
  U32List owned = {};
  for (int i = 0; i < cx->entry_count; ++i)
    if (cx->owners[i] == g) u32_list_add(&owned, cx->entries[i]);
  const bool shared = owned.count >= 2;
  const bool g_in_body = u32_list_contains(&body, g);
  bool entry_goto = false;
  if (shared) {
    for (int i = 0; i < owned.count; ++i) {
      uint32_t e = owned.items[i];
      if (e == g) continue;
      if (u32_list_contains(&body, e)) u32_list_add(&labels, e);
      else note_entry_outside_body(rom, e, name, g);
    }
  }
  if (body.count > 0 && body.items[0] != g) {
    if (g_in_body) {
      u32_list_add(&labels, g);
      entry_goto = true;
    } else {
      note_entry_outside_body(rom, g, name, g);
    }
  }
  if (shared) {
    std::fprintf(out, "void func_body_%06X(uint32_t _entry) {\n", g);
    if (cx->reverse_debug)
      std::fputs("  g_rdb_current_func = _entry;\n  rdb_on_block(_entry);\n", out);
  } else {
    std::fprintf(out, "void func_%06X(void) {\n", g);
    if (cx->reverse_debug)
      std::fprintf(out, "  g_rdb_current_func = 0x%06Xu;\n  rdb_on_block(0x%06Xu);\n", g, g);
  }

  bool tracking = false;
  for (int i = 0; i < body.count && !tracking; ++i) {
    DecodedInsn d;
    if (decode_at(rom, body.items[i], &d) && emit_insn_moves_stack(&d)) tracking = true;
  }
  if (tracking) std::fputs("  int _sp_popped = g_split_sp_popped;\n  g_split_sp_popped = 0;\n", out);
  if (g == 0x000B64) std::fputs("  g_dbg_b64_count++;\n", out);
  if (g == 0x000B5E) std::fputs("  g_dbg_b5e_count++;\n", out);
  if (g == 0x000B88) std::fputs("  g_dbg_b88_count++;\n", out);

  const char* vblank_reason = nullptr;
  if (!shared) {
    if (cx->config && cx->config->vblank_yield_addr != 0 && cx->config->vblank_yield_addr == g)
      vblank_reason = "game.toml: vblank_yield";
    else if (is_vblank_wait(rom, &body))
      vblank_reason = "pattern-detected: move/tst.b/bne self/rts";
  }
  if (vblank_reason) {
    std::fprintf(out,
                 "  /* WaitForVBlank \xE2\x80\x94 yield to main loop (%s) */\n"
                 "  g_cpu.SR = 0x2300u;\n  glue_yield_for_vblank();\n}\n\n",
                 vblank_reason);
  } else {
    if (shared) {
      std::fputs("  switch (_entry) {\n", out);
      for (int i = 0; i < owned.count; ++i) {
        uint32_t e = owned.items[i];
        if (e != g && u32_list_contains(&body, e))
          std::fprintf(out, "    case 0x%06Xu: goto label_%06X;\n", e, e);
      }
      if (entry_goto) std::fprintf(out, "    case 0x%06Xu: goto label_%06X;\n", g, g);
      std::fputs("    default: break;\n  }\n", out);
    } else if (entry_goto) {
      std::fprintf(out, "  goto label_%06X;\n", g);
    }
    if (body.count > 0) emit_body(out, cx, g, &body, &labels, tracking, name);
    std::fputs("}\n\n", out);
  }

  if (shared) {
    for (int i = 0; i < owned.count; ++i) {
      uint32_t e = owned.items[i];
      const char* alias_name = annotations_name_at(cx->annotations, e);
      if (alias_name) std::fprintf(out, "/* %s */\n", comment_safe(alias_name).c_str());
      std::fprintf(out, "void func_%06X(void) { func_body_%06X(0x%06Xu); }\n", e, g, e);
    }
    std::fputs("\n", out);
  }
  u32_list_free(&owned);
  u32_list_free(&body);
  u32_list_free(&labels);
}

// [SECTION] Part split

// Writes the chunks in order into the parts, moving on once a part holds a 32nd of the
// total. Write errors are caught at commit.
void split_into_parts(RunFiles* files) {
  size_t total = 0;
  for (int i = 0; i < chunks_count(); ++i) total += chunks_at(i)->length;
  const size_t threshold = total / kPartCount;
  int part = 0;
  size_t running = 0;
  for (int i = 0; i < chunks_count(); ++i) {
    const TextChunk* c = chunks_at(i);
    if (c->length > 0) std::fwrite(c->text, 1, c->length, files->parts[part].fp);
    running += c->length;
    if (running >= threshold && part < kPartCount - 1) {
      ++part;
      running = 0;
    }
  }
}

// Releases the run's module state.
void end_run(RunFiles* files, U32List* entries, U32List* hosts, uint32_t* owners) {
  discard_all(files);
  chunks_clear();
  ownership_snapshot_clear();
  codegen_publish_entries(nullptr, 0);
  emit_set_current(nullptr, nullptr, 0);
  u32_list_free(entries);
  u32_list_free(hosts);
  std::free(owners);
}

}  // namespace

// [SECTION] Run

void codegen_set_dump_path(const char* path) { s_dump_path = path; }

bool codegen_run(const RomImage* rom, const FunctionTable* table, const char* output_dir,
                 const char* prefix, const char* dispatch_path, const AnnotationList* annotations,
                 const GameConfig* config, bool reverse_debug) {
  CodegenSwitches sw = {};
  sw.reverse_debug = reverse_debug;
  sw.ws_sites = config ? config->ws_sites : nullptr;
  sw.ws_site_count = config ? config->ws_site_count : 0;
  codegen_set_switches(&sw);
  ownership_snapshot_clear();
  if (sw.ws_site_count != 0)
    std::printf("[Codegen] [widescreen] %d injection sites armed (recompile-time)\n",
                sw.ws_site_count);
  unsupported_reset();
  audit_reset();
  chunks_clear();
  codegen_set_poll_pending(false);

  RunFiles files = {};
  U32List entries = {}, hosts = {};
  uint32_t* owners = nullptr;
  const std::string dir = output_dir, pre = prefix;
  const std::string decls_path = dir + "/" + pre + "_decls.h";
  if (!open_output(&files.decls, decls_path)) return false;
  files.decls_open = true;
  if (!open_output(&files.dispatch, dispatch_path)) {
    end_run(&files, &entries, &hosts, owners);
    return false;
  }
  files.dispatch_open = true;
  bool parts_ok = true;
  for (int i = 0; i < kPartCount; ++i) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_part%02d.c", i);
    files.part_open[i] = open_output(&files.parts[i], dir + "/" + pre + suffix);
    parts_ok = parts_ok && files.part_open[i];
  }
  if (!parts_ok) {
    end_run(&files, &entries, &hosts, owners);
    return false;
  }

  FILE* decls = files.decls.fp;
  std::fputs("#pragma once\n"
             "/* <prefix>_decls.h \xE2\x80\x94 AUTO-GENERATED by Calvosk. DO NOT EDIT.\n"
             " * Shared includes + forward decls for the split <prefix>_partNN.c\n"
             " * translation units (see cmake/CalvoskGenerated.cmake). */\n"
             "#include \"genesis_runtime.h\"\n#include <stdio.h>\n#include <stdlib.h>\n",
             decls);
  if (reverse_debug) std::fputs("#include \"reverse_debug.h\"\n", decls);
  std::fputs("\n"
             "/* Stack-skip levels carried across generated split-function tail calls.\n"
             " * Real 68K JSR calls hide this value from callees; branch/JMP/fallthrough\n"
             " * split calls preserve it until the next RTS consumes it. One file-scope\n"
             " * definition lives in part00; every split TU links against this extern. */\n"
             "extern int g_split_sp_popped;\n\n",
             decls);
  for (int i = 0; i < kPartCount; ++i) {
    FILE* p = files.parts[i].fp;
    std::fprintf(p, "/* %s_part%02d.c \xE2\x80\x94 AUTO-GENERATED by Calvosk. DO NOT EDIT. */\n",
                 prefix, i);
    std::fprintf(p, "#include \"%s_decls.h\"\n\n", prefix);
    if (i == 0)
      std::fprintf(p,
                   "/* The one file-scope definition for the extern declared in\n"
                   " * %s_decls.h \xE2\x80\x94 every other split TU links against this. */\n"
                   "int g_split_sp_popped = 0;\n\n",
                   prefix);
  }

  for (int i = 0; table && i < table->count; ++i)
    if (u32_list_add(&entries, table->entries[i].address) < 0) {
      std::fprintf(stderr, "codegen: out of memory collecting the entries\n");
      end_run(&files, &entries, &hosts, owners);
      return false;
    }
  u32_list_sort(&entries);
  if (!function_bodies_settle(rom, &entries, config, &owners, &hosts)) {
    std::fprintf(stderr, "codegen: out of memory settling function entries\n");
    end_run(&files, &entries, &hosts, owners);
    return false;
  }

  if (s_dump_path) {
    int snapshot_count = 0;
    const uint32_t* snapshot = ownership_snapshot(&snapshot_count);
    function_list_write(s_dump_path, entries.items, entries.count, snapshot, snapshot_count,
                        owners);
  }
  codegen_publish_entries(entries.items, entries.count);

  for (int i = 0; i < entries.count; ++i)
    std::fprintf(decls, "void func_%06X(void);\n", entries.items[i]);
  for (int h = 0; h < hosts.count; ++h) {
    int owned = 0;
    for (int i = 0; i < entries.count; ++i)
      if (owners[i] == hosts.items[h]) ++owned;
    if (owned >= 2) std::fprintf(decls, "void func_body_%06X(uint32_t _entry);\n", hosts.items[h]);
  }
  std::fputs("\n", decls);

  EmitContext cx = {rom,   annotations, config, entries.items, entries.count,
                    owners, &hosts,     reverse_debug};
  for (int i = 0; i < entries.count; ++i) {
    const uint32_t g = entries.items[i];
    if (owners[i] != g) continue;
    FILE* stream = std::tmpfile();
    if (!stream) {
      int err = errno;
      std::fprintf(stderr, "codegen: temporary stream failed while emitting func_%06X (errno=%d: %s)\n",
                   g, err, std::strerror(err));
      end_run(&files, &entries, &hosts, owners);
      return false;
    }
    emit_host(stream, &cx, g);
    errno = 0;
    if (!chunks_take_stream(stream)) {
      int err = errno;
      std::fprintf(stderr, "codegen: could not keep the text of func_%06X (errno=%d: %s)\n", g,
                   err, std::strerror(err));
      end_run(&files, &entries, &hosts, owners);
      return false;
    }
  }

  split_into_parts(&files);
  chunks_clear();
  dispatch_file_write(files.dispatch.fp, entries.items, entries.count);

  // Every write is checked before any file is renamed into place, so a full disk leaves
  // the previous output set whole.
  bool ok = flushed(&files.decls);
  for (int i = 0; i < kPartCount; ++i) ok = flushed(&files.parts[i]) && ok;
  ok = flushed(&files.dispatch) && ok;
  if (ok) ok = commit_output(&files.decls, &files.decls_open);
  for (int i = 0; i < kPartCount && ok; ++i) ok = commit_output(&files.parts[i], &files.part_open[i]);
  if (ok) ok = commit_output(&files.dispatch, &files.dispatch_open);
  if (ok) dispatch_audit_write(dispatch_path, rom, entries.items, entries.count);
  end_run(&files, &entries, &hosts, owners);
  return ok;
}
