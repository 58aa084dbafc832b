// The end-to-end driver's hold on the machine: its own virtual X server, the
// programs it starts on it, the game's window found by its title, input sent
// through XTest as hardware would send it, and the window's pixels read back
// from the server.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_image.h"

// Xlib's types, declared here so that its macros stay out of the driver.
struct _XDisplay;

namespace cdv_e2e {

// A child process of the driver, in a process group of its own so that an
// end before its time takes its children (a build, the game) with it.
class Child {
 public:
  Child() = default;
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // argv[0] is the program; env entries NAME=VALUE are added to the driver's
  // environment (an empty value removes the name); output goes to logPath.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
             const std::string& logPath, std::string* error);
  // Its exit status within the limit; -1 and still running when it is not done.
  int Wait(int limitMs);
  bool Running();
  void Kill();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Xvfb at 1024 x 768 x 24 on a display it picks itself.
class XServer {
 public:
  ~XServer() { Stop(); }
  bool Start(const std::string& logPath, std::string* error);
  void Stop();
  const std::string& display() const { return display_; }
  _XDisplay* connection() const { return connection_; }

 private:
  Child server_;
  std::string display_;
  _XDisplay* connection_ = nullptr;
};

// The game's top-level window on the server.
class GameWindow {
 public:
  explicit GameWindow(_XDisplay* d) : display_(d) {}
  // Polls every 100 ms for a top-level window whose title starts with the
  // prefix; false after the limit.
  bool Find(const std::string& titlePrefix, int limitMs);
  void Forget() { window_ = 0; }
  // Window coordinates; pressing and releasing as separate events.
  void Move(int x, int y);
  void Button(int button, bool down);
  void Click(int x, int y, int button = 1);
  // A press at the first point, moves in steps to the second, a release.
  void Drag(int x0, int y0, int x1, int y1);
  // An X key symbol name ("Return", "e", "space") pressed and released.
  void Key(const std::string& keysym);
  void Type(const std::string& text);
  // The window's pixels as the server holds them; empty on failure.
  cdv_test::RgbImage Capture();

 private:
  _XDisplay* display_;
  unsigned long window_ = 0;
  int width_ = 0, height_ = 0;
};

// A signal that ends the driver ends every child's process group first.
void EndChildrenOnSignals();

uint32_t NowMs();
void SleepMs(int ms);

}  // namespace cdv_e2e
