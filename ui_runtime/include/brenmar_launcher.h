/* Records a built game shares with libBrenmarUiRuntime.
 *
 * The game and the library are built apart, so the memory layout of every
 * record here is the contract between them: 64-bit pointers, 32-bit ints,
 * natural alignment, little-endian. Every size and every fixed field offset is
 * checked at compile time, in C and in C++.
 *
 * Index
 *   [SECTION] Layout checks
 *   [SECTION] Records the game's callbacks fill
 *   [SECTION] Net-play match record
 *   [SECTION] Mod provider records
 *   [SECTION] Net-play page records
 *   [SECTION] Net-play callback table
 *   [SECTION] Mod provider table
 *   [SECTION] Host configuration record
 *   [SECTION] Settings record
 *   [SECTION] Exported functions
 */
#ifndef BRENMAR_LAUNCHER_H
#define BRENMAR_LAUNCHER_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* [SECTION] Layout checks */
#ifdef __cplusplus
#define BL_CHECK(cond, what) static_assert(cond, what)
#else
#define BL_CHECK(cond, what) _Static_assert(cond, what)
#endif
#define BL_SIZE(type, n) BL_CHECK(sizeof(type) == (n), #type " size")
#define BL_AT(type, field, off) BL_CHECK(offsetof(type, field) == (off), #type "." #field " offset")

typedef struct LauncherSettings LauncherSettings;
typedef struct LauncherModel LauncherModel;


/* [SECTION] Records the game's callbacks fill */

/* Identity of a disc image, filled by the host's disc_identify (zeroed first). */
typedef struct DiscIdentity {
  char serial[16];               /* disc serial */
  char region[8];                /* region text */
  int32_t iso_header_ok;         /* the ISO header could be read */
  int32_t verdict;               /* 0 not recognised, 1 verified, 2 with warnings, 3 mismatch */
  int32_t track_count;           /* shown when above 0 */
  int32_t netplay_identity_ok;   /* good enough for net play */
  char identity_digest[65];      /* 64 hexadecimal digits */
  char note[160];                /* why net play cannot use the disc */
  char reserved[3];
  int32_t sbi_state;             /* 0 not needed, 1 missing, 2 present */
} DiscIdentity;
BL_SIZE(DiscIdentity, 272);
BL_AT(DiscIdentity, region, 16);
BL_AT(DiscIdentity, iso_header_ok, 24);
BL_AT(DiscIdentity, verdict, 28);
BL_AT(DiscIdentity, track_count, 32);
BL_AT(DiscIdentity, netplay_identity_ok, 36);
BL_AT(DiscIdentity, identity_digest, 40);
BL_AT(DiscIdentity, note, 105);
BL_AT(DiscIdentity, sbi_state, 268);

/* Firmware check result, filled by the host's bios_verify callbacks. */
typedef struct BiosVerifyResult {
  int32_t ok;             /* a usable firmware file */
  int32_t warning;        /* the message is a warning */
  char message[160];      /* shown under the firmware row */
  int32_t needs_rebuild;  /* valid but not part of the current build */
  int32_t is_openbios;    /* the selection is the open replacement firmware */
} BiosVerifyResult;
BL_SIZE(BiosVerifyResult, 176);
BL_AT(BiosVerifyResult, warning, 4);
BL_AT(BiosVerifyResult, message, 8);
BL_AT(BiosVerifyResult, needs_rebuild, 168);
BL_AT(BiosVerifyResult, is_openbios, 172);

/* Memory-card inspection result, filled by the host's memcard_inspect. */
typedef struct MemcardInspectResult {
  int32_t formatted;          /* the file is a formatted card */
  int32_t reserved;
  unsigned char block_used[15]; /* non-zero: block 0..14 holds data */
  unsigned char reserved2;
} MemcardInspectResult;
BL_SIZE(MemcardInspectResult, 24);
BL_AT(MemcardInspectResult, block_used, 8);

/* Transfer Pak cartridge description for one port, filled by tpak_inspect. */
typedef struct TpakInfo {
  char title[96];      /* cartridge title */
  char save_text[32];  /* describes the cartridge's battery save */
  char id_text[16];    /* cartridge id */
  int32_t cart_type;   /* 1..4 select a cartridge icon */
  int32_t reserved;
} TpakInfo;
BL_SIZE(TpakInfo, 152);
BL_AT(TpakInfo, cart_type, 144);

/* One disc of a multi-disc game, as the host lists it. */
typedef struct LauncherDiscEntry {
  int32_t number;     /* shown disc number; 0 or less means position + 1 */
  const char* label;  /* null or empty gives "Disc %d" */
  const char* path;   /* suggested path of the disc image */
} LauncherDiscEntry;
BL_SIZE(LauncherDiscEntry, 24);
BL_AT(LauncherDiscEntry, label, 8);
BL_AT(LauncherDiscEntry, path, 16);

/* [SECTION] Net-play match record */

/* A settled match as the game's get_match slot fills it; copied unchanged into
   the settings record (netplay_match and netplay_match_extra). */
typedef struct NetplayLaunchRecord {
  uint32_t ready;                /* non-zero: a settled match */
  int32_t seat;                  /* this player's seat, 0-based */
  unsigned char game_a[132];     /* the game's own data */
  uint32_t session;              /* session number, printed by the hand-off */
  unsigned char game_b[96];      /* the game's own data */
  uint32_t extra;                /* trailing value, copied with the record */
} NetplayLaunchRecord;
BL_SIZE(NetplayLaunchRecord, 244);
BL_AT(NetplayLaunchRecord, seat, 4);
BL_AT(NetplayLaunchRecord, session, 140);
BL_AT(NetplayLaunchRecord, extra, 240);

/* [SECTION] Mod provider records */

/* A named link in a mod's author line. Used only when both texts are set. */
typedef struct RecompLauncherCModAuthorLink {
  char name[64];
  char url[256];
} RecompLauncherCModAuthorLink;
BL_SIZE(RecompLauncherCModAuthorLink, 320);
BL_AT(RecompLauncherCModAuthorLink, url, 64);

/* One installed mod package. */
typedef struct RecompLauncherCModPackage {
  char id[96];
  char version[32];
  char name[128];
  char authors[96];
  RecompLauncherCModAuthorLink author_links[8];
  int32_t author_link_count;  /* 0..8 */
  char description[512];
  char license[64];
  char source_label[128];
  char source_url[256];
  char note[256];
  int32_t enabled;
  int32_t option_count;
  int32_t removable;
  int32_t note_is_warning;
} RecompLauncherCModPackage;
BL_SIZE(RecompLauncherCModPackage, 4148);
BL_AT(RecompLauncherCModPackage, name, 128);
BL_AT(RecompLauncherCModPackage, authors, 256);
BL_AT(RecompLauncherCModPackage, author_links, 352);
BL_AT(RecompLauncherCModPackage, author_link_count, 2912);
BL_AT(RecompLauncherCModPackage, description, 2916);
BL_AT(RecompLauncherCModPackage, license, 3428);
BL_AT(RecompLauncherCModPackage, source_label, 3492);
BL_AT(RecompLauncherCModPackage, source_url, 3620);
BL_AT(RecompLauncherCModPackage, enabled, 4132);
BL_AT(RecompLauncherCModPackage, option_count, 4136);
BL_AT(RecompLauncherCModPackage, removable, 4140);
BL_AT(RecompLauncherCModPackage, note_is_warning, 4144);

/* One feature of a mod package. */
typedef struct RecompLauncherCModFeature {
  char key[96];
  char package_id[96];        /* id of the owning package, compared exactly */
  char package_version[32];
  char package_name[128];
  char name[128];
  char authors[96];
  RecompLauncherCModAuthorLink author_links[8];
  int32_t author_link_count;
  char description[512];
  char source_label[128];
  char source_url[256];
  char group[96];
  char note[256];
  int32_t enabled;
  int32_t option_count;
  int32_t note_is_warning;
  int32_t camera_controls;
  int32_t concealed;          /* hidden while the provider's conceal switch is on */
  int32_t maturity;           /* 0 none, 1 experimental, 2 developer */
} RecompLauncherCModFeature;
BL_SIZE(RecompLauncherCModFeature, 4412);
BL_AT(RecompLauncherCModFeature, package_id, 96);
BL_AT(RecompLauncherCModFeature, package_name, 224);
BL_AT(RecompLauncherCModFeature, name, 352);
BL_AT(RecompLauncherCModFeature, authors, 480);
BL_AT(RecompLauncherCModFeature, description, 3140);
BL_AT(RecompLauncherCModFeature, group, 4036);
BL_AT(RecompLauncherCModFeature, note, 4132);
BL_AT(RecompLauncherCModFeature, enabled, 4388);
BL_AT(RecompLauncherCModFeature, concealed, 4404);
BL_AT(RecompLauncherCModFeature, maturity, 4408);

