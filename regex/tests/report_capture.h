// Collects the engine's error reports for the duration of a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/regex.h"

namespace tarvox {

class ReportCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    reports().clear();
    previous_ = regex_set_report_hook([](const char* message) { reports().push_back(message); });
  }
  void TearDown() override { regex_set_report_hook(previous_); }

  static std::vector<std::string>& reports() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  RegexReportHook previous_ = nullptr;
};

}  // namespace tarvox
