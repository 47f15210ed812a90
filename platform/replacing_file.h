// The one way the programs write a file the user names: the new content is
// written beside the target under no name at all (an O_TMPFILE file, or where
// the file system has none a ".part" file removed on every way out) and put
// in its place by a rename only when it is complete, so the target is either
// the old file or the whole new one.
//
// A symbolic link, in any part of the path, is followed only when the user
// running the program or the owner of the link's directory owns it (the
// kernel's protected-symlinks rule, applied everywhere); the file it leads to
// is replaced and the link stays. The new file keeps the old one's
// permissions, less setuid and setgid, and its owner and group where the
// program may set them. A target the user could not open for writing, or
// one that is read-only for everybody, is refused. A pipe or a device cannot
// be replaced and is written as it stands.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/write_behind.h"

namespace platform {

// Whether commit waits until the content is on the disk before putting it in
// place, so that even a crash of the machine leaves the old file or the whole
// new one. Only throw-away files (a fuzz target's inputs) skip it.
enum class Sync { kToDisk, kNone };

// What open does with a pipe or a device: write it as it stands, or refuse
// it without opening it (a file that is sought in, like a WAV file, cannot go
// into a pipe; a window must not wait for a pipe's reader).
enum class Unreplaceable { kWriteInPlace, kRefuse };

// Whether the stream gets a buffer of 1 MiB, so that text written in many small
// pieces reaches the file in few large writes; content written in one call
// does not need it.
enum class Buffering { kLarge, kStandard };

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target, Sync sync = Sync::kToDisk,
                         Buffering buffering = Buffering::kLarge);
  // Abandons what was written unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Decides where the content goes and opens it there. On failure returns
  // false with `error` set to the cause and errno to its kind, and nothing
  // is made.
  bool open(std::string* error, Unreplaceable unreplaceable = Unreplaceable::kWriteInPlace);
  // The stream to write to, from a successful open until commit or abandon.
  std::FILE* stream() const { return stream_; }
  // The stream's descriptor, for content written at given places (pwrite) beside the
  // stream, which commit puts in place with the rest.
  int descriptor() const { return descriptor_; }
  // Tells that the content written beside the stream now reaches up to `end`, so that a
  // file that is to reach the disk is written behind as through the stream.
  void wrote_beside(off_t end) {
    if (write_behind_) write_behind_->wrote_beside(end);
  }
  // A pipe or a device: written as it stands, so it cannot be sought in.
  bool in_place() const { return in_place_; }

  // Puts the complete content in place. On failure returns false with
  // `error` set, the target is as it was and nothing is left beside it.
  bool commit(std::string* error);
  // Drops what was written; the target stays as it was.
  void abandon();

 private:
  bool open_beside(std::string* error);
  bool open_unnamed();
  bool open_part_file(std::string* error);
  // Makes `descriptor` the stream, or closes it on failure; a file that is to reach the
  // disk is written behind.
  bool attach(int descriptor, bool to_disk);
  void keep_old_permissions();
  // The path of a file named `part` beside the target, for the list of pending files.
  std::string part_name_shown(const std::string& part) const;
  bool put_in_place(std::string* error);
  bool link_unnamed(const std::string& name);
  bool close_stream();

  std::string target_;
  Sync sync_;
  Buffering buffering_;
  std::string place_;  // the target with its symbolic links followed
  int directory_ = -1;  // the directory it stands in, open as the walk found it
  std::string name_;   // its name there
  std::string part_;   // the ".part" name in `directory_` while one stands beside the target
  std::FILE* stream_ = nullptr;
  int descriptor_ = -1;  // the stream's
  std::unique_ptr<WriteBehind> write_behind_;
  std::unique_ptr<char[]> buffer_;  // the stream's: few large writes
  bool in_place_ = false;
  bool replaces_ = false;  // a file stands at `place_`
  mode_t old_mode_ = 0;
  uid_t old_owner_ = 0;
  gid_t old_group_ = 0;
};

}  // namespace platform
