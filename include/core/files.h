// Small directory and file helpers shared by the game and the tools: owners of
// descriptors and malloc'd blocks, the one maker of parent directories, and
// the one way a whole file is saved (under a temporary name in the target's
// folder, synced, then renamed over the target).
//
// Header only, so that a tool needs no library to use them.
#pragma once
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace cdv {

// Owns a file descriptor: closed when the owner goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over; the owner forgets it.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// Owns a block from malloc (the game's records and buffers are malloc'd, so
// that they can be handed to code that frees them).
template <class T>
using MallocPtr = std::unique_ptr<T, FreeDeleter>;

// Opens path for reading only when it is a regular file, without ever waiting
// on a FIFO or a device. -1 when it cannot, with errno the open's own error
// (ENOENT missing, EACCES unreadable, ...) or EINVAL for anything that is not
// a regular file.
inline int OpenRegularFile(const char* path) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // Reads of a regular file never wait; the flag only mattered for the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads a whole regular file into bytes; false with errno as OpenRegularFile
// gives it (EIO for a read that failed).
inline bool ReadRegularFile(const std::string& path, std::string* bytes) {
  UniqueFd fd(OpenRegularFile(path.c_str()));
  if (!fd) return false;
  bytes->clear();
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      errno = EIO;
      return false;
    }
    if (got == 0) return true;
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

// What is wrong with a file that could not be opened, in a few words.
inline const char* FileProblemText(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return "missing";
    case EACCES:
    case EPERM: return "unreadable";
    case EINVAL: return "not a regular file";
    case EBADMSG: return "damaged";
    case EFBIG: return "too large";
    default: return "cannot be read";
  }
}

// Why a file could not be saved, in plain words for the player; null when
// nothing is known (err 0).
inline const char* FileSaveProblemText(int err) {
  switch (err) {
    case 0: return nullptr;
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case EACCES:
    case EPERM: return "the folder is read-only";
    case EISDIR: return "a folder of that name is in the way";
    case ENOTDIR:
    case EEXIST: return "a file is in the way of the folder";
    case EINVAL: return "something that is not a file is in the way";
    case EFBIG: return "the file is too large to be written there";
    case ENAMETOOLONG: return "the folder's path is too long";
    case ENOMEM: return "there is not enough memory";
    default: return "the disk reported an error";
  }
}

// The names in a directory ("." and ".." left out), in the order the system
// gives them; none when it cannot be read. The path is used as it stands,
// never as a pattern.
inline std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// Makes every missing directory along path, not its last component (mode 0755
// before the umask). When one cannot be made: "Warning: Unable to create
// directory!" and the system's reason on standard error, and false.
inline bool MakeParentDirs(const char* path) {
  const std::string full(path);
  for (size_t i = 1; i < full.size(); ++i) {
    if (full[i] != '/') continue;
    std::string prefix = full.substr(0, i);
    struct stat st;
    if (stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    if (mkdir(prefix.c_str(), 0755) != 0) {
      const int err = errno;  // kept for the caller: the messages may change it
      std::fputs("Warning: Unable to create directory!\n", stderr);
      std::perror(prefix.c_str());
      errno = err;
      return false;
    }
  }
  return true;
}

// Makes the folder that path lies in when it is missing, but nothing above it:
// a writer given a mistyped path fails instead of making a tree of folders.
// False, with the reason on standard error, when the folder cannot be had.
inline bool MakeOwnFolder(const char* path) {
  std::string full(path);
  size_t slash = full.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::string folder = full.substr(0, slash);
  struct stat st;
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  if (mkdir(folder.c_str(), 0755) != 0) {
    std::perror(folder.c_str());
    return false;
  }
  return true;
}

// A file being written in place of target: a fresh temporary file in the same
// folder, which becomes target only through Commit. Until then target is
// untouched; a pending file that is never committed is removed.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile() { Abandon(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Whether a file may be saved over target: nothing is there, or a regular
  // file (through links). A device, a pipe or a folder would be replaced by
  // a plain file: refused, naming it on standard error.
  static bool MaySaveOver(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    std::fprintf(stderr, "%s: not a regular file; nothing is saved over it\n", target.c_str());
    return false;
  }

  // Why MaySaveOver refused target, as an errno: a folder is in the way, or
  // something else that is not a file.
  static int NotAFileError(const std::string& target) {
    struct stat st;
    return stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }

  // Creates the temporary file (0666 before the umask; with keepMode, the
  // permissions of an existing target). The folder must exist, and the target
  // be a regular file or nothing.
  bool Open(const std::string& target, bool keepMode = false) {
    Abandon();
    error_ = 0;
    if (!MaySaveOver(target)) {
      error_ = NotAFileError(target);
      return false;
    }
    static unsigned counter = 0;
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[64];
      std::snprintf(suffix, sizeof suffix, ".%ld.%u.tmp", static_cast<long>(getpid()), counter++);
      std::string temp = dir + "/." + base + suffix;
      int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) {
        error_ = errno;
        return false;
      }
      fd_.Reset(fd);
      temp_ = temp;
      target_ = target;
      struct stat st;
      if (keepMode && stat(target.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
      return true;
    }
    error_ = EEXIST;
    return false;
  }

  // Why the last Open or Commit failed, as an errno (0 when it did not).
  int Error() const { return error_; }

  // The temporary file's descriptor (owned here; writers use a dup of it).
  int Fd() const { return fd_.Get(); }
  const std::string& TempPath() const { return temp_; }

  // Syncs the written file to disk and renames it over the target. On any
  // failure the temporary file is removed and the target left as it was.
  bool Commit() {
    error_ = 0;
    if (!fd_) return false;
    bool ok = fsync(fd_.Get()) == 0;
    if (!ok) error_ = errno;
    if (::close(fd_.Release()) != 0 && ok) {
      ok = false;
      error_ = errno;
    }
    // What the target is may have changed while the file was written.
    if (ok && !MaySaveOver(target_)) {
      ok = false;
      error_ = NotAFileError(target_);
    }
    if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
      ok = false;
      error_ = errno;
    }
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    if (ok) RemoveStaleTemporaries(target_);
    return ok;
  }

  // Removes the temporary files of target that a save killed before it could
  // clean up left behind (those named for a process no longer running).
  static void RemoveStaleTemporaries(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string prefix = "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
    for (const std::string& name : ListDirectory(dir)) {
      if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 4 ||
          name.compare(name.size() - 4, 4, ".tmp") != 0)
        continue;
      // The rest is "<pid>.<counter>.tmp".
      char* end = nullptr;
      long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
      if (pid <= 0 || *end != '.') continue;
      bool running = pid == static_cast<long>(getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
      if (!running) ::unlink((dir + "/" + name).c_str());
    }
  }

  // Drops the temporary file; the target stays as it was.
  void Abandon() {
    if (temp_.empty()) return;
    fd_.Reset();
    ::unlink(temp_.c_str());
    temp_.clear();
  }

 private:
  UniqueFd fd_;
  std::string temp_;
  std::string target_;
  int error_ = 0;
};

// Writes all bytes to fd, going on after interruptions and partial writes.
inline bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t put = ::write(fd, p, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// The one whole-file save: the bytes go to a pending file beside path, which
// replaces path once written and synced. On failure path is untouched and no
// temporary file is left.
inline bool SaveWholeFile(const std::string& path, const void* data, size_t size) {
  PendingFile file;
  if (!file.Open(path)) return false;
  if (!WriteAll(file.Fd(), data, size)) return false;
  return file.Commit();
}

inline bool SaveWholeFile(const std::string& path, const std::string& bytes) {
  return SaveWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace cdv
