// What the mods pages share. Everything the game's provider fills is treated
// as untrusted: each record is terminated after every call, each count is
// bounded, and its texts are drawn exactly as given (never as a format or a
// widget label).
//
// [SECTION] Run state
// [SECTION] Provider and records
// [SECTION] Message line
// [SECTION] Text drawn as given
// [SECTION] Links
// [SECTION] Install, search and author line
// [SECTION] Option widgets
// [SECTION] Feature option row
#include "launcher/mods_common.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "imgui_internal.h"
#include "launcher/opener.h"
#include "launcher/pick_requests.h"
#include "launcher/text_util.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

namespace {

// Every fixed caption and message in this file passes through launcher_i18n_text before it is
// shown or stored.
const char* tr(const char* text) { return launcher_i18n_text(text); }

// [SECTION] Run state

struct IntegerEdit {
  // The number the integer field shows and edits between frames. It is retaken from the option's
  // value only when that text differs from source.
  int64_t value = 0;
  std::string source;  // the option value text the value was last taken from
};

// What the option widgets keep between frames. A new launcher run has a new
// Dear ImGui context, so the state starts over with it.
struct ModWidgetState {
  char edit[kModValueSize] = {};  // the text field being edited
  ImGuiID owner = 0;              // its id; 0 when none
  // One entry per integer field drawn in this run, keyed by the field's widget id. Entries stay
  // until the whole state starts over.
  std::unordered_map<ImGuiID, IntegerEdit> edits;
  // Set by the first count that exceeds its cap, so the warning prints once per run, whichever
  // list overflowed.
  bool count_warned = false;
  int reads_frame = -1;  // the frame whose nested reads are counted
  // Reads still allowed in reads_frame. mod_frame_read refills this to kModFrameReads on the first
  // call of each new frame.
  int reads_left = 0;
  // Keeps the over-budget warning to one print per run.
  bool reads_warned = false;
};

// One instance shared by every option widget and counter below. Reach it through state(), which
// resets it when the context changes.
ModWidgetState s_state;
ImGuiContext* s_state_context = nullptr;
// The last frame count seen. A lower count on the same context means a restart.
int s_state_frame = 0;

// The state of this run: a new context (or one that restarted its frame
// count at the address of an old one) starts it over.
ModWidgetState& state() {
  // Without a current context there is no frame to tie the state to, so the state is returned as
  // it stands.
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx) return s_state;
  // For example, a new context at the address of an old one whose count had reached 500, now at
  // frame 3: 3 < 500, so the state resets.
  if (ctx != s_state_context || ctx->FrameCount < s_state_frame) s_state = ModWidgetState();
  s_state_context = ctx;
  s_state_frame = ctx->FrameCount;
  return s_state;
}

// [SECTION] Provider and records

// Keys, ids, values, versions, addresses and paths go back to the game as
// they came: they are only ended. Texts that are only shown are ended and
// kept on their line: a line break or an escape byte shows as a space. A
// paragraph (a description) keeps its line breaks.
template <size_t N>
void end_field(char (&field)[N]) {
  // Used for texts handed back to the game, whose bytes must stay as received apart from the
  // terminator.
  launcher_end_field(field);
}

template <size_t N>
void line_field(char (&field)[N]) {
  launcher_end_field(field);
  // Ended first, so the blanking pass works on a terminated string.
  launcher_blank_controls(field);
}

template <size_t N>
void paragraph_field(char (&field)[N]) {
  launcher_end_field(field);
  launcher_blank_controls(field, true);
}

// All 8 slots are ended, not just the first count of them. The count is clamped only afterwards
// and can be anything the provider wrote.
void end_links(RecompLauncherCModAuthorLink (&links)[8], int32_t* count) {
  for (RecompLauncherCModAuthorLink& link : links) {
    line_field(link.name);
    end_field(link.url);
  }
  // Clamped into 0..8: -3 becomes 0 and 12 becomes 8. Callers can then index author_links with it.
  if (*count < 0) *count = 0;
  if (*count > 8) *count = 8;
}

}  // namespace

