#pragma once
// Captures what is written to std::cout while it lives, so that tests can
// compare messages and displays byte for byte.

#include <iostream>
#include <sstream>
#include <string>

class CaptureStdout {
 public:
  CaptureStdout() : previous(std::cout.rdbuf(captured.rdbuf())) {}
  ~CaptureStdout() { std::cout.rdbuf(previous); }
  CaptureStdout(const CaptureStdout&) = delete;
  CaptureStdout& operator=(const CaptureStdout&) = delete;

  // Everything written so far; clears the capture.
  std::string take() {
    std::string text = captured.str();
    captured.str("");
    return text;
  }

 private:
  std::ostringstream captured;
  std::streambuf* previous;
};
