// Where the items of the last frame were, by id: a recorder on the item
// hooks that keeps each item's rectangle and disabled flag with the frame it
// was added in, so a test can click a slider's end or tell that a widget was
// not drawn at all.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui/rui_item_hooks.h"
#include "imgui_internal.h"

namespace item_rects {

struct Seen {
  ImRect rect;
  bool disabled = false;
  int frame = -1;
};

class Recorder {
 public:
  // Installs itself on ctx until detach (or destruction).
  void attach(ImGuiContext* ctx) {
    ctx_ = ctx;
    hooks_.user = this;
    hooks_.item_add = [](void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) {
      Seen& s = static_cast<Recorder*>(user)->items_[id];
      s.rect = rect;
      s.disabled = (flags & ImGuiItemFlags_Disabled) != 0;
      s.frame = GImGui->FrameCount;
    };
    hooks_.item_info = [](void* user, ImGuiID id, const char* label, ImGuiItemStatusFlags) {
      auto* r = static_cast<Recorder*>(user);
      if (r->labels_frame_ != GImGui->FrameCount) {
        r->labels_.clear();
        r->labels_frame_ = GImGui->FrameCount;
      }
      r->labels_.emplace_back(label, id);
    };
    rui_item_hooks_set(ctx, &hooks_);
  }
  void detach() {
    if (ctx_) rui_item_hooks_set(ctx_, nullptr);
    ctx_ = nullptr;
    items_.clear();
    labels_.clear();
  }
  ~Recorder() { detach(); }

  // The item as the last frame drew it; null when that frame did not.
  const Seen* last(ImGuiID id) const {
    auto it = items_.find(id);
    if (it == items_.end() || it->second.frame != GImGui->FrameCount) return nullptr;
    return &it->second;
  }
  bool drawn(ImGuiID id) const { return last(id) != nullptr; }

  // Id of the nth widget (from 0) labelled label in the last frame, "##"
  // part included; 0 when there is none.
  ImGuiID id_of(const std::string& label, int nth = 0) const {
    if (labels_frame_ != GImGui->FrameCount) return 0;
    for (const auto& l : labels_)
      if (l.first == label && nth-- == 0) return l.second;
    return 0;
  }
  const Seen* find(const std::string& label, int nth = 0) const {
    const ImGuiID id = id_of(label, nth);
    return id ? last(id) : nullptr;
  }

 private:
  ImGuiContext* ctx_ = nullptr;
  RuiItemRecorder hooks_{};
  std::unordered_map<ImGuiID, Seen> items_;
  std::vector<std::pair<std::string, ImGuiID>> labels_;
  int labels_frame_ = -1;
};

}  // namespace item_rects