// Runs after every provider fill. Ids, versions and URLs are only ended, shown names are kept on
// one line, and the description may keep its line breaks.
void mod_terminate(RecompLauncherCModPackage* p) {
  end_field(p->id);
  end_field(p->version);
  line_field(p->name);
  line_field(p->authors);
  end_links(p->author_links, &p->author_link_count);
  paragraph_field(p->description);
  line_field(p->license);
  line_field(p->source_label);
  end_field(p->source_url);
  line_field(p->note);
}

// Same split as the package: the key and package id and version go back to the game unchanged, and
// the texts meant only for display are blanked of control bytes.
void mod_terminate(RecompLauncherCModFeature* f) {
  end_field(f->key);
  end_field(f->package_id);
  end_field(f->package_version);
  line_field(f->package_name);
  line_field(f->name);
  line_field(f->authors);
  end_links(f->author_links, &f->author_link_count);
  paragraph_field(f->description);
  line_field(f->source_label);
  end_field(f->source_url);
  line_field(f->group);
  line_field(f->note);
}

// The value stays as given, because it is compared with choice values and sent back through
// set_feature_option.
void mod_terminate(RecompLauncherCModOption* o) {
  end_field(o->key);
  line_field(o->label);
  paragraph_field(o->description);
  line_field(o->group);
  end_field(o->value);
}

void mod_terminate(RecompLauncherCModChoice* c) {
  end_field(c->value);
  line_field(c->label);
}

void mod_terminate(RecompLauncherCModVersion* v) { end_field(v->text); }

void mod_terminate(RecompLauncherCModCheck* c) {
  line_field(c->resource);
  line_field(c->message);
  line_field(c->involved);
  line_field(c->involved_other);
}

// The path, patterns, filter description and kind are only ended, since they feed file picking
// rather than plain display.
void mod_terminate(RecompLauncherCModFile* f) {
  end_field(f->key);
  line_field(f->label);
  paragraph_field(f->description);
  end_field(f->path);
  line_field(f->status);
  end_field(f->patterns);
  end_field(f->filter_description);
  end_field(f->kind);
}

// Features mode needs all five entry points at once: the count, the feature reader, the option
// reader and both setters. A provider missing any one of them gets false.
bool mod_features_mode(const RecompLauncherCModProvider* mods) {
  return mods && mods->feature_count && mods->get_feature && mods->feature_option_at &&
         mods->set_feature_enabled && mods->set_feature_option;
}

// A count of zero or less gives 0. A count above cap is cut to cap, so with cap 200 a count of 300
// gives 200 plus one warning. The warning flag is shared, so a later overflow in another list
// prints nothing.
int mod_bounded_count(int count, const char* what, int cap) {
  if (count <= 0) return 0;
  if (count <= cap) return count;
  ModWidgetState& st = state();
  if (!st.count_warned) {
    st.count_warned = true;
    fprintf(stderr, "[launcher] the game counts %d mod %s; only the first %d are read\n", count,
            what, cap);
  }
  return cap;
}

// One budget of kModFrameReads reads per frame, shared by every choice list. The first call in a
// new frame refills it. Once it is spent, callers stop their loops. Without a context there is no
// frame, so reads are never refused.
bool mod_frame_read() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx) return true;
  ModWidgetState& st = state();
  if (st.reads_frame != ctx->FrameCount) {
    st.reads_frame = ctx->FrameCount;
    st.reads_left = kModFrameReads;
  }
  if (st.reads_left > 0) {
    --st.reads_left;
    return true;
  }
  if (!st.reads_warned) {
    st.reads_warned = true;
    fprintf(stderr,
            "[launcher] the game's mod options and choices need more than %d reads a frame; "
            "the rest are left out\n",
            kModFrameReads);
  }
  return false;
}

int mod_feature_count(const RecompLauncherCModProvider* mods) {
  if (!mods || !mods->feature_count) return 0;
  // The provider's raw count is bounded before any caller loops over it.
  return mod_bounded_count(mods->feature_count(mods->user), "features");
}

bool mod_package_fetch(const RecompLauncherCModProvider* mods, int index,
                       RecompLauncherCModPackage* out) {
  // Zeroed before any check, so a refused or failed call still leaves every field empty and ended.
  memset(out, 0, sizeof *out);
  if (!mods || !mods->package_at || index < 0) return false;
  const bool filled = mods->package_at(mods->user, static_cast<unsigned>(index), out) != 0;
  // Terminated even when the provider reports failure, because it may have written part of the
  // record.
  mod_terminate(out);
  return filled;
}