/* One option of a package or feature. */
typedef struct RecompLauncherCModOption {
  char key[96];
  char label[128];
  char description[512];
  char group[96];
  char value[256];       /* current value as text */
  int32_t kind;          /* 0 on/off, 1 choice, 2 integer, 3 text */
  int32_t reserved;
  int64_t min;           /* integer options */
  int64_t max;
  int64_t step;
  int32_t choice_count;
  int32_t locked;        /* shown disabled, never stored */
} RecompLauncherCModOption;
BL_SIZE(RecompLauncherCModOption, 1128);
BL_AT(RecompLauncherCModOption, label, 96);
BL_AT(RecompLauncherCModOption, description, 224);
BL_AT(RecompLauncherCModOption, value, 832);
BL_AT(RecompLauncherCModOption, kind, 1088);
BL_AT(RecompLauncherCModOption, min, 1096);
BL_AT(RecompLauncherCModOption, max, 1104);
BL_AT(RecompLauncherCModOption, step, 1112);
BL_AT(RecompLauncherCModOption, choice_count, 1120);
BL_AT(RecompLauncherCModOption, locked, 1124);

/* One installed version of a package. */
typedef struct RecompLauncherCModVersion {
  char text[32];
  int32_t current;  /* non-zero for the active version */
  int32_t reserved;
} RecompLauncherCModVersion;
BL_SIZE(RecompLauncherCModVersion, 40);

/* One choice of a choice option. */
typedef struct RecompLauncherCModChoice {
  char value[128];  /* stored when chosen */
  char label[128];  /* shown */
} RecompLauncherCModChoice;
BL_SIZE(RecompLauncherCModChoice, 256);

/* One validation result of a feature. */
typedef struct RecompLauncherCModCheck {
  int32_t severity;  /* 2 warning, else information */
  char resource[192];
  char message[512];
  char involved[96];
  char involved_other[96];
} RecompLauncherCModCheck;
BL_SIZE(RecompLauncherCModCheck, 900);
BL_AT(RecompLauncherCModCheck, message, 196);
BL_AT(RecompLauncherCModCheck, involved_other, 804);

/* One user-supplied file slot of a feature. */
typedef struct RecompLauncherCModFile {
  char key[96];
  char label[128];
  char description[512];
  char path[1024];
  char status[256];
  char patterns[128];            /* comma-separated picker patterns */
  char filter_description[128];
  int32_t required;
  int32_t verified;
  char kind[64];                 /* "directory" or "folder": a folder slot */
} RecompLauncherCModFile;
BL_SIZE(RecompLauncherCModFile, 2344);
BL_AT(RecompLauncherCModFile, required, 2272);
BL_AT(RecompLauncherCModFile, kind, 2280);

/* [SECTION] Net-play page records */

/* The game's lobby slots fill these into a buffer the launcher zeroed first.
   Texts are NUL-terminated; the launcher still forces the last byte of each
   text field to NUL after every call, so a game that fills a field to the
   brim cannot make it read past the end. */

/* One local address offered for hosting (local_address_at). */
typedef struct HostAddress {
  char ip[64];
  char label[64];      /* e.g. the adapter name */
} HostAddress;
BL_SIZE(HostAddress, 128);
BL_AT(HostAddress, label, 64);

/* One entry of the lobby server's list (lobby_at). */
typedef struct LobbyInfo {
  char id[40];                 /* "lan:<address>" names a LAN / direct lobby */
  char name[160];              /* UTF-8, may hold emoji */
  int32_t players;
  int32_t max_players;         /* 1 or less: not known */
  int32_t locked;              /* a password is needed */
  int32_t latency_ms;          /* negative: not known */
  int32_t link_mode;           /* 1: two-console link room */
  char country[4];             /* two-letter code of the host */
  int32_t spectators_allowed;
  int32_t spectator_capacity;
  int32_t spectators;          /* spectators present */
} LobbyInfo;
BL_SIZE(LobbyInfo, 236);
BL_AT(LobbyInfo, name, 40);
BL_AT(LobbyInfo, players, 200);
BL_AT(LobbyInfo, max_players, 204);
BL_AT(LobbyInfo, locked, 208);
BL_AT(LobbyInfo, latency_ms, 212);
BL_AT(LobbyInfo, link_mode, 216);
BL_AT(LobbyInfo, country, 220);
BL_AT(LobbyInfo, spectators_allowed, 224);
BL_AT(LobbyInfo, spectator_capacity, 228);
BL_AT(LobbyInfo, spectators, 232);

/* One member of the current room (member_at). */
typedef struct LobbyMember {
  int32_t slot;                /* global slot: seats 0..7, spectators from the spectator base */
  char name[64];               /* empty: an unused record */
  char id[40];                 /* account / player id; empty when signed out */
  int32_t ready;
  int32_t is_host;
  int32_t latency_ms;          /* negative: not known */
  int32_t is_self;
  int32_t bios_known;          /* the two firmware fields below are valid */
  int32_t has_scph_dump;
  int32_t uses_openbios;
  int32_t is_spectator;
  int32_t memcard_capable;
  int32_t has_memcard;
  int32_t memcard_offered;
  char country[4];
} LobbyMember;
BL_SIZE(LobbyMember, 156);
BL_AT(LobbyMember, name, 4);
BL_AT(LobbyMember, id, 68);
BL_AT(LobbyMember, ready, 108);
BL_AT(LobbyMember, is_host, 112);
BL_AT(LobbyMember, latency_ms, 116);
BL_AT(LobbyMember, is_self, 120);
BL_AT(LobbyMember, bios_known, 124);
BL_AT(LobbyMember, has_scph_dump, 128);
BL_AT(LobbyMember, uses_openbios, 132);
BL_AT(LobbyMember, is_spectator, 136);
BL_AT(LobbyMember, memcard_capable, 140);
BL_AT(LobbyMember, has_memcard, 144);
BL_AT(LobbyMember, memcard_offered, 148);
BL_AT(LobbyMember, country, 152);

/* One player signed in to the lobby server (online_player_at). */
typedef struct OnlinePlayer {
  char name[64];               /* empty shows "Player" */
  char id[40];                 /* moderation key */
  char country[4];
  char lobby_name[64];
  int32_t in_lobby;
  int32_t hosting;
  int32_t is_you;
} OnlinePlayer;
BL_SIZE(OnlinePlayer, 184);
BL_AT(OnlinePlayer, id, 64);
BL_AT(OnlinePlayer, country, 104);
BL_AT(OnlinePlayer, lobby_name, 108);
BL_AT(OnlinePlayer, in_lobby, 172);
BL_AT(OnlinePlayer, hosting, 176);
BL_AT(OnlinePlayer, is_you, 180);

/* One line of the room or server chat (lobby_chat_line_at, server_chat_line_at). */
typedef struct ChatLine {
  char sender[64];             /* empty shows "?" */
  char message_id[40];         /* needed to report the line */
  char sender_id[40];          /* moderation key */
  char text[256];              /* UTF-8 */
  int32_t own;                 /* sent by the local player */
  int32_t system;              /* a notice without sender */
  uint32_t sequence;           /* grows with every new line */
} ChatLine;
BL_SIZE(ChatLine, 412);
BL_AT(ChatLine, message_id, 64);
BL_AT(ChatLine, sender_id, 104);
BL_AT(ChatLine, text, 144);
BL_AT(ChatLine, own, 400);
BL_AT(ChatLine, system, 404);
BL_AT(ChatLine, sequence, 408);

/* One automatch queue (automatch_queue_at, automatch_enqueue). */
typedef struct AutomatchQueue {
  char id[48];
  char label[64];
  char description[128];
  char release[52];
} AutomatchQueue;
BL_SIZE(AutomatchQueue, 292);
BL_AT(AutomatchQueue, label, 48);
BL_AT(AutomatchQueue, description, 112);
BL_AT(AutomatchQueue, release, 240);

