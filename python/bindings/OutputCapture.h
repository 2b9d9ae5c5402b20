#pragma once
// Keeps what the library writes to standard output while it is alive, so that
// the interpreter's own standard output (a notebook's, say) never gets it.
// std::cout is one stream for the whole process: captures in several threads
// take turns, each holding the stream for its whole life.

#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>

class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // What was written since the capture began or was last taken.
  std::string take();

 private:
  std::unique_lock<std::mutex> turn;
  std::stringbuf kept;
  std::streambuf* previous;
};