bool mod_feature_option_fetch(const RecompLauncherCModProvider* mods,
                              const RecompLauncherCModFeature& feature, int index,
                              RecompLauncherCModOption* out) {
  memset(out, 0, sizeof *out);
  if (!mods || !mods->feature_option_at || index < 0) return false;
  // The feature record and its package id are both handed over, so the provider can find the
  // option without its own lookup.
  const bool filled = mods->feature_option_at(mods->user, feature.package_id, &feature,
                                              static_cast<unsigned>(index), out) != 0;
  mod_terminate(out);
  return filled;
}

// [SECTION] Message line

void mod_set_message(LauncherModel* model, const char* text) {
  // A null text clears the line. The copy is bounded by the size of mods_error.
  if (model) launcher_copy_utf8(model->mods_error, sizeof model->mods_error, text ? text : "");
}

// Only the first two "%s" are replaced, in order. Every other byte, including a third "%s" or a
// lone "%", is copied as is. Arguments are appended without being scanned, so a name containing
// "%s" stays literal. For example, "Removed %s from %s" with "A" and "B" gives "Removed A from B".
std::string mod_format(const char* pattern, const char* a, const char* b) {
  std::string out;
  const char* args[2] = {a ? a : "", b ? b : ""};
  int next = 0;
  for (const char* s = pattern; *s; ++s) {
    if (s[0] == '%' && s[1] == 's' && next < 2) {
      out += args[next++];
      ++s;
    } else {
      out += *s;
    }
  }
  return out;
}

void mod_note_error(LauncherModel* model) {
  if (!model) return;
  const RecompLauncherCModProvider* mods = model->mods;
  const char* text = nullptr;
  if (mods && mods->last_error) text = mods->last_error(mods->user);
  // An empty text from the provider counts as no text, so the generic message appears instead.
  mod_set_message(model, text && text[0] ? text : "The mod operation failed.");
}

void mod_note_unoffered(LauncherModel* model, ModAsk ask) {
  // Also the text used for kModAskSwitch and for any ask value the switch does not list.
  const char* text = "This game does not let its mods be switched on or off here.";
  switch (ask) {
    case kModAskSwitch:
      break;
    case kModAskOption:
      text = "This game does not let its mod options be changed here.";
      break;
    case kModAskFile:
      text = "This game does not take files for its mod features here.";
      break;
    case kModAskInstall:
      text = "This game does not install mod packages from here.";
      break;
    case kModAskRemove:
      text = "This game does not let its mod packages be removed here.";
      break;
  }
  mod_set_message(model, tr(text));
}

// [SECTION] Text drawn as given

void mod_push_id(const char* text) {
  // The id comes from a hash of the text's bytes rather than from a label, so "##" or "###" inside
  // provider text cannot change the id. Equal texts give equal ids.
  ImGui::PushID(static_cast<int>(ImHashData(text, strlen(text), 0)));
}

// Draws the bytes directly through the window's draw list, clipped to clip, so nothing in the text
// is parsed. When ImGui logging is on, the text is logged the way ImGui's own text would be.
void mod_text_at(ImVec2 pos, const char* text, const ImVec4& clip) {
  const char* end = text + strlen(text);
  ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), pos,
                                      ImGui::GetColorU32(ImGuiCol_Text), text, end, 0.0f, &clip);
  if (ImGui::GetCurrentContext()->LogEnabled) ImGui::LogRenderedText(&pos, text, end);
}

// id is used only as the selectable's hidden label. The caption is drawn over the item afterwards
// and clipped to the item's rectangle.
bool mod_selectable(const char* id, const char* caption, bool selected, ImVec2 size) {
  const bool clicked = ImGui::Selectable(id, selected, 0, size);
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  mod_text_at(min, caption, ImVec4(min.x, min.y, max.x, max.y));
  return clicked;
}