/* The opponent automatch found (automatch_match_info). */
typedef struct AutomatchMatch {
  char name[64];
  char handle[64];
  char country[4];
  char queue[64];
  int32_t latency_ms;          /* negative: not known */
  int32_t seconds_left;
} AutomatchMatch;
BL_SIZE(AutomatchMatch, 204);
BL_AT(AutomatchMatch, handle, 64);
BL_AT(AutomatchMatch, country, 128);
BL_AT(AutomatchMatch, queue, 132);
BL_AT(AutomatchMatch, latency_ms, 196);
BL_AT(AutomatchMatch, seconds_left, 200);

/* One mod of the host's plan as a guest sees it (mod_plan_at). The launcher
   reads only the named fields; the reserved bytes are the game's. */
typedef struct ModPlanEntry {
  char reserved_0[96];
  char version[32];
  char name[64];
  int32_t installed;           /* this player has the mod */
  char status[96];             /* status or problem; empty: none */
  int32_t built_in;            /* built into the game */
  int32_t reserved_296;
  char host_runs[192];         /* "\n"-separated lines: what the host's mod runs */
} ModPlanEntry;
BL_SIZE(ModPlanEntry, 492);
BL_AT(ModPlanEntry, version, 96);
BL_AT(ModPlanEntry, name, 128);
BL_AT(ModPlanEntry, installed, 192);
BL_AT(ModPlanEntry, status, 196);
BL_AT(ModPlanEntry, built_in, 292);
BL_AT(ModPlanEntry, host_runs, 300);

/* A mod package that could not be loaded (failed_package_at). */
typedef struct FailedPackage {
  char name[128];
  char reason[512];            /* empty: no reason given */
} FailedPackage;
BL_SIZE(FailedPackage, 640);
BL_AT(FailedPackage, reason, 128);

/* [SECTION] Net-play callback table */

/* The game's net-play operations. The user pointer goes first to every call;
   a null slot is an operation the game does not offer. Slots the launcher
   never calls are kept as reserved_N (N = byte offset). */
typedef struct RecompLauncherCNetplayCallbacks {
  void* user_data;
  const char* (*lobby_server_url)(void* user);                       /* 8: lobby server address */
  void (*set_lobby_url)(void* user, const char* url);                /* 16 */
  void (*connect_lobby_server)(void* user);                          /* 24 */
  int (*lobby_server_connected)(void* user);                         /* 32 */
  void (*pump)(void* user);                                          /* 40 */
  void (*set_player_name)(void* user, const char* name);             /* 48 */
  const char* (*local_player_name)(void* user);                      /* 56: default player name */
  void (*request_lobby_list)(void* user);                            /* 64 */
  int (*lobby_count)(void* user);                                    /* 72 */
  int (*lobby_at)(void* user, int index, LobbyInfo* out);            /* 80 */
  int (*local_address)(void* user, char* out, size_t size);          /* 88 */
  int (*public_address)(void* user, char* out, size_t size);         /* 96 */
  int (*create_lobby)(void* user, const char* name, char* endpoint, const char* password,
                      LauncherSettings* settings, int lan, int max_players); /* 104 */
  int (*join_lobby)(void* user, const LobbyInfo* lobby, const char* password,
                    const char* bind);                               /* 112 */
  void (*leave_lobby)(void* user);                                   /* 120 */
  int (*in_lobby)(void* user);                                       /* 128: a lobby is live */
  int (*is_lobby_host)(void* user);                                  /* 136 */
  int (*member_count)(void* user);                                   /* 144 */
  int (*member_at)(void* user, int index, LobbyMember* out);         /* 152 */
  int (*move_member)(void* user, int from, int to);                  /* 160 */
  void* reserved_168;
  void* reserved_176;
  void (*set_mods_complete)(void* user, int complete);               /* 184 */
  int (*start_match)(void* user, LauncherSettings* settings);        /* 192 */
  int (*match_ready)(void* user);                                    /* 200 */
  void (*match_started)(void* user);                                 /* 208 */
  int (*get_match)(void* user, NetplayLaunchRecord* out);            /* 216: fills the match */
  int (*local_address_at)(void* user, int index, HostAddress* out);  /* 224 */
  void (*kick_member)(void* user, int slot);                         /* 232 */
  const char* (*last_error)(void* user);                             /* 240 */
  void (*clear_last_error)(void* user);                              /* 248 */
  int (*input_delay)(void* user);                                    /* 256: default input delay */
  void (*set_input_delay)(void* user, int frames);                   /* 264 */
  void* reserved_272;
  void* reserved_280;
  int (*room_seat_count)(void* user);                                /* 288 */
  void* reserved_296;
  void* reserved_304;
  int (*rollback_enabled)(void* user);                               /* 312: match may start */
  void (*set_rollback)(void* user, int enabled);                     /* 320 */
  int (*prediction)(void* user);                                     /* 328 */
  void (*set_prediction)(void* user, int frames);                    /* 336 */
  int (*multitap_analog)(void* user);                                /* 344 */
  void (*set_multitap_analog)(void* user, int on);                   /* 352 */
  int (*lobby_server_connecting)(void* user);                        /* 360 */
  void* reserved_368;
  void* reserved_376;
  void* reserved_384;
  void* reserved_392;
  void (*cancel_mod_download)(void* user);                           /* 400 */
  int (*mod_download_progress)(void* user);                          /* 408 */
  int (*mod_transfer_error)(void* user, char* out, size_t size);     /* 416 */
  int (*link_mode_supported)(void* user);                            /* 424 */
  int (*lobby_kind)(void* user);                                     /* 432 */
  void (*set_lobby_kind)(void* user, int kind);                      /* 440 */
  void (*lobby_mods_changed)(void* user);                            /* 448 */
  int (*mod_plan_count)(void* user);                                 /* 456 */
  int (*mod_plan_at)(void* user, int index, ModPlanEntry* out);      /* 464 */
  int (*mod_plan_missing_count)(void* user);                         /* 472 */
  int (*download_all_mods)(void* user);                              /* 480 */
  int (*mod_download_supported)(void* user);                         /* 488 */
  int (*download_mod)(void* user, int index);                        /* 496 */
  int (*mod_plan_status)(void* user, int index);                     /* 504 */
  int (*request_seat)(void* user, int slot);                         /* 512 */
  int (*request_seat_swap)(void* user, int slot);                    /* 520 */
  int (*incoming_swap_request)(void* user, char* name, size_t size, int* from_slot); /* 528 */
  void (*answer_swap_request)(void* user, int accept);               /* 536 */
  int (*own_swap_state)(void* user);                                 /* 544 */
  void (*ack_swap_result)(void* user);                               /* 552 */
  int (*allow_spectators)(void* user);                               /* 560 */
  void (*set_allow_spectators)(void* user, int on);                  /* 568 */
  int (*spectators_enabled)(void* user);                             /* 576 */
  int (*spectator_capacity)(void* user);                             /* 584 */
  void* reserved_592;
  void* reserved_600;
  int (*spectator_base)(void* user, int reserved);                   /* 608 */
  void (*set_memcard_offer)(void* user, int card_usable, int offer); /* 616 */
  int (*guest_memcards_allowed)(void* user);                         /* 624 */
  void (*set_guest_memcards_allowed)(void* user, int on);            /* 632 */
  int (*lobby_chat_send)(void* user, const char* text);              /* 640 */
  int (*lobby_chat_count)(void* user);                               /* 648 */
  int (*lobby_chat_line_at)(void* user, int index, ChatLine* out);   /* 656 */
  int (*host_may_spectate)(void* user);                              /* 664 */
  int (*online_count)(void* user);                                   /* 672 */
  int (*online_player_at)(void* user, int index, OnlinePlayer* out); /* 680 */
  int (*server_chat_send)(void* user, const char* text);             /* 688 */
  int (*server_chat_count)(void* user);                              /* 696 */
  int (*server_chat_line_at)(void* user, int index, ChatLine* out);  /* 704 */
  int (*name_rejected)(void* user, const char* name);                /* 712 */
  int (*signin_offered)(void* user);                                 /* 720 */
  int (*begin_signin)(void* user);                                   /* 728 */
  int (*signin_state)(void* user);                                   /* 736 */
  const char* (*signed_in_name)(void* user);                         /* 744 */
  const char* (*signed_in_handle)(void* user);                       /* 752 */
  const char* (*signin_error)(void* user);                           /* 760 */
  void (*sign_out)(void* user);                                      /* 768 */
  int (*set_account_display_name)(void* user, const char* name);     /* 776 */
  int (*report_messages)(void* user, const char* const* message_ids, int count,
                         const char* reason, const char* note);      /* 784 */
  void (*push_block_list)(void* user, const char* list);             /* 792 */
  void (*set_lobby_list_scope)(void* user, int scope);               /* 800 */
  int (*automatch_offered)(void* user);                              /* 808 */
  int (*automatch_queue_count)(void* user);                          /* 816 */
  int (*automatch_queue_at)(void* user, int index, AutomatchQueue* out); /* 824 */
  int (*automatch_enqueue)(void* user, const AutomatchQueue* queue); /* 832 */
  void (*automatch_leave)(void* user);                               /* 840 */
  int (*automatch_state)(void* user);                                /* 848 */
  int (*automatch_queue_seconds)(void* user);                        /* 856 */
  int (*automatch_waiting)(void* user);                              /* 864 */
  int (*automatch_match_info)(void* user, AutomatchMatch* out);      /* 872 */
  void (*automatch_answer)(void* user, int accept);                  /* 880 */
  const char* (*matchmaking_status)(void* user);                     /* 888 */
  int (*connection_type_count)(void* user);                          /* 896 */
  const char* (*connection_type_at)(void* user, int index, int* id); /* 904 */
  int (*connection_type)(void* user);                                /* 912 */
  void (*set_connection_type)(void* user, int id);                   /* 920 */
  int (*max_players)(void* user, int reserved);                      /* 928: room size limit, asked with 0 */
  int (*set_max_players)(void* user, int players);                   /* 936 */
  int (*accept_launch_record)(void* user, const char* text, char* err, size_t err_size); /* 944 */
  void* reserved_952;
  void* reserved_960;
  int (*match_relay_info)(void* user, char* out);                    /* 968: 200-byte text */
} RecompLauncherCNetplayCallbacks;
BL_CHECK(sizeof(RecompLauncherCNetplayCallbacks) >= 976, "RecompLauncherCNetplayCallbacks size");
BL_SIZE(RecompLauncherCNetplayCallbacks, 976);
BL_AT(RecompLauncherCNetplayCallbacks, lobby_server_url, 8);
BL_AT(RecompLauncherCNetplayCallbacks, local_player_name, 56);
BL_AT(RecompLauncherCNetplayCallbacks, join_lobby, 112);
BL_AT(RecompLauncherCNetplayCallbacks, in_lobby, 128);
BL_AT(RecompLauncherCNetplayCallbacks, move_member, 160);
BL_AT(RecompLauncherCNetplayCallbacks, set_mods_complete, 184);
BL_AT(RecompLauncherCNetplayCallbacks, get_match, 216);
BL_AT(RecompLauncherCNetplayCallbacks, last_error, 240);
BL_AT(RecompLauncherCNetplayCallbacks, input_delay, 256);
BL_AT(RecompLauncherCNetplayCallbacks, room_seat_count, 288);
BL_AT(RecompLauncherCNetplayCallbacks, rollback_enabled, 312);
BL_AT(RecompLauncherCNetplayCallbacks, lobby_server_connecting, 360);
BL_AT(RecompLauncherCNetplayCallbacks, cancel_mod_download, 400);
BL_AT(RecompLauncherCNetplayCallbacks, mod_plan_at, 464);
BL_AT(RecompLauncherCNetplayCallbacks, allow_spectators, 560);
BL_AT(RecompLauncherCNetplayCallbacks, spectator_base, 608);
BL_AT(RecompLauncherCNetplayCallbacks, online_count, 672);
BL_AT(RecompLauncherCNetplayCallbacks, name_rejected, 712);
BL_AT(RecompLauncherCNetplayCallbacks, report_messages, 784);
BL_AT(RecompLauncherCNetplayCallbacks, matchmaking_status, 888);
BL_AT(RecompLauncherCNetplayCallbacks, max_players, 928);
BL_AT(RecompLauncherCNetplayCallbacks, set_max_players, 936);
BL_AT(RecompLauncherCNetplayCallbacks, accept_launch_record, 944);
BL_AT(RecompLauncherCNetplayCallbacks, match_relay_info, 968);

