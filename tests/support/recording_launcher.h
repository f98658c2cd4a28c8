// recording_launcher.h: a desktop launcher for tests that records each target it is
// handed instead of opening anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/model/launcher.h"

class RecordingLauncher : public gui::Launcher {
 public:
  std::vector<std::string> opened;
  bool open(std::string_view target) override {
    opened.emplace_back(target);
    return true;
  }
};
