// File-system helpers of the builder: folders, trees, whole files, processes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

/// Creates every folder of the path; errors (above all "exists") are ignored.
void bld_make_dirs(const std::string& path);
/// Copies a folder tree, overwriting files; true only if everything was copied.
/// Symbolic links are copied as links, never followed.
bool bld_copy_tree(const std::string& src, const std::string& dst);
/// Deletes a folder and everything in it, read-only folders included; never
/// follows a symbolic link out of the tree. Errors are ignored.
void bld_remove_tree(const std::string& path);
/// Writes a whole file, truncating; true only when every byte and the close succeeded.
bool bld_write_file(const std::string& path, const void* bytes, size_t count);
/// Copies one file, overwriting; true on full success.
bool bld_copy_file(const std::string& src, const std::string& dst);
/// True when something exists at the path (file, folder or link).
bool bld_exists(const std::string& path);
/// Names in a folder matching a suffix (e.g. ".c"), sorted; false when the listing fails.
bool bld_list_suffix(const std::string& dir, const char* suffix, std::vector<std::string>* names);

/// Folder of the running program (without a trailing '/').
std::string bld_self_dir();
/// Processors this process may run on (at least 1).
int bld_processor_count();

/// Starts a child without a shell: argv[0] is the program path; standard input
/// is /dev/null, standard output and error go to `log_fd` when it is >= 0.
/// Returns the pid, or -1 when it cannot be started.
pid_t bld_spawn(const std::vector<std::string>& argv, const std::string& workdir, int log_fd);
/// Waits for one child; its exit code (1 when it did not exit normally).
int bld_wait_pid(pid_t pid);
/// Runs a child to its end: its exit code, or -1 when it cannot be started.
/// The command is echoed into the build log as "> ..." first.
int bld_run_process(const std::vector<std::string>& argv, const std::string& workdir, int log_fd);
/// The command as one readable line, each argument quoted where needed.
std::string bld_command_text(const std::vector<std::string>& argv);