/* [SECTION] Mod provider table */

/* The game's mod operations. The user pointer goes first to every call; a
   null slot is an operation the game does not offer. */
typedef struct RecompLauncherCModProvider {
  void* user;
  int (*package_count)(void* user);                                                    /* 8 */
  int (*package_at)(void* user, unsigned index, RecompLauncherCModPackage* out);       /* 16 */
  int (*package_option_at)(void* user, const RecompLauncherCModPackage* package, unsigned index,
                           RecompLauncherCModOption* out);                             /* 24 */
  int (*package_option_choice_at)(void* user, const RecompLauncherCModPackage* package,
                                  const RecompLauncherCModOption* option, unsigned index,
                                  RecompLauncherCModChoice* out);                      /* 32 */
  int (*package_version_count)(void* user, const RecompLauncherCModPackage* package);  /* 40 */
  int (*package_version_at)(void* user, const RecompLauncherCModPackage* package, unsigned index,
                            RecompLauncherCModVersion* out);                           /* 48 */
  int (*install_package)(void* user, const char* path);                                /* 56 */
  int (*remove_package)(void* user, const RecompLauncherCModPackage* package,
                        const char* version);                                          /* 64 */
  int (*set_package_enabled)(void* user, const RecompLauncherCModPackage* package,
                             int enabled);                                             /* 72 */
  int (*select_package_version)(void* user, const RecompLauncherCModPackage* package,
                                const RecompLauncherCModVersion* version);             /* 80 */
  int (*set_package_option)(void* user, const RecompLauncherCModPackage* package,
                            const RecompLauncherCModOption* option, const char* value); /* 88 */
  int (*apply_mods)(void* user, const char* rom_path);                                 /* 96 */
  const char* (*last_error)(void* user);                                               /* 104 */
  int (*feature_count)(void* user);                                                    /* 112 */
  int (*get_feature)(void* user, unsigned index, RecompLauncherCModFeature* out);      /* 120 */
  int (*feature_option_at)(void* user, const char* package_id,
                           const RecompLauncherCModFeature* feature, unsigned index,
                           RecompLauncherCModOption* out);                             /* 128 */
  int (*feature_option_choice_at)(void* user, const char* package_id,
                                  const RecompLauncherCModFeature* feature,
                                  const RecompLauncherCModOption* option, unsigned index,
                                  RecompLauncherCModChoice* out);                      /* 136 */
  int (*set_feature_enabled)(void* user, const char* package_id,
                             const RecompLauncherCModFeature* feature, int enabled);   /* 144 */
  int (*set_feature_option)(void* user, const char* package_id,
                            const RecompLauncherCModFeature* feature,
                            const RecompLauncherCModOption* option, const char* value); /* 152 */
  int (*feature_check_count)(void* user, const char* package_id,
                             const RecompLauncherCModFeature* feature);                /* 160 */
  int (*feature_check_at)(void* user, const char* package_id,
                          const RecompLauncherCModFeature* feature, unsigned index,
                          RecompLauncherCModCheck* out);                               /* 168 */
  const char* package_extension;           /* 176: ".lunmod" when null or empty */
  const char* package_filter_description;  /* 184 */
  int (*apply_match_mods)(void* user, const char* rom_path);                           /* 192 */
  int (*feature_file_count)(void* user, const char* package_id,
                            const RecompLauncherCModFeature* feature);                 /* 200 */
  int (*feature_file_at)(void* user, const char* package_id,
                         const RecompLauncherCModFeature* feature, unsigned index,
                         RecompLauncherCModFile* out);                                 /* 208 */
  int (*set_feature_file)(void* user, const char* package_id, const char* feature_key,
                          const char* file_key, const char* path);                     /* 216 */
  int (*failed_package_count)(void* user);                                             /* 224 */
  int (*failed_package_at)(void* user, unsigned index, FailedPackage* out);            /* 232 */
  int32_t conceal_features;  /* 240: non-zero hides features marked concealed */
  int32_t reserved;
} RecompLauncherCModProvider;
BL_SIZE(RecompLauncherCModProvider, 248);
BL_AT(RecompLauncherCModProvider, package_count, 8);
BL_AT(RecompLauncherCModProvider, package_at, 16);
BL_AT(RecompLauncherCModProvider, install_package, 56);
BL_AT(RecompLauncherCModProvider, apply_mods, 96);
BL_AT(RecompLauncherCModProvider, last_error, 104);
BL_AT(RecompLauncherCModProvider, feature_count, 112);
BL_AT(RecompLauncherCModProvider, get_feature, 120);
BL_AT(RecompLauncherCModProvider, feature_check_at, 168);
BL_AT(RecompLauncherCModProvider, package_extension, 176);
BL_AT(RecompLauncherCModProvider, package_filter_description, 184);
BL_AT(RecompLauncherCModProvider, apply_match_mods, 192);
BL_AT(RecompLauncherCModProvider, failed_package_count, 224);
BL_AT(RecompLauncherCModProvider, failed_package_at, 232);
BL_AT(RecompLauncherCModProvider, conceal_features, 240);

