#include "python/bindings/OutputCapture.h"

#include <iostream>
#include <utility>

namespace {
// The turn to hold std::cout; as process-wide as the stream it guards.
std::mutex& standardOutputTurn() {
  static std::mutex turn;
  return turn;
}
}  // namespace

OutputCapture::OutputCapture() : turn(standardOutputTurn()), previous(std::cout.rdbuf(&kept)) {}

OutputCapture::~OutputCapture() {
  std::cout.flush();
  std::cout.rdbuf(previous);
}

std::string OutputCapture::take() {
  std::cout.flush();
  std::string text = kept.str();
  kept.str({});
  return text;
}
