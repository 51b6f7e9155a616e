/* Small services of libBrenmarUiRuntime that the launcher and the built game
   call directly: checksums, ROM patches, the memory card image, UDP port
   probing and host:port texts, boot timing marks, the text lookup hook and
   the rules for which mods the mods pages list. Usable from C and C++. */
#ifndef RECOMPUI_SERVICES_H
#define RECOMPUI_SERVICES_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

/* ---- Checksums (whole buffers; nothing kept between calls) ---- */

/// CRC-32 of IEEE 802.3 (zlib's); 0 for an empty buffer, which is never read.
RUI_API uint32_t recompui_crc32_compute(const void* data, uint64_t size);
/// SHA-256 of the buffer into out[32], standard byte order.
RUI_API void recompui_sha256_compute(const void* data, uint64_t size, uint8_t* out);
/// SHA-1 of the buffer into out[20], standard byte order.
RUI_API void recompui_sha1_compute(const void* data, uint64_t size, uint8_t* out);
/// A 20-byte digest as 40 lower-case hex digits and a NUL into out[41].
RUI_API void recompui_sha1_hex(const uint8_t* digest, char* out);

/* ---- ROM patches: IPS, IPS32, BPS ---- */

/* Largest image a patch may produce: 512 MiB, the largest cartridge any of the
   supported consoles knows (a 4-Gbit Nintendo DS card). A patch that asks for
   more fails before anything that large is allocated. */
#ifndef RECOMPUI_PATCH_MAX_OUTPUT
#define RECOMPUI_PATCH_MAX_OUTPUT ((uint64_t)512 * 1024 * 1024)
#endif

/// Patch kind from its header: 1 IPS, 2 IPS32, 3 BPS, 0 anything else.
RUI_API int ips_detect_format(const uint8_t* patch, uint64_t patch_size);
/// Applies an IPS or IPS32 patch. On success *out receives a new buffer
/// (release it with free()) and *out_size its length; on failure both are
/// left alone and 0 is returned.
RUI_API bool ips_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch,
                       uint64_t patch_size, uint8_t** out, uint64_t* out_size);
/// Applies a BPS patch after checking the source and patch CRC-32s; the
/// result must match the target CRC-32. Same ownership rules as ips_apply.
RUI_API bool bps_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch,
                       uint64_t patch_size, uint8_t** out, uint64_t* out_size);
/// Applies a patch of any of the three kinds, chosen by its header.
RUI_API bool rom_patch_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch,
                             uint64_t patch_size, uint8_t** out, uint64_t* out_size);

/* ---- PlayStation memory card image ---- */

/// Size of a raw memory card image: 16 blocks of 64 frames of 128 bytes.
#define RECOMPUI_MEMCARD_SIZE 131072

/// Writes a new formatted, empty card to path, replacing any file there only
/// once the whole image is safely on disk. 0 on success, -1 otherwise (an old
/// card at the path is then left as it was).
RUI_API int recompui_memcard_format_file(const char* path);

/* ---- UDP ports and host:port texts (ports 1 to 65535) ---- */

/// 1 when a UDP socket can be bound to port on 0.0.0.0 right now.
RUI_API bool launcher_udp_port_available(int port);
/// First bindable port from start (7777 when out of range) over span ports
/// (32 when span <= 0), never above 65535; -1 when none binds.
RUI_API int launcher_udp_find_free_port(int start, int span);
/// Writes "0.0.0.0:<port>" for the first bindable port of 7778 to 7809 into
/// buf; 0 when it fit, -1 when cut short, no port bound or buf is under 16.
RUI_API int launcher_udp_prepare_guest_bind(char* buf, size_t size);
/// Port after the last ':' of a host:port text; 7777 when absent or invalid.
RUI_API int launcher_endpoint_port(const char* text);
/// Rewrites buf as "<host>:<port>" ("0.0.0.0" for an empty host); 0 when it
/// fit, -1 when cut short; -1 and no change for a bad buffer or port.
RUI_API int launcher_endpoint_set_port(char* buf, size_t size, int port);

/* ---- Boot timing and text lookup ---- */

/// Prints "[boot-timing] ..." to stderr when PSX_LAUNCHER_BOOT_TIMING (or,
/// when that is unset or empty, LNG_BOOT_TIMING) asked for it at the first mark.
RUI_API void launcher_boot_timing_mark(const char* label);
/// Language of the launcher's texts: always "en".
RUI_API const char* launcher_i18n_language(void);
/// Text shown for text (the translation hook); "" for null.
RUI_API const char* launcher_i18n_text(const char* text);

/* ---- Mod visibility (records in brenmar_launcher.h; provider may be null) ---- */

typedef struct RecompLauncherCModProvider RecompLauncherCModProvider;
typedef struct RecompLauncherCModFeature RecompLauncherCModFeature;

/// 1 when the feature is marked concealed and the provider hides such features.
RUI_API bool launcher_mod_feature_concealed(const RecompLauncherCModProvider* provider,
                                            const RecompLauncherCModFeature* feature);
/// Whether the features page lists the feature: every feature not concealed;
/// a concealed one only while the provider does not hide them and it is enabled.
RUI_API bool launcher_mod_feature_listed(const RecompLauncherCModProvider* provider,
                                         const RecompLauncherCModFeature* feature);
/// Whether the mods pages list the package: 0 only when it has features and
/// every one of them is hidden as concealed.
RUI_API bool launcher_mod_package_listed(const RecompLauncherCModProvider* provider,
                                         const char* package_id);
/// How many of the provider's features are listed.
RUI_API int launcher_mod_listed_feature_count(const RecompLauncherCModProvider* provider);

#endif