/* [SECTION] Host configuration record */

/* Progress function handed to the host's job callbacks; the callee passes
   back the job pointer it was given. */
typedef void (*LauncherProgressFn)(void* job, float value, const char* text);

typedef int (*LauncherDiscIdentifyFn)(const char* image_path, DiscIdentity* out);
typedef int (*LauncherMemcardInspectFn)(const char* card_path, MemcardInspectResult* out);
typedef int (*LauncherTpakInspectFn)(const char* rom_path, const char* save_path, TpakInfo* out);
typedef int (*LauncherBiosVerifyFn)(const char* bios_path, BiosVerifyResult* out);
typedef int (*LauncherBiosVerifyWithRomFn)(void* bios_user, const char* bios_path,
                                           const char* rom_path, BiosVerifyResult* out);
typedef int (*LauncherDiscPrepareFn)(const char* image_path, char* out_path, size_t out_size,
                                     char* err, size_t err_size);
/* Progress form: disc preparation with progress, rebuild, optimisation jobs. */
typedef int (*LauncherJobFn)(const char* input_path, char* out_path, size_t out_size, char* err,
                             size_t err_size, LauncherProgressFn progress, void* job);
typedef int (*LauncherBiosPrepareFn)(const char* bios_path, char* err, size_t err_size,
                                     LauncherProgressFn progress, void* job);
typedef int (*LauncherToolchainCheckFn)(void);
typedef int (*LauncherToolchainEnsureFn)(int mode, const char* archive_path, char* err,
                                         size_t err_size, LauncherProgressFn progress, void* job);
typedef int (*LauncherToolchainVersionsFn)(char* installed, size_t installed_size, char* latest,
                                           size_t latest_size);
typedef const char* (*LauncherToolchainMissingTextFn)(void);
typedef int (*LauncherSbiFn)(const char* image_path, const char* sbi_path, char* out_path,
                             size_t out_size, char* err, size_t err_size);
typedef void (*LauncherPersistMediaFn)(void* persist_user, const char* rom_path,
                                       const char* bios_path);
typedef void (*LauncherPersistDiscsFn)(void* persist_user, const char* const* disc_paths,
                                       int count, const char* bios_path);
typedef void (*LauncherNetplayViewChangedFn)(int active, int view);

/* How a built game describes itself to the launcher (1,096 bytes). The game
   owns it and what it points to; the library never writes into it. Every
   *_offered field is a switch (non-zero = offered); a null pointer means the
   game does not supply the item. */