bool mod_button(const char* id, const char* caption) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 text = ImGui::CalcTextSize(caption, nullptr, false);
  // Sized by hand to the caption plus the frame padding, because the label is only an id and would
  // give the button no width.
  const bool pressed = ImGui::Button(
      id, ImVec2(text.x + style.FramePadding.x * 2.0f, text.y + style.FramePadding.y * 2.0f));
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  mod_text_at(ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y), caption,
              ImVec4(min.x, min.y, max.x, max.y));
  return pressed;
}

bool mod_combo_begin(const char* id, const char* preview, float width) {
  // The frame is drawn into this window's list before the popup (if any)
  // becomes current, so the preview goes on top of it there.
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const ImGuiStyle& style = ImGui::GetStyle();
  const float h = ImGui::GetFrameHeight();
  ImGui::SetNextItemWidth(width);
  // The combo gets an empty preview. The real preview is drawn below, clipped to stop one frame
  // height short of the right edge so the arrow square stays clear. For example, width 230 and
  // height 20 clip at x + 210.
  const bool open = ImGui::BeginCombo(id, "", ImGuiComboFlags_None);
  const ImVec2 text_pos(pos.x + style.FramePadding.x, pos.y + style.FramePadding.y);
  const ImVec4 clip(pos.x, pos.y, pos.x + width - h, pos.y + h);
  const char* end = preview + strlen(preview);
  ImGuiContext& g = *ImGui::GetCurrentContext();
  list->AddText(ImGui::GetFont(), ImGui::GetFontSize(), text_pos, ImGui::GetColorU32(ImGuiCol_Text),
                preview, end, 0.0f, &clip);
  if (g.LogEnabled) ImGui::LogRenderedText(&text_pos, preview, end);
  return open;
}

bool mod_section_header(const char* title, const char* id_text, bool force_open) {
  // Each header pushes an id from id_text, so many headers can share the "##section" label without
  // colliding.
  mod_push_id(id_text);
  if (force_open) ImGui::SetNextItemOpen(true, ImGuiCond_Always);
  const bool open = ImGui::CollapsingHeader("##section", ImGuiTreeNodeFlags_DefaultOpen);
  ImGui::PopID();
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  // The title starts past the header's arrow: one font size plus three frame paddings from the
  // left edge.
  const ImVec2 pos(min.x + ImGui::GetFontSize() + style.FramePadding.x * 3.0f,
                   min.y + style.FramePadding.y);
  mod_text_at(pos, title, ImVec4(min.x, min.y, max.x, max.y));
  return open;
}

