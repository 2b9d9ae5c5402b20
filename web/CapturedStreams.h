#pragma once
// Points std::cout and std::cerr at other streams while it lives, so that
// what a statement prints can be handed to the page.

#include <iostream>

class CapturedStreams {
 public:
  CapturedStreams(std::ostream& out, std::ostream& err)
      : previousOut(std::cout.rdbuf(out.rdbuf())), previousErr(std::cerr.rdbuf(err.rdbuf())) {}
  ~CapturedStreams() {
    std::cout.rdbuf(previousOut);
    std::cerr.rdbuf(previousErr);
  }
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;

 private:
  std::streambuf* previousOut;
  std::streambuf* previousErr;
};