typedef struct LauncherHostConfig {
  const char* title;
  const char* region;
  uint32_t expected_crc32;
  int32_t has_expected_crc32;
  const unsigned char (*expected_sha256)[32];
  uint64_t expected_sha256_count;
  const char* const* expected_sha1_hex;
  uint64_t expected_sha1_hex_count;
  int32_t widescreen_offered;
  int32_t player_count;                 /* 0 means 2 */
  int32_t msu1_offered;
  const char* msu1_note;
  const char* msu1_patch_path;
  const char* sram_path;
  const char* system_display_name;      /* selects the system profile and the settings file */
  const char* theme_name;
  const char* settings_path;            /* "config.ini" when null or empty */
  const char* keybinds_path;
  int32_t pad_modes_offered;
  int32_t profile_pad_modes;
  int32_t default_pad_mode;
  int32_t controller_panel_offered;
  int32_t aspect_mask;                  /* bit 1 16:9, bit 2 21:9 */
  int32_t window_size_offered;
  int32_t renderer_offered;
  int32_t internal_resolution_offered;
  int32_t antialiasing_offered;
  int32_t texture_filter_offered;
  int32_t screen_model_offered;
  int32_t frame_interp_offered;
  int32_t spu_hq_offered;
  int32_t skip_fmv_offered;
  int32_t flag_b8;
  int32_t reserved_bc;
  int32_t bios_offered;
  int32_t deadzone_offered;
  const char* medium_noun;              /* "ROM" when null */
  const char* const* language_names;
  int32_t language_count;
  LauncherDiscIdentifyFn disc_identify;
  LauncherMemcardInspectFn memcard_inspect;
  const char* boxart_path;
  const char* const* aspect_labels;
  int32_t aspect_label_count;
  int32_t aspect_experimental;
  const char* const* audio_device_names;
  int32_t audio_device_count;
  const char* const* renderer_labels;
  int32_t renderer_count;
  const char* const* renderer_ids;
  const char* renderer_note;
  int32_t pak_port_count;
  LauncherTpakInspectFn tpak_inspect;
  int32_t controller_binds_offered;
  int32_t mouse_offered;
  int32_t integer_scale_offered;
  int32_t hd_pack_offered;
  const char* password_text_path;
  const char* password_label;
  const char* password_save_path;
  const char* password_row_label;
  int32_t password_save_min_size;       /* 2048 when not positive */
  int32_t password_offset;
  int32_t zapper_offered;
  int32_t solar_offered;
  int32_t adaptive_view_offered;
  int32_t netplay_offered;
  const RecompLauncherCNetplayCallbacks* netplay;
  int32_t netplay_resume_lobby;
  const char* netplay_resume_text;
  int32_t setup_wizard_force;
  LauncherBiosVerifyFn bios_verify;
  LauncherDiscPrepareFn disc_prepare;
  const char* setup_action_label;
  const char* setup_disc_step_note;
  const char* rom_cache_name;           /* "rom.cfg" when null or empty */
  LauncherPersistMediaFn persist_media;
  void* persist_user;
  const RecompLauncherCModProvider* mods;
  int32_t gyro_offered;
  int32_t scaling_filter_offered;
  int32_t affine_filter_offered;
  const char* const* display_layout_names;
  int32_t display_layout_count;
  int32_t setup_generate_offered;
  const char* setup_disc_step_text;
  const char* disc_prepare_text;
  const char* disc_ready_text;
  LauncherJobFn disc_prepare_progress;
  LauncherJobFn rebuild;
  int32_t rebuild_after_prepare;
  int32_t relaunch_after_rebuild;
  const char* rebuild_text;
  const char* rebuild_done_text;
  LauncherJobFn pgo_optimize;
  const char* pgo_text;
  const char* pgo_done_text;
  LauncherJobFn fmv_timing_optimize;
  const char* fmv_timing_text;
  const char* fmv_timing_done_text;
  int32_t setup_requires_prepare;
  int32_t toolchain_offered;
  LauncherToolchainCheckFn toolchain_check;
  LauncherToolchainEnsureFn toolchain_ensure;
  int32_t perspective_offered;
  int32_t rewind_offered;
  int32_t vsync_offered;
  int32_t setup_wizard_offered;
  LauncherToolchainVersionsFn toolchain_versions;
  LauncherToolchainMissingTextFn toolchain_missing_text;
  const char* aspect_row_label;
  const char* aspect_row_tooltip;
  const LauncherSettings* defaults;
  int32_t assist_offered;
  const char* assist_text;
  const char* credits_text;
  int32_t assist_binds_offered;
  const char* const* assist_bind_names;
  int32_t assist_bind_count;
  int32_t identity_offered;
  const char* identity_default_name;
  int32_t shader_offered;
  int32_t fmv_filter_offered;
  const int32_t* assist_default_keys;   /* 8 ints */
  const int32_t* assist_default_pads;   /* 8 ints */
  int32_t fast_forward_min;
  int32_t fast_forward_max;
  int32_t rom_patch_offered;
  const char* rom_patch_note;
  const char* rom_patch_cache_dir;
  const char* rom_patch_release;
  const LauncherDiscEntry* discs;
  int32_t disc_count;
  const char* icon_path;
  LauncherPersistDiscsFn persist_discs;
  int32_t virtual_stylus_offered;
  LauncherSbiFn sbi_callback;
  int32_t frame_blend_offered;
  int32_t run_ahead_offered;
  int32_t display_aspect_offered;
  int32_t opened_in_game;
  int32_t hotkeys_offered;
  int32_t scanlines_offered;
  const char* const* netplay_view_names;
  int32_t netplay_view_count;
  const char* const* disc_patterns;
  int32_t disc_pattern_count;
  const char* disc_pattern_label;
  const char* bios_name;
  const char* const* bios_patterns;
  int32_t bios_pattern_count;
  const char* bios_pattern_label;
  LauncherBiosVerifyWithRomFn bios_verify_with_rom;
  void* bios_user;
  int32_t host_persists_media;
  const char* const* internal_resolution_labels;
  const int32_t* internal_resolution_values;
  int32_t internal_resolution_count;
  const char* internal_resolution_note;
  LauncherNetplayViewChangedFn netplay_view_changed;
  LauncherBiosPrepareFn bios_prepare;
  const char* bios_prepare_title;
  const char* bios_prepare_note;
  const char* bios_prepare_button;
  const char* bios_prepare_text;
  const char* bios_ready_text;
} LauncherHostConfig;
BL_SIZE(LauncherHostConfig, 1096);
BL_AT(LauncherHostConfig, region, 8);
BL_AT(LauncherHostConfig, expected_crc32, 16);
BL_AT(LauncherHostConfig, has_expected_crc32, 20);
BL_AT(LauncherHostConfig, expected_sha256, 24);
BL_AT(LauncherHostConfig, expected_sha256_count, 32);
BL_AT(LauncherHostConfig, expected_sha1_hex, 40);
BL_AT(LauncherHostConfig, expected_sha1_hex_count, 48);
BL_AT(LauncherHostConfig, widescreen_offered, 56);
BL_AT(LauncherHostConfig, player_count, 60);
BL_AT(LauncherHostConfig, msu1_offered, 64);
BL_AT(LauncherHostConfig, msu1_note, 72);
BL_AT(LauncherHostConfig, msu1_patch_path, 80);
BL_AT(LauncherHostConfig, sram_path, 88);
BL_AT(LauncherHostConfig, system_display_name, 96);
BL_AT(LauncherHostConfig, theme_name, 104);
BL_AT(LauncherHostConfig, settings_path, 112);
BL_AT(LauncherHostConfig, keybinds_path, 120);
BL_AT(LauncherHostConfig, pad_modes_offered, 128);
BL_AT(LauncherHostConfig, profile_pad_modes, 132);
BL_AT(LauncherHostConfig, default_pad_mode, 136);
BL_AT(LauncherHostConfig, controller_panel_offered, 140);
BL_AT(LauncherHostConfig, aspect_mask, 144);
BL_AT(LauncherHostConfig, window_size_offered, 148);
BL_AT(LauncherHostConfig, renderer_offered, 152);
BL_AT(LauncherHostConfig, internal_resolution_offered, 156);
BL_AT(LauncherHostConfig, antialiasing_offered, 160);
BL_AT(LauncherHostConfig, texture_filter_offered, 164);
BL_AT(LauncherHostConfig, screen_model_offered, 168);
BL_AT(LauncherHostConfig, frame_interp_offered, 172);
BL_AT(LauncherHostConfig, spu_hq_offered, 176);
BL_AT(LauncherHostConfig, skip_fmv_offered, 180);
BL_AT(LauncherHostConfig, flag_b8, 184);
BL_AT(LauncherHostConfig, reserved_bc, 188);
BL_AT(LauncherHostConfig, bios_offered, 192);
BL_AT(LauncherHostConfig, deadzone_offered, 196);
BL_AT(LauncherHostConfig, medium_noun, 200);
BL_AT(LauncherHostConfig, language_names, 208);
BL_AT(LauncherHostConfig, language_count, 216);
BL_AT(LauncherHostConfig, disc_identify, 224);
BL_AT(LauncherHostConfig, memcard_inspect, 232);
BL_AT(LauncherHostConfig, boxart_path, 240);
BL_AT(LauncherHostConfig, aspect_labels, 248);
BL_AT(LauncherHostConfig, aspect_label_count, 256);
BL_AT(LauncherHostConfig, aspect_experimental, 260);
BL_AT(LauncherHostConfig, audio_device_names, 264);
BL_AT(LauncherHostConfig, audio_device_count, 272);
BL_AT(LauncherHostConfig, renderer_labels, 280);
BL_AT(LauncherHostConfig, renderer_count, 288);
BL_AT(LauncherHostConfig, renderer_ids, 296);
BL_AT(LauncherHostConfig, renderer_note, 304);
BL_AT(LauncherHostConfig, pak_port_count, 312);
BL_AT(LauncherHostConfig, tpak_inspect, 320);
BL_AT(LauncherHostConfig, controller_binds_offered, 328);
BL_AT(LauncherHostConfig, mouse_offered, 332);
BL_AT(LauncherHostConfig, integer_scale_offered, 336);
BL_AT(LauncherHostConfig, hd_pack_offered, 340);
BL_AT(LauncherHostConfig, password_text_path, 344);
BL_AT(LauncherHostConfig, password_label, 352);
BL_AT(LauncherHostConfig, password_save_path, 360);
BL_AT(LauncherHostConfig, password_row_label, 368);
BL_AT(LauncherHostConfig, password_save_min_size, 376);
BL_AT(LauncherHostConfig, password_offset, 380);
BL_AT(LauncherHostConfig, zapper_offered, 384);
BL_AT(LauncherHostConfig, solar_offered, 388);
BL_AT(LauncherHostConfig, adaptive_view_offered, 392);
BL_AT(LauncherHostConfig, netplay_offered, 396);
BL_AT(LauncherHostConfig, netplay, 400);
BL_AT(LauncherHostConfig, netplay_resume_lobby, 408);
BL_AT(LauncherHostConfig, netplay_resume_text, 416);
BL_AT(LauncherHostConfig, setup_wizard_force, 424);
BL_AT(LauncherHostConfig, bios_verify, 432);
BL_AT(LauncherHostConfig, disc_prepare, 440);
BL_AT(LauncherHostConfig, setup_action_label, 448);
BL_AT(LauncherHostConfig, setup_disc_step_note, 456);
BL_AT(LauncherHostConfig, rom_cache_name, 464);
BL_AT(LauncherHostConfig, persist_media, 472);
BL_AT(LauncherHostConfig, persist_user, 480);
BL_AT(LauncherHostConfig, mods, 488);
BL_AT(LauncherHostConfig, gyro_offered, 496);
BL_AT(LauncherHostConfig, scaling_filter_offered, 500);
BL_AT(LauncherHostConfig, affine_filter_offered, 504);
BL_AT(LauncherHostConfig, display_layout_names, 512);
BL_AT(LauncherHostConfig, display_layout_count, 520);
BL_AT(LauncherHostConfig, setup_generate_offered, 524);
BL_AT(LauncherHostConfig, setup_disc_step_text, 528);
BL_AT(LauncherHostConfig, disc_prepare_text, 536);
BL_AT(LauncherHostConfig, disc_ready_text, 544);
BL_AT(LauncherHostConfig, disc_prepare_progress, 552);
BL_AT(LauncherHostConfig, rebuild, 560);
BL_AT(LauncherHostConfig, rebuild_after_prepare, 568);
BL_AT(LauncherHostConfig, relaunch_after_rebuild, 572);
BL_AT(LauncherHostConfig, rebuild_text, 576);
BL_AT(LauncherHostConfig, rebuild_done_text, 584);
BL_AT(LauncherHostConfig, pgo_optimize, 592);
BL_AT(LauncherHostConfig, pgo_text, 600);
BL_AT(LauncherHostConfig, pgo_done_text, 608);
BL_AT(LauncherHostConfig, fmv_timing_optimize, 616);
BL_AT(LauncherHostConfig, fmv_timing_text, 624);
BL_AT(LauncherHostConfig, fmv_timing_done_text, 632);
BL_AT(LauncherHostConfig, setup_requires_prepare, 640);
BL_AT(LauncherHostConfig, toolchain_offered, 644);
BL_AT(LauncherHostConfig, toolchain_check, 648);
BL_AT(LauncherHostConfig, toolchain_ensure, 656);
BL_AT(LauncherHostConfig, perspective_offered, 664);
BL_AT(LauncherHostConfig, rewind_offered, 668);
BL_AT(LauncherHostConfig, vsync_offered, 672);
BL_AT(LauncherHostConfig, setup_wizard_offered, 676);
BL_AT(LauncherHostConfig, toolchain_versions, 680);
BL_AT(LauncherHostConfig, toolchain_missing_text, 688);
BL_AT(LauncherHostConfig, aspect_row_label, 696);
BL_AT(LauncherHostConfig, aspect_row_tooltip, 704);
BL_AT(LauncherHostConfig, defaults, 712);
BL_AT(LauncherHostConfig, assist_offered, 720);
BL_AT(LauncherHostConfig, assist_text, 728);
BL_AT(LauncherHostConfig, credits_text, 736);
BL_AT(LauncherHostConfig, assist_binds_offered, 744);
BL_AT(LauncherHostConfig, assist_bind_names, 752);
BL_AT(LauncherHostConfig, assist_bind_count, 760);
BL_AT(LauncherHostConfig, identity_offered, 764);
BL_AT(LauncherHostConfig, identity_default_name, 768);
BL_AT(LauncherHostConfig, shader_offered, 776);
BL_AT(LauncherHostConfig, fmv_filter_offered, 780);
BL_AT(LauncherHostConfig, assist_default_keys, 784);
BL_AT(LauncherHostConfig, assist_default_pads, 792);
BL_AT(LauncherHostConfig, fast_forward_min, 800);
BL_AT(LauncherHostConfig, fast_forward_max, 804);
BL_AT(LauncherHostConfig, rom_patch_offered, 808);
BL_AT(LauncherHostConfig, rom_patch_note, 816);
BL_AT(LauncherHostConfig, rom_patch_cache_dir, 824);
BL_AT(LauncherHostConfig, rom_patch_release, 832);
BL_AT(LauncherHostConfig, discs, 840);
BL_AT(LauncherHostConfig, disc_count, 848);
BL_AT(LauncherHostConfig, icon_path, 856);
BL_AT(LauncherHostConfig, persist_discs, 864);
BL_AT(LauncherHostConfig, virtual_stylus_offered, 872);
BL_AT(LauncherHostConfig, sbi_callback, 880);
BL_AT(LauncherHostConfig, frame_blend_offered, 888);
BL_AT(LauncherHostConfig, run_ahead_offered, 892);
BL_AT(LauncherHostConfig, display_aspect_offered, 896);
BL_AT(LauncherHostConfig, opened_in_game, 900);
BL_AT(LauncherHostConfig, hotkeys_offered, 904);
BL_AT(LauncherHostConfig, scanlines_offered, 908);
BL_AT(LauncherHostConfig, netplay_view_names, 912);
BL_AT(LauncherHostConfig, netplay_view_count, 920);
BL_AT(LauncherHostConfig, disc_patterns, 928);
BL_AT(LauncherHostConfig, disc_pattern_count, 936);
BL_AT(LauncherHostConfig, disc_pattern_label, 944);
BL_AT(LauncherHostConfig, bios_name, 952);
BL_AT(LauncherHostConfig, bios_patterns, 960);
BL_AT(LauncherHostConfig, bios_pattern_count, 968);
BL_AT(LauncherHostConfig, bios_pattern_label, 976);
BL_AT(LauncherHostConfig, bios_verify_with_rom, 984);
BL_AT(LauncherHostConfig, bios_user, 992);
BL_AT(LauncherHostConfig, host_persists_media, 1000);
BL_AT(LauncherHostConfig, internal_resolution_labels, 1008);
BL_AT(LauncherHostConfig, internal_resolution_values, 1016);
BL_AT(LauncherHostConfig, internal_resolution_count, 1024);
BL_AT(LauncherHostConfig, internal_resolution_note, 1032);
BL_AT(LauncherHostConfig, netplay_view_changed, 1040);
BL_AT(LauncherHostConfig, bios_prepare, 1048);
BL_AT(LauncherHostConfig, bios_prepare_title, 1056);
BL_AT(LauncherHostConfig, bios_prepare_note, 1064);
BL_AT(LauncherHostConfig, bios_prepare_button, 1072);
BL_AT(LauncherHostConfig, bios_prepare_text, 1080);
BL_AT(LauncherHostConfig, bios_ready_text, 1088);