void mod_item_tooltip(const char* text) {
  // AllowWhenDisabled keeps descriptions readable on locked options drawn inside BeginDisabled.
  if (!text || !text[0] || !ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  // Long descriptions wrap at 420 pixels from the tooltip's left edge.
  ImGui::PushTextWrapPos(420.0f);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

// [SECTION] Links

namespace {

// The caption in the link colour, underlined while hovered; true when
// clicked. The id comes from the caller's id stack and the caption's bytes.
bool link_text(const char* caption) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Mirrors ImGui's item steps: skip hidden windows, reserve the size with ItemSize, then register
  // with ItemAdd. The layout advances even when ItemAdd rejects a clipped item.
  if (window->SkipItems) return false;
  const size_t len = strlen(caption);
  // Hashing the caption into the id works like mod_push_id, so link captions containing "##" keep
  // distinct, literal ids.
  const ImGuiID id = window->GetID(static_cast<int>(ImHashData(caption, len, 0)));
  ImVec2 pos = window->DC.CursorPos;
  pos.y += window->DC.CurrLineTextBaseOffset;
  const ImVec2 size = ImGui::CalcTextSize(caption, caption + len, false);
  const ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  ImGui::ItemSize(size, 0.0f);
  if (!ImGui::ItemAdd(bb, id)) return false;
  bool hovered = false, held = false;
  const bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
  ImGui::RenderNavHighlight(bb, id, ImGuiNavHighlightFlags_None);
  if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  const ImU32 col = ImGui::GetColorU32(*rui_imgui_link_color(&ImGui::GetStyle()));
  if (hovered || held)
    window->DrawList->AddLine(ImVec2(bb.Min.x, bb.Max.y - 1.0f), ImVec2(bb.Max.x, bb.Max.y - 1.0f),
                              col);
  ImGui::PushStyleColor(ImGuiCol_Text, col);
  mod_text_at(bb.Min, caption, ImVec4(bb.Min.x, bb.Min.y, bb.Max.x + 1.0f, bb.Max.y + 1.0f));
  ImGui::PopStyleColor();
  return pressed;
}

}  // namespace

void mod_link(const char* caption, const char* url, const LauncherColor& plain) {
  // Only URLs that launcher_url_openable accepts become clickable. Any other URL leaves the
  // caption as plain coloured text with no tooltip.
  if (!launcher_url_openable(url)) {
    text_coloured(plain, caption);
    return;
  }
  if (link_text(caption)) launcher_open_url(url);
  // The URL is passed as a "%s" argument, so its bytes are never read as a format.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", url);
}

// [SECTION] Install, search and author line

namespace {

// Longest package extension and file type description read from the
// provider's table; a longer text is cut between whole characters.
constexpr size_t kModExtensionSize = 32;
constexpr size_t kModFilterSize = 256;

}  // namespace

void draw_mod_install_button(LauncherModel* m) {
  const RecompLauncherCModProvider* mods = m ? m->mods : nullptr;
  if (!mods) return;
  char ext[kModExtensionSize], desc[kModFilterSize];
  // Both provider texts are copied with bounds into fixed buffers. A null or empty text ends up
  // empty and takes the built-in default below.
  launcher_copy_utf8(ext, sizeof ext, mods->package_extension);
  launcher_copy_utf8(desc, sizeof desc, mods->package_filter_description);
  if (!ext[0]) launcher_copy_utf8(ext, sizeof ext, ".lunmod");
  if (!desc[0]) launcher_copy_utf8(desc, sizeof desc, "Lunari mod package (.lunmod)");
  const std::string caption = std::string(tr("Install")) + " " + ext;
  if (!mod_button("##mod_install", caption.c_str())) return;
  // The filter is "*" plus the extension, so ".pak" gives "*.pak". The callback captures m by
  // pointer and looks up the provider again when the path arrives, rather than keeping the one
  // seen at the button press.
  ui_pick_file(m, tr("Install Mod Package"), {std::string("*") + ext}, desc, [m](const char* path) {
    if (!path) return;  // cancelled: nothing changes
    const RecompLauncherCModProvider* p = m->mods;
    if (!p || !p->install_package)
      mod_note_unoffered(m, kModAskInstall);
    else if (p->install_package(p->user, path))
      mod_set_message(m, tr("Package installed. Changes apply when you press PLAY."));
    else
      mod_note_error(m);
  });
}

// Folds ASCII letters only, so bytes above 127 must match exactly. An empty needle always matches.
// For example, "Foo" is found in "my FOO mod" at offset 3.
bool mod_contains_folded(const char* haystack, const char* needle) {
  const size_t n = strlen(needle);
  if (n == 0) return true;
  const size_t h = strlen(haystack);
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
  for (size_t i = 0; i + n <= h; ++i) {
    size_t j = 0;
    while (j < n && fold(haystack[i + j]) == fold(needle[j])) ++j;
    if (j == n) return true;
  }
  return false;
}

bool mod_text_matches(const char* query, const RecompLauncherCModPackage& p) {
  if (!query || !query[0]) return true;
  std::string hay;
  // Each field is read up to its own array size, then joined with single spaces. A query can
  // therefore match across the end of one field and the start of the next.
  hay.append(p.name, strnlen(p.name, sizeof p.name)).append(" ");
  hay.append(p.id, strnlen(p.id, sizeof p.id)).append(" ");
  hay.append(p.authors, strnlen(p.authors, sizeof p.authors)).append(" ");
  hay.append(p.description, strnlen(p.description, sizeof p.description));
  return mod_contains_folded(hay.c_str(), query);
}

// Splits text into runs [begin, end) with a link index, or -1 for plain text. At each position the
// earliest occurrence of any linked name wins, and on a tie the lower index wins because of the
// strict <. Empty plain runs are dropped, and output stops at max. For example, "Ann and Bo" with
// links Ann and Bo gives (0,3,0), (3,8,-1), (8,10,1).
int mod_author_pieces(const char* text, const RecompLauncherCModAuthorLink* links, int count,
                      ModAuthorPiece* out, int max) {
  if (count > 8) count = 8;
  const int len = static_cast<int>(strlen(text));
  int n = 0;
  auto add = [&](int b, int e, int link) {
    if (n < max && (e > b || link >= 0)) out[n++] = ModAuthorPiece{b, e, link};
  };
  if (count <= 0 || !links) {
    add(0, len, -1);
    return n;
  }
  int pos = 0;
  while (pos < len) {
    int best = -1, best_at = len;
    for (int k = 0; k < count; ++k) {
      const char* name = links[k].name;
      // Links with an empty name or URL are skipped. An empty name would also match without moving
      // pos forward.
      if (!name[0] || !links[k].url[0]) continue;
      const char* hit = strstr(text + pos, name);
      if (hit && hit - text < best_at) {
        best_at = static_cast<int>(hit - text);
        best = k;
      }
    }
    if (best < 0) {
      add(pos, len, -1);
      break;
    }
    add(pos, best_at, -1);
    const int name_len = static_cast<int>(strlen(links[best].name));
    add(best_at, best_at + name_len, best);
    pos = best_at + name_len;
  }
  return n;
}

void draw_linkified_mod_author(const char* text, const RecompLauncherCModAuthorLink* links,
                               int count, const LauncherTheme& th) {
  if (!text || !text[0]) return;
  text_coloured(th.text_dim, tr("by: "));
  // Every piece but the last ends before a byte of the text.
  std::vector<ModAuthorPiece> pieces(strlen(text) * 2 + 2);
  const int n =
      mod_author_pieces(text, links, count, pieces.data(), static_cast<int>(pieces.size()));
  // Each piece gets its own index id under "##author", so a name that appears twice still gives
  // two distinct links.
  ImGui::PushID("##author");
  for (int i = 0; i < n; ++i) {
    const ModAuthorPiece& p = pieces[i];
    const std::string part(text + p.begin, text + p.end);
    // Zero spacing keeps every piece directly after the "by: " prefix and after the previous
    // piece.
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::PushID(i);
    if (p.link < 0)
      text_coloured(th.text_dim, part.c_str());
    else
      mod_link(part.c_str(), links[p.link].url, th.text_dim);
    ImGui::PopID();
  }
  ImGui::PopID();
}

// [SECTION] Option widgets

namespace {

// Every option row puts its control at this x offset and this width, so the controls line up in
// one column.
constexpr float kControlX = 260.0f;
constexpr float kControlW = 230.0f;

void to_control_column() {
  ImGui::SameLine(kControlX);
  ImGui::SetNextItemWidth(kControlW);
}

}  // namespace

void mod_option_label(const RecompLauncherCModOption& option) {
  ImGui::AlignTextToFramePadding();
  // The label is read only up to its array size and drawn unformatted.
  ImGui::TextUnformatted(option.label, option.label + strnlen(option.label, sizeof option.label));
  to_control_column();
}

bool draw_mod_onoff_option(const RecompLauncherCModOption& option, char* value) {
  // Only the exact text "true" counts as on. After a click, the value is rewritten as exactly
  // "true" or "false".
  bool on = strcmp(value, "true") == 0;
  // One group, so that the description shows over the box and its label.
  ImGui::BeginGroup();
  const bool changed = ImGui::Checkbox("##onoff", &on);
  if (changed) launcher_copy_utf8(value, kModValueSize, on ? "true" : "false");
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(option.label, option.label + strnlen(option.label, sizeof option.label));
  ImGui::EndGroup();
  return changed;
}

bool draw_mod_choice_option(const RecompLauncherCModOption& option, char* value,
                            ModChoiceFetch fetch, void* user) {
  mod_option_label(option);
  // Without a fetch function the list is empty, and the preview shows the raw value.
  const int count = fetch ? mod_bounded_count(option.choice_count, "choices") : 0;
  // Preview: the first choice holding the value, else the value itself.
  std::string preview = value;
  RecompLauncherCModChoice c;
  // Both passes draw on the same frame budget. A long list can lose its preview match or its later
  // entries in a frame with many reads.
  for (int i = 0; i < count && mod_frame_read(); ++i) {
    // Cleared before each fetch, so a provider that writes nothing leaves empty, ended fields.
    memset(&c, 0, sizeof c);
    const bool filled = fetch(user, i, &c);
    mod_terminate(&c);
    if (filled && strcmp(c.value, value) == 0) {
      // An empty label falls back to the value in the preview only. Entries in the open list draw
      // their label as given.
      preview = c.label[0] ? c.label : c.value;
      break;
    }
  }
  bool changed = false;
  if (mod_combo_begin("##choice", preview.c_str(), kControlW)) {
    for (int i = 0; i < count && mod_frame_read(); ++i) {
      memset(&c, 0, sizeof c);
      const bool filled = fetch(user, i, &c);
      mod_terminate(&c);
      if (!filled) continue;
      const bool selected = strcmp(c.value, value) == 0;
      ImGui::PushID(i);
      if (mod_selectable("##entry", c.label, selected, ImVec2(0.0f, 0.0f))) {
        launcher_copy_utf8(value, kModValueSize, c.value);
        changed = true;
      }
      if (selected) ImGui::SetItemDefaultFocus();
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  return changed;
}

bool draw_mod_text_option(const RecompLauncherCModOption& option, char* value) {
  // A single edit buffer serves every text field. Only the field that owns it edits it, while
  // every other field edits a throwaway copy of its current value.
  ModWidgetState& st = state();
  mod_option_label(option);
  const ImGuiID id = ImGui::GetID("##text");
  ImGuiContext& g = *ImGui::GetCurrentContext();
  // A field that stopped being active without this widget seeing it (the
  // page went away) no longer owns the buffer.
  if (st.owner == id && g.ActiveId != id && g.ActiveIdPreviousFrame != id) st.owner = 0;
  bool changed = false;
  if (st.owner == id) {
    ImGui::InputText("##text", st.edit, sizeof st.edit);
  } else {
    // Idle: show the value as it is now; a field activated this frame takes
    // the shared buffer from here on.
    char idle[kModValueSize];
    launcher_copy_utf8(idle, sizeof idle, value);
    ImGui::InputText("##text", idle, sizeof idle);
    // IsItemActive is checked as well, so a field that became active without this code seeing the
    // activation still takes the buffer.
    if (ImGui::IsItemActivated() || ImGui::IsItemActive()) {
      memcpy(st.edit, idle, sizeof idle);
      st.owner = id;
    }
  }
  // The value changes only when the field is left after an edit. Typing alone never writes value.
  if (ImGui::IsItemDeactivated()) {
    if (ImGui::IsItemDeactivatedAfterEdit() && st.owner == id) {
      launcher_copy_utf8(value, kModValueSize, st.edit);
      changed = true;
    }
    if (st.owner == id) st.owner = 0;
  }
  return changed;
}

// Empty text parses as 0 before clamping. Malformed, partly numeric, blank-led or out-of-range
// text gives the minimum. With min 0 and max 10, "15" gives 10, while "abc" and " 5" give 0. If
// max is below min, the range collapses to min.
int64_t mod_integer_parse(const RecompLauncherCModOption& o, const char* text) {
  const int64_t lo = o.min;
  const int64_t hi = o.max < o.min ? o.min : o.max;
  int64_t v = 0;
  if (text[0]) {
    errno = 0;
    char* end = nullptr;
    const long long parsed = strtoll(text, &end, 10);
    // Blanks are not part of a number here, though strtoll skips them.
    if (errno == ERANGE || end == text || *end != 0 || text[0] == ' ' ||
        (text[0] >= '\t' && text[0] <= '\r'))
      v = lo;
    else
      v = parsed;
  }
  return v < lo ? lo : (v > hi ? hi : v);
}

int64_t mod_integer_settle(const RecompLauncherCModOption& o, int64_t value) {
  const int64_t lo = o.min;
  const int64_t hi = o.max < o.min ? o.min : o.max;
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  // Distances on a wide range do not fit a signed 64-bit number.
  const uint64_t step = o.step > 0 ? static_cast<uint64_t>(o.step) : 1u;
  // Unsigned wrap-around keeps the distance from lo exact even across the full signed range.
  const uint64_t offset = static_cast<uint64_t>(value) - static_cast<uint64_t>(lo);
  // Snaps down to a whole step from lo. With lo -5, step 4 and value 6, the offset 11 loses 11 % 4
  // = 3, giving -5 + 8 = 3.
  return static_cast<int64_t>(static_cast<uint64_t>(lo) + (offset - offset % step));
}

bool draw_mod_integer_option(const RecompLauncherCModOption& option, char* value) {
  ModWidgetState& st = state();
  mod_option_label(option);
  const ImGuiID id = ImGui::GetID("##integer");
  IntegerEdit& e = st.edits[id];
  // A value changed elsewhere, for example by the game, replaces any number left in the field.
  if (e.source != value) {
    e.value = mod_integer_parse(option, value);
    e.source = value;
  }
  const int64_t step = option.step > 0 ? option.step : 1;
  const bool edited = ImGui::InputScalar("##integer", ImGuiDataType_S64, &e.value, &step);
  // A commit happens when the field is left after typing, or when a +/- press changes the number
  // while the field is not being typed in.
  const bool commit = ImGui::IsItemDeactivatedAfterEdit() || (edited && !ImGui::IsItemActive());
  if (!commit) return false;
  e.value = mod_integer_settle(option, e.value);
  char text[32];
  snprintf(text, sizeof text, "%lld", static_cast<long long>(e.value));
  launcher_copy_utf8(value, kModValueSize, text);
  // source is updated to the written text, so the next frame does not re-parse the value that was
  // just written.
  e.source = value;
  return true;
}

bool draw_mod_option_widget(const RecompLauncherCModOption& option, char* value,
                            ModChoiceFetch fetch, void* user) {
  bool changed = false;
  // Kind 0 draws a checkbox, 1 a choice list and 3 a text field. Any other kind is drawn as an
  // integer field.
  switch (option.kind) {
    case 0:
      changed = draw_mod_onoff_option(option, value);
      break;
    case 1:
      changed = draw_mod_choice_option(option, value, fetch, user);
      break;
    case 3:
      changed = draw_mod_text_option(option, value);
      break;
    default:
      changed = draw_mod_integer_option(option, value);
      break;
  }
  // Placed after the widget, so hovering tests the last item: the group for on/off, the control
  // itself for the others.
  mod_item_tooltip(option.description);
  return changed;
}

// [SECTION] Feature option row

namespace {

// Passed through the void* user of ModChoiceFetch. Its pointers refer to the caller's locals and
// last only for one draw call.
struct FeatureChoices {
  const RecompLauncherCModProvider* mods;
  const RecompLauncherCModFeature* feature;
  const RecompLauncherCModOption* option;
};

bool feature_choice_at(void* user, int index, RecompLauncherCModChoice* out) {
  const FeatureChoices* fc = static_cast<const FeatureChoices*>(user);
  // Only installed when feature_option_choice_at is present, so the function pointer is not
  // checked again here.
  return fc->mods->feature_option_choice_at(fc->mods->user, fc->feature->package_id, fc->feature,
                                            fc->option, static_cast<unsigned>(index), out) != 0;
}

}  // namespace

void draw_mod_feature_option(LauncherModel* m, const RecompLauncherCModFeature& feature,
                             const RecompLauncherCModOption& given) {
  if (!m || !m->mods) return;
  const RecompLauncherCModProvider* mods = m->mods;
  // A terminated copy, so the caller's record is left untouched. The widget edits a separate copy
  // of the value.
  RecompLauncherCModOption option = given;
  mod_terminate(&option);
  mod_push_id(option.key);
  char value[kModValueSize];
  launcher_copy_utf8(value, sizeof value, option.value);
  FeatureChoices fc{mods, &feature, &option};
  // A locked option is drawn disabled, and any change it still reports is never sent to the game.
  const bool locked = option.locked != 0;
  if (locked) ImGui::BeginDisabled();
  const bool changed = draw_mod_option_widget(
      option, value, mods->feature_option_choice_at ? feature_choice_at : nullptr, &fc);
  if (locked) ImGui::EndDisabled();
  if (changed && !locked) {
    // The lobby's mods list draws options without asking for the store slot.
    if (!mods->set_feature_option)
      mod_note_unoffered(m, kModAskOption);
    else if (!mods->set_feature_option(mods->user, feature.package_id, &feature, &option, value))
      mod_note_error(m);
  }
  ImGui::PopID();
}