/* [SECTION] Settings record */

/* The persisted settings the game owns and the launcher edits (11,156
   bytes; brenmar_gui_settings_size reports the size the library expects).
   Texts are NUL-terminated. */
struct LauncherSettings {
  int32_t output_method;        /* 0 SDL, 1 SDL-Software, 2 OpenGL */
  int32_t window_scale;         /* 1..6 */
  int32_t fullscreen;           /* 0 off, 1 borderless, 2 exclusive */
  int32_t ignore_aspect;
  int32_t linear_filter;
  int32_t widescreen;
  int32_t reserved_24;
  int32_t enable_audio;
  int32_t audio_freq;           /* 32000, 44100, 48000 or 32040 */
  int32_t volume;               /* 0..100 */
  int32_t player_source[8];     /* 0 none, 1 keyboard, 2 gamepad */
  int32_t deadzone[8];          /* percent */
  int32_t skip_launcher;
  int32_t msu1_enabled;
  char msu1_dir[512];
  int32_t pad_mode[8];
  int32_t display_aspect;
  int32_t window_width;         /* 960, 1280, 1600 or 1920 */
  int32_t renderer_index;
  int32_t supersampling;        /* 1..4 */
  int32_t antialiasing;         /* 0, 2, 4 or 8 */
  int32_t texture_filter;       /* 0 nearest, 1 bilinear */
  int32_t screen_kind;
  int32_t frame_interp;
  int32_t interp_fps;           /* 0, 90, 120, 144, 165 or 240 */
  int32_t spu_hq;
  int32_t skip_fmv;
  int32_t turbo_loads;
  int32_t language_index;
  char bios_path[512];
  char memcard_path[2][512];
  int32_t memcard_enabled[2];   /* 1 on, 0 off (negative reads as off) */
  char audio_device[128];
  char tpak_rom_path[4][512];
  char tpak_save_path[4][512];
  int32_t tpak_mode[4];         /* 1 on, -1 off, 0 automatic */
  int32_t mouse_enabled;
  float mouse_sensitivity;      /* 0.01..0.5 */
  int32_t mouse_invert_x;
  int32_t mouse_invert_y;
  int32_t mouse_bind[3];        /* -1 unbound */
  int32_t integer_scale;
  int32_t hd_pack;
  char hd_pack_dir[512];
  int32_t ws_cells;             /* 1..16, 0 means 8 */
  int32_t adaptive_view;
  char player_name[64];
  unsigned char netplay_match[240]; /* body of a NetplayLaunchRecord */
  uint32_t netplay_match_extra;     /* its trailing value */
  char pad_guid[8][40];
  float gyro_sensitivity;       /* 0.25..4.0 */
  int32_t sharp_filter;
  int32_t affine_filter;
  char solar_zip[16];
  char solar_country[8];
  int32_t solar_source;         /* 0 live, 1 fixed */
  int32_t solar_manual_step;    /* 0..8 */
  int32_t solar_full_sun;
  int32_t display_layout;
  int32_t geometry_correction;
  int32_t perspective_texturing;
  int32_t multitap;
  int32_t multitap_analog;
  int32_t assist_enabled;
  int32_t key_table[8][24];
  int32_t pad_table[8][24];
  int32_t fast_forward_speed;
  int32_t assist_keys[8];
  int32_t assist_pads[8];
  int32_t rewind_depth;         /* 50, 100, 150 or 200 */
  int32_t rewind_interval;      /* 1, 4, 8, 12, 15 or 30 frames */
  char identity_name[64];
  char shader_path[512];
  int32_t fmv_filter;           /* 1 nearest, 2 bilinear, 3 sharp, 4 bicubic */
  int32_t vsync;                /* 1 on, 2 off, 3 adaptive */
  int32_t rom_patch_enabled;
  char rom_patch_path[512];
  char rom_patch_source_path[512];
  char rom_patch_sha1[41];
  char rom_patch_crc32[9];
  char reserved_11022[2];
  int32_t rewind_enabled;
  int32_t selected_disc;        /* 1-based */
  int32_t virtual_stylus;       /* 0 or more on, negative off */
  int32_t frame_blend;
  int32_t run_ahead;            /* 0..4 */
  char renderer_id[64];
  int32_t pad_index[8];         /* joystick instance id + 1, 0 none */
  int32_t scanlines;
  int32_t scanline_strength;    /* 1..100 */
  int32_t netplay_view_index;
  int32_t internal_resolution;
};
BL_SIZE(LauncherSettings, 11156);
BL_AT(LauncherSettings, window_scale, 4);
BL_AT(LauncherSettings, fullscreen, 8);
BL_AT(LauncherSettings, ignore_aspect, 12);
BL_AT(LauncherSettings, linear_filter, 16);
BL_AT(LauncherSettings, widescreen, 20);
BL_AT(LauncherSettings, enable_audio, 28);
BL_AT(LauncherSettings, audio_freq, 32);
BL_AT(LauncherSettings, volume, 36);
BL_AT(LauncherSettings, player_source, 40);
BL_AT(LauncherSettings, deadzone, 72);
BL_AT(LauncherSettings, skip_launcher, 104);
BL_AT(LauncherSettings, msu1_enabled, 108);
BL_AT(LauncherSettings, msu1_dir, 112);
BL_AT(LauncherSettings, pad_mode, 624);
BL_AT(LauncherSettings, display_aspect, 656);
BL_AT(LauncherSettings, window_width, 660);
BL_AT(LauncherSettings, renderer_index, 664);
BL_AT(LauncherSettings, supersampling, 668);
BL_AT(LauncherSettings, antialiasing, 672);
BL_AT(LauncherSettings, texture_filter, 676);
BL_AT(LauncherSettings, screen_kind, 680);
BL_AT(LauncherSettings, frame_interp, 684);
BL_AT(LauncherSettings, interp_fps, 688);
BL_AT(LauncherSettings, spu_hq, 692);
BL_AT(LauncherSettings, skip_fmv, 696);
BL_AT(LauncherSettings, turbo_loads, 700);
BL_AT(LauncherSettings, language_index, 704);
BL_AT(LauncherSettings, bios_path, 708);
BL_AT(LauncherSettings, memcard_path, 1220);
BL_AT(LauncherSettings, memcard_enabled, 2244);
BL_AT(LauncherSettings, audio_device, 2252);
BL_AT(LauncherSettings, tpak_rom_path, 2380);
BL_AT(LauncherSettings, tpak_save_path, 4428);
BL_AT(LauncherSettings, tpak_mode, 6476);
BL_AT(LauncherSettings, mouse_enabled, 6492);
BL_AT(LauncherSettings, mouse_sensitivity, 6496);
BL_AT(LauncherSettings, mouse_invert_x, 6500);
BL_AT(LauncherSettings, mouse_invert_y, 6504);
BL_AT(LauncherSettings, mouse_bind, 6508);
BL_AT(LauncherSettings, integer_scale, 6520);
BL_AT(LauncherSettings, hd_pack, 6524);
BL_AT(LauncherSettings, hd_pack_dir, 6528);
BL_AT(LauncherSettings, ws_cells, 7040);
BL_AT(LauncherSettings, adaptive_view, 7044);
BL_AT(LauncherSettings, player_name, 7048);
BL_AT(LauncherSettings, netplay_match, 7112);
BL_AT(LauncherSettings, netplay_match_extra, 7352);
BL_AT(LauncherSettings, pad_guid, 7356);
BL_AT(LauncherSettings, gyro_sensitivity, 7676);
BL_AT(LauncherSettings, sharp_filter, 7680);
BL_AT(LauncherSettings, affine_filter, 7684);
BL_AT(LauncherSettings, solar_zip, 7688);
BL_AT(LauncherSettings, solar_country, 7704);
BL_AT(LauncherSettings, solar_source, 7712);
BL_AT(LauncherSettings, solar_manual_step, 7716);
BL_AT(LauncherSettings, solar_full_sun, 7720);
BL_AT(LauncherSettings, display_layout, 7724);
BL_AT(LauncherSettings, geometry_correction, 7728);
BL_AT(LauncherSettings, perspective_texturing, 7732);
BL_AT(LauncherSettings, multitap, 7736);
BL_AT(LauncherSettings, multitap_analog, 7740);
BL_AT(LauncherSettings, assist_enabled, 7744);
BL_AT(LauncherSettings, key_table, 7748);
BL_AT(LauncherSettings, pad_table, 8516);
BL_AT(LauncherSettings, fast_forward_speed, 9284);
BL_AT(LauncherSettings, assist_keys, 9288);
BL_AT(LauncherSettings, assist_pads, 9320);
BL_AT(LauncherSettings, rewind_depth, 9352);
BL_AT(LauncherSettings, rewind_interval, 9356);
BL_AT(LauncherSettings, identity_name, 9360);
BL_AT(LauncherSettings, shader_path, 9424);
BL_AT(LauncherSettings, fmv_filter, 9936);
BL_AT(LauncherSettings, vsync, 9940);
BL_AT(LauncherSettings, rom_patch_enabled, 9944);
BL_AT(LauncherSettings, rom_patch_path, 9948);
BL_AT(LauncherSettings, rom_patch_source_path, 10460);
BL_AT(LauncherSettings, rom_patch_sha1, 10972);
BL_AT(LauncherSettings, rom_patch_crc32, 11013);
BL_AT(LauncherSettings, rewind_enabled, 11024);
BL_AT(LauncherSettings, selected_disc, 11028);
BL_AT(LauncherSettings, virtual_stylus, 11032);
BL_AT(LauncherSettings, frame_blend, 11036);
BL_AT(LauncherSettings, run_ahead, 11040);
BL_AT(LauncherSettings, renderer_id, 11044);
BL_AT(LauncherSettings, pad_index, 11108);
BL_AT(LauncherSettings, scanlines, 11140);
BL_AT(LauncherSettings, scanline_strength, 11144);
BL_AT(LauncherSettings, netplay_view_index, 11148);
BL_AT(LauncherSettings, internal_resolution, 11152);

/* [SECTION] Exported functions */

/* Runs the launcher before play, or again from inside the running game.
   Result: 0 play (out_rom_path holds the ROM), 1 quit, 2 no window could be
   opened, 3 relaunch (start recomp_launcher_relaunch_exe's answer). settings,
   host, rom_path and out_rom_path may be null; reserved is ignored. When
   RECOMP_NETPLAY_LAUNCH names a launch record, the match it describes is
   handed to the game's net-play table without a window (0 done, 1 failed). */
RUI_API int recomp_launcher_run_window(const char* title, LauncherSettings* settings,
                                       const LauncherHostConfig* host, void* reserved,
                                       const char* rom_path, char* out_rom_path, size_t out_size);

/* Copies the executable the last launcher run asked to start (result 3) into
   buf. Returns 1 when copied whole; 0 when there is none, buf is null or
   too small (buf is then emptied when it has room for that). */
RUI_API int recomp_launcher_relaunch_exe(char* buf, size_t size);

/* Non-zero keeps SDL initialised when the launcher window closes (the game
   plays on it); the default shuts SDL down. */
RUI_API void recomp_launcher_set_preserve_sdl(int preserve);

/* Size of LauncherSettings as the library knows it (11156); the game checks
   that both sides agree before it hands a record over. */
RUI_API int brenmar_gui_settings_size(void);

/* Non-zero when this console keeps its settings in the settings file. */
RUI_API int launcher_settings_supported(const LauncherHostConfig* host);

/* Fills the settings record from the host's settings file (SNES profile
   only); any other console, a null pointer or a missing file leaves it as it
   was. */
RUI_API void launcher_settings_load(LauncherSettings* settings, const LauncherHostConfig* host);

/* Writes to the settings file only the rows whose values differ between the
   live record and the snapshot (SNES profile only). The file is replaced
   atomically; a file that cannot be read is left alone. */
RUI_API void launcher_settings_save(const LauncherSettings* live, const LauncherSettings* snapshot,
                                    const LauncherHostConfig* host);

#ifdef __cplusplus
}
#endif

#endif
